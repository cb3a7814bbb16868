// A log file read while a logger writes it, as the log window follows it: the reader reads the
// bytes the logger appends, and while the reader has the file open the logger can still write,
// rename and delete it (on Windows the reader's handle shares reading, writing and deleting; the
// logger's handle is opened as loggers open theirs). Runs on Linux and, cross-built, under Wine.
#include "FileTail.h"
#include "FileInput.h"
#include "NativePath.h"
#include "WindowsApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

using namespace fmc::convert;

namespace {

// A logger's handle on its log, opened for appending; on Windows as loggers open it, sharing
// reading, writing and deleting with others.
class Logger {
public:
    explicit Logger(const std::filesystem::path& path) {
#ifdef _WIN32
        handle_ = CreateFileW(path.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        file_ = std::fopen(path.c_str(), "ab");
#endif
    }
    ~Logger() {
        Close();
    }
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    bool IsOpen() const {
#ifdef _WIN32
        return handle_ != INVALID_HANDLE_VALUE;
#else
        return file_ != nullptr;
#endif
    }
    bool Write(const std::string& bytes) {
#ifdef _WIN32
        DWORD written = 0;
        return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr) &&
               written == bytes.size();
#else
        return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
               std::fflush(file_) == 0;
#endif
    }
    void Close() {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
#else
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
#endif
    }

private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    std::FILE* file_ = nullptr;
#endif
};

std::string readAll(FileInput& input) {
    std::string text;
    char buffer[256];
    for (std::size_t read = input.Read(buffer, sizeof buffer); read > 0;
         read = input.Read(buffer, sizeof buffer)) {
        text.append(buffer, read);
    }
    return text;
}

} // namespace

TEST(FileTail, ReadsWhatALoggerAppendsAndLetsItWriteRenameAndDelete) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("fmc-filetail-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "zapis.csv";
    const std::filesystem::path renamed = folder / "zapis-1.csv";
    const std::string name = path.string();

    Logger logger(path);
    ASSERT_TRUE(logger.IsOpen());
    const std::string first = "Otpor;Temp;Tip\r\n5;20;2\r\n";
    ASSERT_TRUE(logger.Write(first));
    auto look = FileTail::Read(name, 0, 4096, 1 << 20);
    ASSERT_EQ(look.state, FileTail::State::Read) << look.error;
    EXPECT_EQ(look.added, first);
    EXPECT_EQ(look.head, first);
    EXPECT_EQ(look.size, first.size());
    ASSERT_TRUE(look.identity);
    const FileIdentity identity = *look.identity;

    // Only what was appended since, the beginning as it was.
    ASSERT_TRUE(logger.Write("6;20;2\r\n"));
    look = FileTail::Read(name, first.size(), 8, 1 << 20);
    ASSERT_EQ(look.state, FileTail::State::Read) << look.error;
    EXPECT_EQ(look.added, "6;20;2\r\n");
    EXPECT_EQ(look.head, first.substr(0, 8));
    EXPECT_EQ(look.identity, identity);

    {
        // While the reader has the file open, the logger writes on, and the reader reads it.
        FileInput reader(name);
        ASSERT_TRUE(reader.IsOpen()) << reader.Error();
        EXPECT_EQ(reader.Identity(), identity);
        EXPECT_EQ(readAll(reader), first + "6;20;2\r\n");
        ASSERT_TRUE(logger.Write("7;20;2\r\n"));
        ASSERT_TRUE(reader.Seek(first.size() + 8));
        EXPECT_EQ(readAll(reader), "7;20;2\r\n");

        // It renames the log, and starts another under the name: another file there now.
        std::error_code error;
        std::filesystem::rename(path, renamed, error);
        ASSERT_FALSE(error) << error.message();
        EXPECT_EQ(FileTail::Read(name, 0, 0, 0).state, FileTail::State::Missing);
        look = FileTail::Read(renamed.string(), 0, 0, 0);
        EXPECT_EQ(look.identity, identity);
        Logger next(path);
        ASSERT_TRUE(next.IsOpen());
        ASSERT_TRUE(next.Write("Otpor;Temp;Tip\r\n"));
        look = FileTail::Read(name, 0, 4096, 1 << 20);
        ASSERT_EQ(look.state, FileTail::State::Read) << look.error;
        EXPECT_NE(look.identity, identity);
        EXPECT_EQ(look.added, "Otpor;Temp;Tip\r\n");

        // And deletes the old one, still open in the reader and in the logger.
        std::filesystem::remove(renamed, error);
        ASSERT_FALSE(error) << error.message();
#ifndef _WIN32
        // (Windows may keep the name of a deleted file until its last handle is closed.)
        EXPECT_EQ(FileTail::Read(renamed.string(), 0, 0, 0).state, FileTail::State::Missing);
#endif
        // The reader's handle still reads it.
        ASSERT_TRUE(reader.Seek(0));
        EXPECT_EQ(readAll(reader), first + "6;20;2\r\n7;20;2\r\n");
    }
    logger.Close();
    EXPECT_EQ(FileTail::Read(renamed.string(), 0, 0, 0).state, FileTail::State::Missing);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
