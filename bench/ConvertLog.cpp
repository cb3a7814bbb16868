// Writes the benchmarks' kiln log of a given number of rows to a file.
//   bench_convert_log FILE ROWS
#include "LogGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_convert_log FILE ROWS\n");
        return 1;
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = true;
    GenerateLog(std::strtoull(argv[2], nullptr, 10), [&](std::string_view text) {
        written = written && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    });
    written = std::fclose(file) == 0 && written;
    return written ? 0 : 1;
}
