#include "FileTail.h"

#include "FileInput.h"
#include "NativePath.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace fmc::convert {

namespace {

// Reads up to `count` bytes onto the end of `text`, in pieces, so that room is taken only for the
// bytes there are; false after a read error.
bool readOnto(FileInput& input, std::string& text, std::size_t count) {
    std::array<char, 64 * 1024> buffer;
    while (count > 0) {
        const std::size_t read = input.Read(buffer.data(), std::min(count, buffer.size()));
        if (read == 0) {
            break;
        }
        text.append(buffer.data(), read);
        count -= read;
    }
    return !input.Failed();
}

} // namespace

FileTail::Look FileTail::Read(const std::string& path, std::uint64_t from, std::size_t headBytes,
                              std::size_t most) {
    Look look;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(ToNativePath(path)), error) && !error) {
        return look;
    }
    FileInput input(path == "-" ? "./-" : path);
    if (!input.IsOpen()) {
        look.state = State::Unreadable;
        look.error = input.Error();
        return look;
    }
    look.identity = input.Identity();
    look.size = input.Size();
    look.state = State::Read;
    if (!readOnto(input, look.head, headBytes) || !input.Seek(from) ||
        !readOnto(input, look.added, most)) {
        look.state = State::Unreadable;
        look.error = "greška pri čitanju";
    }
    return look;
}

} // namespace fmc::convert
