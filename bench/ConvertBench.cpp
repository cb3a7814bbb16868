// Where the time of fmc-convert goes, in memory, without the input and output: the whole
// conversion of a generated log, by the usual rows' path and by the general path alone (every row
// through the record reader and the cell readers), the same for a kiln log, and the usual path's
// parts on the single-probe log's rows one at a time: splitting the rows and copying their bytes,
// reading the cells, the model, writing the moisture and the note. The sum of the parts comes
// close to the whole; bench/convert.py measures the whole program against the copy of the same
// bytes through the same input and output path.

#include "CellReading.h"
#include "Converter.h"
#include "LogGenerator.h"
#include "MedianReporter.h"
#include "Moisture.h"
#include "NumberText.h"
#include "PlainRowSplitter.h"
#include "ReliableBand.h"
#include "RowReader.h"
#include "UsualCells.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace fmc::convert;

constexpr std::uint64_t Rows = 200000;
constexpr std::size_t PieceSize = 1024 * 1024; // as fmc-convert reads

std::string makeLog() {
    std::string log;
    GenerateLog(Rows, [&log](std::string_view text) { log.append(text); });
    return log;
}

const std::string Log = makeLog();

constexpr std::uint64_t KilnRows = 100000;

std::string makeKilnLog() {
    std::string log;
    GenerateKilnLog(KilnRows, [&log](std::string_view text) { log.append(text); });
    return log;
}

const std::string KilnLog = makeKilnLog();

// Counts what it is given and keeps nothing.
class NullSink : public OutputSink {
public:
    void Write(std::string_view bytes) override { written += bytes.size(); }
    std::size_t written = 0;
};

// The rows of the log, split once: the four cells, the values read from them, the moisture. Each
// part reads only what it needs, packed, as the converter has it at hand for the row it is on.
struct Row {
    std::array<std::string, 4> cells; // resistance, temperature, type, coefficient
};
struct ModelInput {
    std::int32_t resistance, temperature;
    std::uint8_t type;
    std::int16_t coefficient;
};

class RowCollector : public RowReader::Handler {
public:
    void RecordBytes(std::string_view) override {}
    void RecordEnd(const RowReader& reader, std::string_view) override {
        if (header_) {
            header_ = false;
            return;
        }
        Row row{};
        for (std::size_t slot = 0; slot < 4; ++slot) {
            row.cells[slot] = reader.Captured(slot).Text();
        }
        ModelInput in{};
        in.resistance = ReadResistance(row.cells[0], true, 0).value;
        in.temperature = ReadTemperature(row.cells[1], true).value;
        in.type = ReadType(row.cells[2]).value;
        in.coefficient = row.cells[3].empty() ? fmc::CoefficientRangeOf(in.type).initial
                                              : ReadCoefficient(row.cells[3], true, in.type).value;
        moistures.push_back(fmc::CalcMC(in.temperature, in.resistance, in.type, in.coefficient));
        inputs.push_back(in);
        rows.push_back(std::move(row));
    }
    std::vector<Row> rows;
    std::vector<ModelInput> inputs;
    std::vector<std::int32_t> moistures;

private:
    bool header_ = true;
};

RowCollector splitRows() {
    RowReader reader(';', {-1, 0, 1, 2, 3}, 5);
    RowCollector collector;
    reader.Feed(Log, collector);
    reader.Finish(collector);
    return collector;
}

const RowCollector Split = splitRows();
const std::vector<Row>& SplitRows = Split.rows;

void setRows(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Rows));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Log.size()));
}

// The whole conversion, as fmc-convert runs it between reading and writing; with `plainRows`
// false, every row the general way.
void convertWhole(benchmark::State& state, const std::string& log, std::uint64_t rows,
                  bool plainRows) {
    for (auto _ : state) {
        NullSink sink;
        ConvertOptions options;
        options.plainRows = plainRows;
        Converter converter(options, sink);
        for (std::size_t at = 0; at < log.size(); at += PieceSize) {
            converter.Feed(std::string_view(log).substr(at, PieceSize));
        }
        converter.Finish();
        benchmark::DoNotOptimize(sink.written);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(log.size()));
}
void BM_Convert(benchmark::State& state) {
    convertWhole(state, Log, Rows, true);
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond);
void BM_ConvertGeneral(benchmark::State& state) {
    convertWhole(state, Log, Rows, false);
}
BENCHMARK(BM_ConvertGeneral)->Unit(benchmark::kMillisecond);
void BM_ConvertKiln(benchmark::State& state) {
    convertWhole(state, KilnLog, KilnRows, true);
}
BENCHMARK(BM_ConvertKiln)->Unit(benchmark::kMillisecond);
void BM_ConvertKilnGeneral(benchmark::State& state) {
    convertWhole(state, KilnLog, KilnRows, false);
}
BENCHMARK(BM_ConvertKilnGeneral)->Unit(benchmark::kMillisecond);

