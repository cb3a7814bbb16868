// The floor of fmc-convert: the same bytes through the same input and output path, unchanged.
// Reads a file in pieces of a mebibyte with the converter's FileInput and writes them to standard
// output with its OutputFile, as fmc-convert does, without converting anything.
//   bench_convert_copy FILE > /dev/null
#include "FileInput.h"
#include "OutputFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_convert_copy FILE\n");
        return 1;
    }
    fmc::convert::FileInput input(argv[1]);
    fmc::convert::OutputFile output(std::nullopt);
    if (!input.IsOpen()) {
        std::fprintf(stderr, "bench_convert_copy: %s\n", input.Error().c_str());
        return 1;
    }
    // Read as fmc-convert reads, written in the pieces of about 256 KiB that it writes.
    std::vector<char> buffer(1024 * 1024);
    constexpr std::size_t WriteSize = 256 * 1024;
    while (const std::size_t size = input.Read(buffer.data(), buffer.size())) {
        for (std::size_t at = 0; at < size; at += WriteSize) {
            output.Write({buffer.data() + at, std::min(WriteSize, size - at)});
        }
    }
    return !input.Failed() && output.Commit() ? 0 : 1;
}
