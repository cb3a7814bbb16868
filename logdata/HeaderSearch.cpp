#include "HeaderSearch.h"

#include "HeaderColumns.h"
#include "RowReader.h"

#include <algorithm>

namespace fmc::convert {

namespace {

// Reads the rows of the window up to the header, then the rows after it, as one separator splits
// them.
class HeaderProbe : public RowReader::Handler {
public:
    void RecordBytes(std::string_view) override {}
    void RecordEnd(const RowReader& reader, std::string_view) override {
        const auto& record = reader.LastRecord();
        if (!headerFound) {
            if (record.line > HeaderSearch::MaxHeaderLine) {
                return;
            }
            linesLookedAt = record.line;
            if (record.empty) {
                return;
            }
            std::vector<std::string> cells;
            for (std::size_t i = 0; i < std::min(record.fieldCount, HeaderSearch::MaxHeaderFields);
                 ++i) {
                cells.emplace_back(reader.Captured(i).Text());
            }
            if (HeaderColumns::Find(cells).Recognised()) {
                headerFound = true;
                line = record.line;
                fieldCount = record.fieldCount;
                fields = std::move(cells);
            }
        } else if (sampled < HeaderSearch::SampleRows && !record.blank) {
            ++sampled;
            if (record.fieldCount == fieldCount) {
                ++alike;
            }
        }
    }

    bool headerFound = false;
    std::uint64_t line = 0;
    std::size_t fieldCount = 0;
    std::vector<std::string> fields;
    std::uint64_t linesLookedAt = 0;
    std::size_t sampled = 0;
    std::size_t alike = 0; // sampled rows with as many fields as the header
};

std::vector<int> allFieldsCaptured() {
    std::vector<int> slots(HeaderSearch::MaxHeaderFields);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = static_cast<int>(i);
    }
    return slots;
}

} // namespace

std::optional<char> HeaderSearch::SeparatorLine(std::string_view window) {
    constexpr std::string_view Lead = "sep=";
    if (window.size() < Lead.size() + 1) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < Lead.size(); ++i) {
        if ((window[i] | 0x20) != Lead[i] && window[i] != Lead[i]) {
            return std::nullopt;
        }
    }
    const char separator = window[Lead.size()];
    const std::string_view rest = window.substr(Lead.size() + 1);
    // One byte, which cannot be a quotation mark or a line break, and then the line's end.
    if (separator == '"' || separator == '\r' || separator == '\n' ||
        !(rest.empty() || rest.front() == '\r' || rest.front() == '\n')) {
        return std::nullopt;
    }
    return separator;
}

HeaderSearch::Result HeaderSearch::Find(std::string_view window, bool wholeInput,
                                        std::optional<char> separator) {
    std::vector<char> candidates = {',', ';', '\t'};
    if (separator) {
        candidates = {*separator};
    } else if (const auto named = SeparatorLine(window)) {
        candidates = {*named};
    }
    // The best separator: one that gives a header with a resistance column, then the most sampled
    // rows shaped like the header, then the most header fields; on a tie the earlier candidate.
    Result result;
    HeaderProbe best;
    for (const char candidate : candidates) {
        RowReader probeReader(candidate, allFieldsCaptured(), MaxHeaderFields);
        HeaderProbe probe;
        probeReader.Feed(window, probe);
        if (wholeInput) {
            probeReader.Finish(probe);
        }
        result.linesLookedAt = std::max(result.linesLookedAt, probe.linesLookedAt);
        if (!probe.headerFound) {
            continue;
        }
        if (!result.found || probe.alike > best.alike ||
            (probe.alike == best.alike && probe.fieldCount > best.fieldCount)) {
            result.found = Found{candidate, probe.fields, probe.fieldCount, probe.line};
            best = std::move(probe);
        }
    }
    return result;
}

} // namespace fmc::convert
