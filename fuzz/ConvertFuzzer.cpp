// Fuzzes the converter of logged readings with arbitrary bytes in any encoding: no crash and no
// undefined behaviour (address and undefined-behaviour sanitizers), and every row comes out.
// Checks:
// - the output does not depend on the pieces the input arrives in, nor on whether rows of the
//   usual shape take their own path (ConvertOptions::plainRows);
// - a refused input writes nothing;
// - otherwise, read in the input's encoding, the output is the input's records in order, each
//   unchanged and followed by its line break (where the log was converted before, without the
//   columns that are written anew): the lines above the header and the blank rows as they are;
//   the header with names added after separators, ending in the note's; every other row (a
//   quotation mark closed if the input ended inside one) with as many added fields: values with
//   one decimal or nothing, then a note that holds no separator, quotation mark or line break,
//   and that says why where no value could be given. The records are found by a plain splitter
//   of its own over the whole input, not by the converter's reader.
//
// Input: a byte of flags, a byte for the option values, a byte for the detection window, a byte
// for the piece size, a byte for the encoding option, then the log. Flags: bits 0-1 the
// --separator option (none, ",", ";", tab); bit 2 a header row put before the log, separated by
// bits 3-4 (",", ";", tab, ","); bits 5, 6 and 7 the --type, --temperature and --coefficient
// options. The encoding byte modulo 5: none, then utf-8, utf-16, cp1250, cp1251.

#include "ConvertInPieces.h"
#include "Converter.h"
#include "TextDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace fmc::convert;

[[noreturn]] void fail(const char* what, std::size_t at) {
    std::fprintf(stderr, "%s (output byte %zu)\n", what, at);
    std::abort();
}

// A record as a plain reading of RFC 4180 finds it: its bytes, its line break, whether the input
// ended inside quotes, whether it is blank (nothing but separators, blanks and quotation marks
// that open and close fields), and where each of its fields begins.
struct Record {
    std::string_view bytes;
    std::string_view lineBreak;
    bool unclosedQuote = false;
    bool blank = true;
    std::vector<std::size_t> fieldStarts; // offsets in bytes
    std::uint64_t line = 1;               // the input's line where it begins
};

std::vector<Record> records(std::string_view text, char separator) {
    std::vector<Record> found;
    Record current;
    current.fieldStarts.push_back(0);
    std::size_t start = 0;
    std::size_t i = 0;
    std::uint64_t line =
        1; // line breaks ending records, and LFs inside quotes, as the reader counts
    bool inQuotes = false;
    bool fieldStart = true;
    const auto content = [&current](char c) {
        current.blank = current.blank && (c == ' ' || c == '\t');
    };
    while (i < text.size()) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    content('"'); // a doubled quotation mark stays inside
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                content(c);
                line += c == '\n' ? 1 : 0;
            }
            ++i;
        } else if (c == '\n' || c == '\r') {
            const std::size_t length =
                c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            current.bytes = text.substr(start, i - start);
            current.lineBreak = text.substr(i, length);
            found.push_back(std::move(current));
            current = Record();
            i += length;
            start = i;
            current.fieldStarts.push_back(0);
            current.line = ++line;
            fieldStart = true;
        } else {
            if (c == separator) {
                current.fieldStarts.push_back(i + 1 - start);
            } else if (!(c == '"' && fieldStart)) {
                content(c);
            }
            inQuotes = c == '"' && fieldStart;
            fieldStart = c == separator;
            ++i;
        }
    }
    if (start < text.size()) {
        current.bytes = text.substr(start);
        current.unclosedQuote = inQuotes;
        found.push_back(std::move(current));
    }
    return found;
}

bool numberShaped(std::string_view value, char decimal) {
    const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
    return digits.size() >= 3 && digits[digits.size() - 2] == decimal &&
           std::all_of(digits.begin(), digits.end() - 2,
                       [](char c) { return c >= '0' && c <= '9'; }) &&
           digits.back() >= '0' && digits.back() <= '9';
}

