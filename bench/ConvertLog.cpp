// Writes one of the benchmarks' kiln logs of a given number of rows to a file: the one with a
// single resistance per row, or with --kiln the one with four probes and the kiln air; with
// --calendar, that one with the calendar's dates instead of months of 31 days (LogGenerator.h).
//   bench_convert_log [--kiln [--calendar]] FILE ROWS
#include "LogGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    int first = 1;
    const bool kiln = argc > first && std::string_view(argv[first]) == "--kiln";
    first += kiln ? 1 : 0;
    const bool calendar = kiln && argc > first && std::string_view(argv[first]) == "--calendar";
    first += calendar ? 1 : 0;
    if (argc != first + 2) {
        std::fprintf(stderr, "usage: bench_convert_log [--kiln [--calendar]] FILE ROWS\n");
        return 1;
    }
    const char* path = argv[first];
    const std::uint64_t rows = std::strtoull(argv[first + 1], nullptr, 10);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::perror(path);
        return 1;
    }
    bool written = true;
    const auto writeText = [&](std::string_view text) {
        written = written && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    };
    if (kiln) {
        GenerateKilnLog(rows, writeText,
                        calendar ? LogDates::Calendar : LogDates::EveryMonth31Days);
    } else {
        GenerateLog(rows, writeText);
    }
    written = std::fclose(file) == 0 && written;
    return written ? 0 : 1;
}
