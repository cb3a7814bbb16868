// A kiln's logger on Windows, for the test of the log window following a log under Wine: it writes
// a log as such a logger does, holding the file open while it appends rows, with the rights to
// write and to delete it (as a logger that may rename or delete its log while it is open) and
// sharing it for reading, writing and deleting; and it renames and deletes logs as a logger saving
// by a rename or starting anew does. So a reader that does not share writing and deleting cannot
// open the log while the logger writes it. A write, rename or delete that fails ends the logger
// with exit code 1 and the system's error: a reader that keeps the log locked makes it fail.
//
//   LogAppender FOLDER PAUSE_MS < COMMANDS
//
// The commands come on standard input, one a line, names relative to FOLDER; each is answered
// "ok" on standard output once it is done, so that whoever drives the logger knows the file is
// as the command left it:
//
//   create NAME      makes the file NAME anew and writes to it from now on (closing the one
//                    written until now)
//   row TEXT         appends TEXT and CR LF to the file being written, in one write, then waits
//                    PAUSE_MS milliseconds, as a logger does between its rows
//   rename FROM TO   renames FROM to TO, replacing a file TO; the file being written stays open
//   delete NAME      deletes NAME; the file being written stays open
//
// The end of the input closes the file being written and ends the logger with exit code 0; a
// command it does not know, with exit code 2.

#include "WindowsApi.h"

#include <cstdlib>
#include <cwchar>
#include <iostream>
#include <string>
#include <utility>

namespace {

// A reader looking at the file holds it for a moment; a rename that replaces the file, or a
// delete, waits that long for it at most, as a logger does, before it counts as locked out.
constexpr DWORD LockedOutMilliseconds = 5000;
constexpr DWORD RetryMilliseconds = 20;

std::wstring wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length);
    return result;
}

// `error`: GetLastError() taken right after the failed call, before the message's text is made.
[[noreturn]] void fail(const std::string& what, DWORD error) {
    std::cerr << "LogAppender: " << what << " failed, Windows error " << error << std::endl;
    std::exit(1);
}

[[noreturn]] void refuse(const std::string& what) {
    std::cerr << "LogAppender: " << what << std::endl;
    std::exit(2);
}

// Whether the error may be a reader's look at the file in that moment.
bool heldForAMoment(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

template <typename Operation> bool retried(Operation operation) {
    const ULONGLONG giveUp = GetTickCount64() + LockedOutMilliseconds;
    while (!operation()) {
        if (!heldForAMoment(GetLastError()) || GetTickCount64() > giveUp) {
            return false;
        }
        Sleep(RetryMilliseconds);
    }
    return true;
}

class Logger {
public:
    Logger(std::wstring folder, DWORD pause) : folder_(std::move(folder)), pause_(pause) {}
    ~Logger() { close(); }
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void run(const std::string& command, const std::string& rest) {
        if (command == "create") {
            create(rest);
        } else if (command == "row") {
            row(rest);
        } else if (command == "rename") {
            const auto space = rest.find(' ');
            if (space == std::string::npos) {
                refuse("rename without a new name");
            }
            rename(rest.substr(0, space), rest.substr(space + 1));
        } else if (command == "delete") {
            remove(rest);
        } else {
            refuse("no command '" + command + "'");
        }
    }

private:
    std::wstring path(const std::string& name) const { return folder_ + L"\\" + wide(name); }

    void close() {
        if (file_ != INVALID_HANDLE_VALUE) {
            CloseHandle(file_);
            file_ = INVALID_HANDLE_VALUE;
        }
    }

    void create(const std::string& name) {
        close();
        file_ = CreateFileW(path(name).c_str(), GENERIC_WRITE | DELETE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file_ == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            fail("creating " + name, error);
        }
    }

    void row(const std::string& text) {
        if (file_ == INVALID_HANDLE_VALUE) {
            refuse("a row before any file");
        }
        const std::string line = text + "\r\n";
        DWORD written = 0;
        if (!WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
            written != line.size()) {
            const DWORD error = GetLastError();
            fail("writing a row", error);
        }
        Sleep(pause_);
    }

    void rename(const std::string& from, const std::string& to) {
        const std::wstring source = path(from);
        const std::wstring target = path(to);
        if (!retried([&] {
                return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
            })) {
            const DWORD error = GetLastError();
            fail("renaming " + from + " to " + to, error);
        }
    }

    void remove(const std::string& name) {
        const std::wstring file = path(name);
        if (!retried([&] { return DeleteFileW(file.c_str()) != 0; })) {
            const DWORD error = GetLastError();
            fail("deleting " + name, error);
        }
    }

    std::wstring folder_;
    DWORD pause_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::cerr << "usage: LogAppender FOLDER PAUSE_MS < COMMANDS" << std::endl;
        return 2;
    }
    Logger logger(argv[1], static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto space = line.find(' ');
        logger.run(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
        std::cout << "ok" << std::endl;
    }
    return 0;
}
