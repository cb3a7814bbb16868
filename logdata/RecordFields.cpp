#include "RecordFields.h"

namespace fmc::convert {

std::vector<std::string> SplitRecord(std::string_view text, char separator, std::size_t maxFields) {
    std::vector<std::string> fields;
    if (maxFields == 0) {
        return fields;
    }
    fields.emplace_back();
    bool fieldStart = true;
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c != '"') {
                fields.back() += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                fields.back() += '"'; // a doubled quotation mark: one of them is text
                ++i;
            } else {
                inQuotes = false; // the closing one: what follows is read outside quotes
            }
            continue;
        }
        if (c == '\n' || c == '\r') {
            break;
        }
        // A quotation mark and the line breaks are never the separator, as in RowReader.
        if (c == '"') {
            if (fieldStart) {
                inQuotes = true;
            } else {
                fields.back() += c;
            }
        } else if (c == separator) {
            if (fields.size() == maxFields) {
                break;
            }
            fields.emplace_back();
            fieldStart = true;
            continue;
        } else {
            fields.back() += c;
        }
        fieldStart = false;
    }
    return fields;
}

} // namespace fmc::convert
