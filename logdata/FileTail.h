#pragma once
// One look at a log file that a logger is still writing: which file its name stands for now, its
// size, its first bytes (to tell a file written anew) and the bytes from where reading got to.
// The file is opened for reading only, as FileInput opens it (the logger may go on writing,
// renaming and deleting it), and closed again before Read returns.

#include "FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fmc::convert {

class FileTail {
public:
    enum class State : std::uint8_t {
        Read,       // the file was read
        Missing,    // no file of the name
        Unreadable, // there is one, but it could not be opened or read (error says why)
    };
    struct Look {
        State state = State::Missing;
        std::optional<FileIdentity> identity;
        std::optional<std::uint64_t> size;
        std::string head;  // the first bytes, up to headBytes
        std::string added; // the bytes from `from` on, up to `most`
        std::string error;
    };

    static Look Read(const std::string& path, std::uint64_t from, std::size_t headBytes,
                     std::size_t most);
};

} // namespace fmc::convert
