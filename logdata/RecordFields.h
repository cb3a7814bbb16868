#pragma once
// The fields of one record of a CSV text, whole, as RowReader splits them: for a table that shows a
// row's cells, which may be longer than the cells RowReader keeps. A field that begins with a
// quotation mark runs to the next lone quotation mark, a doubled one inside it standing for one;
// a quotation mark inside an unquoted field, and text after a closing one, is text. The record
// ends at the first line break outside quotes (LF, CR LF or a lone CR) or at the end of the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

// The fields of the record that `text` begins with, quotes removed and doubled quotes made single;
// at most maxFields of them (the record is read no further). An empty text is one empty field.
std::vector<std::string> SplitRecord(std::string_view text, char separator,
                                     std::size_t maxFields = SIZE_MAX);

} // namespace fmc::convert
