#pragma once
// The command line of fmc-convert: what it reads, where it writes, and the values for rows that
// lack them.

#include "Converter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

struct CommandLine {
    std::string input = "-";           // a file, or "-" for standard input
    std::optional<std::string> output; // a file; standard output when none or "-"
    ConvertOptions convert;
    // The wood's moisture that ends the drying, percent: the forecast of when the log's mean
    // reaches it is written after the summary.
    std::optional<double> target;
    bool quiet = false;   // no progress line, no summary when every row converted
    bool help = false;    // show the usage and do nothing else
    bool version = false; // show the version and do nothing else
};

struct ParsedCommandLine {
    std::optional<CommandLine> commandLine;
    std::string error; // why the arguments are wrong, in one line, when commandLine is empty
};

// Reads the arguments that follow the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// The usage text that --help shows.
std::string_view UsageText();

} // namespace fmc::convert
