// fmc-convert: converts a log of resistance readings (CSV) into wood moisture, row by row.
// Exit status: 0 when every row converted, 2 when some did not, 1 when the input could not be
// read at all, the output could not be written, or the arguments are wrong; when interrupted,
// 128 + the signal's number on Linux, 1 on Windows.

#include "CommandLine.h"
#include "Converter.h"
#include "DryingForecast.h"
#include "FileInput.h"
#include "ForecastCollector.h"
#include "Interruption.h"
#include "NativePath.h"
#include "OutputFile.h"
#include "ProgressLine.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WindowsApi.h"

namespace {

using namespace fmc::convert;

constexpr std::size_t ReadSize = 1024 * 1024;

int fail(const std::string& message) {
    std::fprintf(stderr, "fmc-convert: %s\n", message.c_str());
    return 1;
}

// One line on standard error: the rows read, and those that failed with their first lines.
void summarise(const ConvertStats& stats) {
    std::string text = "fmc-convert: pročitano redova: " + std::to_string(stats.rows);
    if (stats.failed == 0) {
        text += ", svi pretvoreni";
    } else {
        text += ", nije pretvoreno: " + std::to_string(stats.failed) + " (";
        text += stats.failed == 1 ? "linija " : "linije ";
        for (std::size_t i = 0; i < stats.firstFailedLines.size(); ++i) {
            text += (i == 0 ? "" : ", ") + std::to_string(stats.firstFailedLines[i]);
        }
        if (stats.failed > stats.firstFailedLines.size()) {
            text += ", ...";
        }
        text += ")";
    }
    if (!stats.recomputedColumns.empty()) {
        // A log converted before: its added columns were written anew, not added once more.
        text += "; kolone koje je program već dodao izračunate su ponovo:";
        for (std::size_t i = 0; i < stats.recomputedColumns.size(); ++i) {
            text += (i == 0 ? " " : ", ") + stats.recomputedColumns[i];
        }
    }
    if (stats.unclosedQuoteLine) {
        // Everything from there on was read as one field: the rows in it were never counted.
        text += "; od linije " + std::to_string(*stats.unclosedQuoteLine) +
                " do kraja: navodnik nije zatvoren";
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

// A percentage with one decimal and a decimal comma, without a decimal of zero: "8", "8,5", "9,1".
std::string percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string result = text;
    if (result.ends_with(".0")) {
        result.resize(result.size() - 2);
    }
    for (char& c : result) {
        c = c == '.' ? ',' : c;
    }
    return result == "-0" ? "0" : result;
}

// The forecast for the log's mean, in one line on standard error; times in whole minutes, as the
// log's clock shows them.
void forecast(const ForecastCollector& collected, double target) {
    const TimeKind kind = collected.TimeAxisKind();
    const auto result =
        ForecastDrying(collected.Times(), collected.Moisture(), collected.Emc(), kind, target);
    const auto time = [kind](std::int64_t seconds) {
        if (seconds > std::numeric_limits<std::int64_t>::min() + 60) {
            seconds -= ((seconds % 60) + 60) % 60;
        }
        return FormatTime(seconds, kind);
    };
    std::fprintf(stderr, "fmc-convert: %s\n", DescribeForecast(result, percent, time).c_str());
}

int run(const std::vector<std::string_view>& arguments) {
    Interruption::Install();
    const auto parsed = ParseCommandLine(arguments);
    if (!parsed.commandLine) {
        return fail(parsed.error + " (fmc-convert --help)");
    }
    const CommandLine& line = *parsed.commandLine;
    if (line.help) {
        std::fputs(UsageText().data(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("fmc-convert %s\n", FMC_VERSION);
        return 0;
    }

    FileInput input(line.input);
    if (!input.IsOpen()) {
        return fail("ne mogu da otvorim ulaz \"" + line.input + "\": " + input.Error());
    }
    OutputFile output(line.output);
    if (!output.IsOpen()) {
        return fail("ne mogu da otvorim izlaz \"" + line.output.value_or("-") +
                    "\": " + output.Error());
    }

    // With --target, the rows' times and values are kept for the forecast.
    ForecastCollector collector;
    std::optional<Converter> converted;
    if (line.target) {
        converted.emplace(line.convert, output, collector);
        collector.Attach(*converted);
    } else {
        converted.emplace(line.convert, output);
    }
    Converter& converter = *converted;
    ProgressLine progress(!line.quiet && ProgressLine::StandardErrorIsTerminal(), input.Size());
    std::vector<char> buffer(ReadSize);
    std::uint64_t bytesRead = 0;
    bool accepted = true;
    while (const std::size_t size = input.Read(buffer.data(), buffer.size())) {
        bytesRead += size;
        accepted = converter.Feed({buffer.data(), size});
        if (!accepted || output.Failed()) {
            break;
        }
        progress.Update(bytesRead, converter.Stats().rows);
    }
    progress.Clear();

    if (!accepted) {
        return fail(converter.Problem());
    }
    if (input.Failed()) {
        return fail("greška pri čitanju ulaza \"" + line.input + "\"");
    }
    if (!output.Failed() && !converter.Finish()) {
        return fail(converter.Problem());
    }
    if (!output.Commit()) {
        return fail("greška pri pisanju izlaza \"" + line.output.value_or("-") +
                    "\": " + output.Error());
    }
    for (const auto& unused : converter.Stats().unusedColumns) {
        std::fprintf(stderr, "fmc-convert: upozorenje: %s\n", unused.c_str());
    }
    for (const auto& note : output.Notes()) {
        std::fprintf(stderr, "fmc-convert: upozorenje: %s\n", note.c_str());
    }
    const auto& stats = converter.Stats();
    if (!line.quiet || stats.failed != 0 || !stats.recomputedColumns.empty()) {
        summarise(stats);
    }
    if (line.target) {
        forecast(collector, *line.target);
    }
    return stats.failed == 0 ? 0 : 2;
}

} // namespace

#ifdef _WIN32
// The arguments in UTF-16, as Windows keeps them: file names in any script arrive whole (see
// NativePath.h). Linked with -municode.
int wmain(int argc, wchar_t** argv) {
    SetConsoleOutputCP(CP_UTF8); // the messages are UTF-8 (Serbian Latin letters, file names)
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        texts.push_back(Utf8FromWide(argv[i]));
    }
    return run(std::vector<std::string_view>(texts.begin(), texts.end()));
}
#else
int main(int argc, char** argv) {
    return run(std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
#endif