// Splitting the rows into their four cells and copying their bytes, with empty columns in place
// of the moisture and the note.
void BM_SplitAndCopy(benchmark::State& state) {
    const PlainRowSplitter splitter(';', {-1, 0, 1, 2, 3}, 5);
    const std::string_view log = Log;
    for (auto _ : state) {
        std::vector<std::string_view> cells(4);
        std::string out;
        NullSink sink;
        for (std::size_t at = log.find('\n') + 1; at < log.size();) {
            const auto row = splitter.Split(log, at, cells);
            out.append(row.bytes);
            out.append(";;\n");
            if (out.size() >= 256 * 1024) {
                sink.Write(out);
                out.clear();
            }
            at = row.lineFeed + 1;
        }
        benchmark::DoNotOptimize(sink.written);
    }
    setRows(state);
}
BENCHMARK(BM_SplitAndCopy)->Unit(benchmark::kMillisecond);

// Reading the numbers, the type and the coefficient from the cells of the usual shape.
void BM_ReadCells(benchmark::State& state) {
    for (auto _ : state) {
        for (const Row& row : SplitRows) {
            benchmark::DoNotOptimize(UsualResistance(row.cells[0], true, 0));
            benchmark::DoNotOptimize(UsualTemperature(row.cells[1], true));
            const auto type = UsualType(row.cells[2]);
            benchmark::DoNotOptimize(type);
            if (!row.cells[3].empty()) {
                benchmark::DoNotOptimize(UsualCoefficient(row.cells[3], true, type.value_or(0)));
            }
        }
    }
    setRows(state);
}
BENCHMARK(BM_ReadCells)->Unit(benchmark::kMillisecond);

// The model.
void BM_Model(benchmark::State& state) {
    for (auto _ : state) {
        for (const ModelInput& in : Split.inputs) {
            benchmark::DoNotOptimize(
                fmc::CalcMC(in.temperature, in.resistance, in.type, in.coefficient));
        }
    }
    setRows(state);
}
BENCHMARK(BM_Model)->Unit(benchmark::kMillisecond);

// The moisture text with one decimal and the band's note, written into the row's added values.
void BM_WriteMoisture(benchmark::State& state) {
    std::string out;
    out.reserve(512 * 1024);
    for (auto _ : state) {
        for (const std::int32_t moisture : Split.moistures) {
            std::array<char, 2 + fmc::HundredthsTextRoom> added;
            added[0] = ';';
            char* end = fmc::WriteHundredthsText(added.data() + 1, moisture, 1, ',');
            *end++ = ';';
            out.append(added.data(), static_cast<std::size_t>(end - added.data()));
            switch (fmc::ReliableBand(moisture)) {
            case fmc::BandPosition::Below:
                out.append(BelowBandNote);
                break;
            case fmc::BandPosition::Above:
                out.append(AboveBandNote);
                break;
            case fmc::BandPosition::Inside:
                break;
            }
            if (out.size() >= 256 * 1024) {
                benchmark::DoNotOptimize(out.data());
                out.clear();
            }
        }
    }
    setRows(state);
}
BENCHMARK(BM_WriteMoisture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const char* parts[] = {"BM_SplitAndCopy", "BM_ReadCells", "BM_Model", "BM_WriteMoisture"};
    const auto whole = reporter.nanoseconds("BM_Convert");
    if (!whole) {
        return 0;
    }
    const double rows = static_cast<double>(Rows);
    std::printf("\n%zu rows, %.1f bytes a row; CPU time per row (median):\n", SplitRows.size(),
                static_cast<double>(Log.size()) / rows);
    std::printf("  %-18s %7.1f ns  (%.2f million rows/s)\n", "whole conversion", *whole / rows,
                rows / *whole * 1e3);
    double sum = 0;
    for (const char* part : parts) {
        if (const auto ns = reporter.nanoseconds(part)) {
            sum += *ns;
            std::printf("  %-18s %7.1f ns  %5.1f %%\n", part + 3, *ns / rows, *ns / *whole * 100);
        }
    }
    std::printf("  %-18s %7.1f ns  %5.1f %%\n", "sum of the parts", sum / rows, sum / *whole * 100);
    const auto perRow = [&reporter](const char* name, std::uint64_t count) {
        const auto ns = reporter.nanoseconds(name);
        return ns ? *ns / static_cast<double>(count) : 0.0;
    };
    std::printf("  %-18s %7.1f ns  (every row the general way)\n", "general path",
                perRow("BM_ConvertGeneral", Rows));
    std::printf("\nThe kiln log, %llu rows, %.1f bytes a row:\n",
                static_cast<unsigned long long>(KilnRows),
                static_cast<double>(KilnLog.size()) / static_cast<double>(KilnRows));
    std::printf("  %-18s %7.1f ns\n", "whole conversion", perRow("BM_ConvertKiln", KilnRows));
    std::printf("  %-18s %7.1f ns  (every row the general way)\n", "general path",
                perRow("BM_ConvertKilnGeneral", KilnRows));
    return 0;
}
