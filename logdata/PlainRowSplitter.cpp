#include "PlainRowSplitter.h"

#include "RowReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fmc::convert {

PlainRowSplitter::PlainRowSplitter(char separator, std::vector<int> slotOfField,
                                   std::size_t fieldsExpected)
    : separator_(separator), slotOfField_(std::move(slotOfField)), fieldsExpected_(fieldsExpected) {
    // A slot for every field a plain row may have, so that none needs a check of its own.
    slotOfField_.resize(std::max(slotOfField_.size(), fieldsExpected_), -1);
}

PlainRowSplitter::Row PlainRowSplitter::Split(std::string_view text, std::size_t from,
                                              std::vector<std::string_view>& texts) const {
    const char* const data = text.data();
    const std::size_t size = text.size();
    // Kept in locals: a view stored into `texts` might otherwise be taken to change them.
    const int* const slotOf = slotOfField_.data();
    const std::size_t fieldsExpected = fieldsExpected_;
    const char separatorByte = separator_;
    std::string_view* const captured = texts.data();
    std::size_t field = 0;
    std::size_t fieldStart = from;
    bool plain = true;
    // The end of a field at `end` (a separator or the line break); a plain row has at most
    // fieldsExpected fields, each with its place in slotOf.
    const auto endField = [&field, &fieldStart, &plain, data, slotOf, captured](std::size_t end) {
        if (slotOf[field] >= 0) {
            plain = plain && end - fieldStart <= RowReader::MaxCellLength;
            captured[slotOf[field]] = {data + fieldStart, end - fieldStart};
        }
        ++field;
        fieldStart = end + 1;
    };
    // A row of another shape: only where it ends is needed.
    const auto notPlain = [&](std::size_t at) {
        const void* lineFeed = std::memchr(data + at, '\n', size - at);
        Row row;
        row.lineFeed = lineFeed == nullptr
                           ? std::string_view::npos
                           : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - data);
        return row;
    };
    // A quotation mark or a CR at `at`: only the CR of a CR LF belongs to a plain row.
    const auto crOfCrLf = [&](std::size_t at) {
        return data[at] == '\r' && at + 1 < size && data[at + 1] == '\n';
    };

    std::size_t at = from;
    std::size_t lineFeed = std::string_view::npos;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the separators, the LF and the quotation marks and CRs among them
    // as bits, handled in order.
    const __m128i separator = _mm_set1_epi8(separatorByte);
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; at + 16 <= size; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        auto separators =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, separator)));
        const auto lineFeeds =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        auto others = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, cr))));
        if (lineFeeds != 0) {
            const std::uint32_t before = (std::uint32_t{1} << std::countr_zero(lineFeeds)) - 1;
            separators &= before;
            others &= before;
            lineFeed = at + static_cast<std::size_t>(std::countr_zero(lineFeeds));
        }
        for (; others != 0; others &= others - 1) {
            const std::size_t special = at + static_cast<std::size_t>(std::countr_zero(others));
            if (!crOfCrLf(special)) {
                return notPlain(special);
            }
        }
        for (; separators != 0; separators &= separators - 1) {
            if (field + 1 >= fieldsExpected) {
                return notPlain(at);
            }
            endField(at + static_cast<std::size_t>(std::countr_zero(separators)));
        }
        if (lineFeed != std::string_view::npos) {
            break;
        }
    }
#endif
    for (; lineFeed == std::string_view::npos && at < size; ++at) {
        const char c = data[at];
        if (c == separatorByte) {
            if (field + 1 >= fieldsExpected) {
                return notPlain(at);
            }
            endField(at);
        } else if (c == '\n') {
            lineFeed = at;
        } else if ((c == '"' || c == '\r') && !crOfCrLf(at)) {
            return notPlain(at);
        }
    }
    if (lineFeed == std::string_view::npos) {
        return {};
    }
    const std::size_t lineEnd =
        lineFeed > from && data[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
    endField(lineEnd);
    // The fields the row lacks are empty.
    for (; field < slotOfField_.size(); ++field) {
        if (slotOf[field] >= 0) {
            captured[slotOf[field]] = {};
        }
    }
    Row row;
    row.lineFeed = lineFeed;
    row.bytes = text.substr(from, lineEnd - from);
    // A row of nothing but separators and blanks is one a spreadsheet leaves empty.
    bool blank = true;
    for (std::size_t i = 0; blank && i < row.bytes.size(); ++i) {
        const char c = row.bytes[i];
        blank = c == separatorByte || c == ' ' || c == '\t';
    }
    row.plain = plain && !blank;
    return row;
}

} // namespace fmc::convert
