/*
 * Maps error numbers to short messages: known causes get a fixed Serbian text, and the rest fall
 * through to the system's own description. The errno and Windows functions share the constants
 * below, so the same cause reads the same from both. Each returns a string of its own, which later
 * system calls cannot change.
 */
#include "SystemError.h"

#include <cerrno>
#include <cstring>

#include "WindowsApi.h"

namespace fmc::convert {

namespace {

constexpr const char* NotFound = "nema takve datoteke ili fascikle";
constexpr const char* NoPermission = "nemate dozvolu";
constexpr const char* DiskFull = "disk je pun";
constexpr const char* IsFolder = "to je fascikla";
constexpr const char* PathNotFolder = "deo putanje nije fascikla";

} // namespace

std::string SystemErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return NotFound;
    case EACCES:
    case EPERM:
        return NoPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT: // the user's share of the disk is used up
#endif
        return DiskFull;
    case EISDIR:
        return IsFolder;
    case ENOTDIR:
        return PathNotFolder;
    default:
        return std::strerror(errorNumber);
    }
}

#ifdef _WIN32
std::string WindowsErrorText(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return NotFound;
    case ERROR_ACCESS_DENIED:
        return NoPermission;
    // Another process has the file open without sharing it, or has locked the part wanted.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "datoteku drži otvorenu drugi program";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return DiskFull;
    case ERROR_DIRECTORY:
        return PathNotFolder;
    default:
        break;
    }
    // The system's text in UTF-8, without its line break.
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in `text`, which is why
    // the address is cast. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments
    // are passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result;
    if (length != 0 && text != nullptr) {
        // The first call only measures. `length` excludes the terminating zero, so the result has
        // none either.
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                             nullptr, nullptr);
        result.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(), size,
                            nullptr, nullptr);
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                                   result.back() == ' ' || result.back() == '.')) {
            result.pop_back();
        }
    }
    LocalFree(text);
    // A code without a system text still gives its number, for example "greška 1234".
    return result.empty() ? "greška " + std::to_string(code) : result;
}
#endif

} // namespace fmc::convert
