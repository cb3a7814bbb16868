#pragma once
// Which file a name stands for: on Linux its device and inode, on Windows its volume's serial
// number and its file index. A file replaced by a rename (as spreadsheets and some loggers save)
// or deleted and created again has another identity under the same name.

#include <cstdint>
#include <cstdio>
#include <optional>

namespace fmc::convert {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;

    bool operator==(const FileIdentity&) const = default;

    // The identity of an open file, where the system tells it.
    static std::optional<FileIdentity> Of(std::FILE* file);
};

} // namespace fmc::convert
