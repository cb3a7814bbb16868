#pragma once
// Splits the data rows of a log that have the usual shape in one pass: a row without quotation
// marks or a lone CR, with no more fields than the header, none of the captured ones longer than
// RowReader keeps, and something besides separators and blanks. The texts of its captured fields
// are views into the row, as RowReader would have captured them. A row of any other shape is left
// to RowReader, which reads every row.

#include <cstddef>
#include <string_view>
#include <vector>

namespace fmc::convert {

class PlainRowSplitter {
public:
    // Fields are split at `separator`; the field with index i is captured in slot slotOfField[i]
    // (-1: not captured), as RowReader takes them. A row may have at most `fieldsExpected` fields.
    PlainRowSplitter(char separator, std::vector<int> slotOfField, std::size_t fieldsExpected);

    struct Row {
        // The LF that ends the row, npos where the text has none from `from` on.
        std::size_t lineFeed = std::string_view::npos;
        // The row's bytes without its line break (LF or CR LF).
        std::string_view bytes;
        // The row has the usual shape, and `texts` holds its captured fields by slot.
        bool plain = false;
    };

    // The row that begins at `from` in `text`. `texts` must have a place for every slot; where
    // the row is plain, each holds its field's text (empty for a field the row lacks).
    Row Split(std::string_view text, std::size_t from, std::vector<std::string_view>& texts) const;

private:
    char separator_;
    std::vector<int> slotOfField_;
    std::size_t fieldsExpected_;
};

} // namespace fmc::convert