// Checks the output against the input's records, both read in the input's encoding; checks the
// counts of rows and of rows with a value missing.
void checkRows(std::string_view rawInput, const fmc::test::Conversion& outcome) {
    const Encoding encoding = *outcome.encoding;
    const std::string decodedInput = TextDecoder::DecodeAll(encoding, rawInput);
    const std::string decodedOutput = TextDecoder::DecodeAll(encoding, outcome.output);
    std::string_view input = decodedInput;
    const std::string_view out = decodedOutput;
    const char separator = *outcome.separator;
    std::size_t at = 0;
    const auto expect = [&](std::string_view what, const char* message) {
        if (out.substr(at, what.size()) != what) {
            fail(message, at);
        }
        at += what.size();
    };
    const std::string_view mark = "\xEF\xBB\xBF";
    if (input.starts_with(mark)) {
        expect(mark, "the byte-order mark is not kept");
        input.remove_prefix(mark.size());
    }

    std::string_view firstBreak;
    bool headerSeen = false;
    std::size_t added = 0; // fields added to each row: the separators in the header's addition
    char decimal = '\0';   // the values' decimal mark, once a value shows it
    std::uint64_t rows = 0;
    std::uint64_t failed = 0;
    for (const auto& record : records(input, separator)) {
        if (firstBreak.empty()) {
            firstBreak = record.lineBreak;
        }
        const std::string_view lineBreak = !record.lineBreak.empty() ? record.lineBreak
                                           : !firstBreak.empty()     ? firstBreak
                                                                     : std::string_view("\n");
        const bool header = record.line == *outcome.headerLine;
        const bool aboveHeader = record.line < *outcome.headerLine;
        if (record.bytes.empty() || aboveHeader ||
            (!header && record.blank && !record.unclosedQuote)) {
            expect(record.bytes, "an empty, blank or title line is not kept as it is");
            expect(lineBreak, "an empty, blank or title line is not kept as it is");
            continue;
        }
        std::string_view kept = record.bytes;
        if (outcome.addedColumnsFrom && *outcome.addedColumnsFrom < record.fieldStarts.size()) {
            // The columns written anew: from the separator before the first of them on.
            kept = kept.substr(0, record.fieldStarts[*outcome.addedColumnsFrom] - 1);
        }
        expect(kept, "a record is not written back unchanged");
        if (record.unclosedQuote) {
            expect("\"", "an unclosed quotation mark is not closed");
        }
        // The added part: up to the line break.
        const std::size_t end = out.find(lineBreak, at);
        if (end == std::string_view::npos) {
            fail("a row does not end with its line break", at);
        }
        const std::string_view addition = out.substr(at, end - at);
        if (!addition.starts_with(separator)) {
            fail("no separator before the added columns", at);
        }
        // The added fields: values and names hold no separator; the note, the last, may be
        // quoted.
        std::vector<std::string_view> fields;
        std::string note;
        for (std::size_t from = 1;;) {
            const bool last = headerSeen && !header && fields.size() + 1 == added;
            if (last) {
                std::string_view rest = addition.substr(from);
                if (rest.starts_with('"')) {
                    if (rest.size() < 2 || !rest.ends_with('"')) {
                        fail("a quoted note is not closed", at);
                    }
                    rest = rest.substr(1, rest.size() - 2);
                    for (std::size_t i = 0; i < rest.size(); ++i) {
                        if (rest[i] == '"' && (i + 1 >= rest.size() || rest[++i] != '"')) {
                            fail("a quotation mark in a note is not doubled", at);
                        }
                        note += rest[i];
                    }
                    if (note.find(separator) == std::string::npos &&
                        note.find('"') == std::string::npos) {
                        fail("a note is quoted that needs no quotes", at);
                    }
                } else {
                    note = rest;
                    if (note.find_first_of(std::string{separator, '"'}) != std::string::npos) {
                        fail("a note with a separator or a quotation mark is not quoted", at);
                    }
                }
                fields.push_back(rest);
                break;
            }
            const std::size_t next = addition.find(separator, from);
            fields.push_back(addition.substr(from, next - from));
            if (next == std::string_view::npos) {
                break;
            }
            from = next + 1;
        }
        if (header) {
            headerSeen = true;
            added = fields.size();
            if (added < 2) {
                fail("the header has fewer than two added columns", at);
            }
        } else {
            if (!headerSeen) {
                fail("a row before the header got columns", at);
            }
            ++rows;
            if (fields.size() != added) {
                fail("a row has another count of added columns than the header", at);
            }
            bool missing = false;
            for (std::size_t f = 0; f + 1 < fields.size(); ++f) {
                if (fields[f].empty()) {
                    missing = true;
                    continue;
                }
                if (decimal == '\0') {
                    decimal = fields[f].size() >= 2 ? fields[f][fields[f].size() - 2] : '?';
                }
                if (!numberShaped(fields[f], decimal)) {
                    fail("a value is not a number with one decimal", at);
                }
            }
            if (note.find_first_of("\r\n") != std::string::npos) {
                fail("a note holds a line break", at);
            }
            if (missing && note.empty()) {
                fail("a row with a value missing says not why", at);
            }
            failed += missing ? 1 : 0;
        }
        at = end;
        expect(lineBreak, "a row ends with another line break");
    }
    if (at != out.size()) {
        fail("the output goes on after the last record", at);
    }
    if (rows != outcome.stats.rows || failed != outcome.stats.failed) {
        fail("the counts of rows read and failed are wrong", at);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t Controls = 5;
    if (size < Controls) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::uint8_t values = data[1];
    const std::uint8_t window = data[2];
    const std::size_t piece = 1 + data[3] % 64;
    const std::uint8_t encoding = data[4] % 5;
    std::string input;
    static constexpr char Separators[] = {',', ';', '\t', ','};
    if ((flags & 4) != 0) {
        const char s = Separators[(flags >> 3) & 3];
        input = std::string("otpor") + s + "temp" + s + "tip" + s + "koef\n";
    }
    input.append(reinterpret_cast<const char*>(data) + Controls, size - Controls);

    ConvertOptions options;
    if ((flags & 3) != 0) {
        options.separator = Separators[(flags & 3) - 1];
    }
    if ((flags & 32) != 0) {
        options.type = static_cast<std::uint8_t>(values % 5);
    }
    if ((flags & 64) != 0) {
        options.temperature = static_cast<std::int8_t>(values);
    }
    if ((flags & 128) != 0) {
        options.coefficient = static_cast<std::int16_t>(static_cast<std::int8_t>(values ^ 0x5A));
    }
    if (window != 0) {
        options.detectionWindow = window;
    }
    if (encoding != 0) {
        options.encoding = static_cast<EncodingName>(encoding - 1);
    }

    const auto whole = fmc::test::ConvertInPieces(input, options, input.size() + 1);
    const auto pieces = fmc::test::ConvertInPieces(input, options, piece);
    if (whole.accepted != pieces.accepted || whole.output != pieces.output ||
        whole.stats.rows != pieces.stats.rows || whole.stats.failed != pieces.stats.failed ||
        whole.stats.firstFailedLines != pieces.stats.firstFailedLines) {
        fail("the output depends on the pieces the input arrives in", 0);
    }
    ConvertOptions generalOptions = options;
    generalOptions.plainRows = false;
    const auto general = fmc::test::ConvertInPieces(input, generalOptions, piece);
    if (general.accepted != pieces.accepted || general.output != pieces.output ||
        general.stats.rows != pieces.stats.rows || general.stats.failed != pieces.stats.failed ||
        general.stats.firstFailedLines != pieces.stats.firstFailedLines ||
        general.stats.unclosedQuoteLine != pieces.stats.unclosedQuoteLine) {
        fail("the usual rows' path and the general one convert differently", 0);
    }
    if (!whole.accepted) {
        if (!whole.output.empty()) {
            fail("a refused input wrote something", 0);
        }
        return 0;
    }
    // A UTF-16 input of an odd length ends in a lone byte, which the columns added after it
    // cannot be aligned with; its bytes still come out (the pieces' check above).
    const bool utf16 = whole.encoding == Encoding::Utf16Le || whole.encoding == Encoding::Utf16Be;
    if (!(utf16 && input.size() % 2 != 0)) {
        checkRows(input, whole);
    }
    return 0;
}
