#pragma once
// One name of a log's header row, split from its unit and brought to the form in which names are
// compared: the same name written in another case, with other blanks between its words or with "_"
// or "-" for them, compares the same. Text is UTF-8; Serbian Latin and Cyrillic letters are
// lowercased as well as ASCII ones.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fmc::convert {

class HeaderName {
public:
    // The name in a header field "Name (unit)" or "Name [unit]". The field must outlive this.
    explicit HeaderName(std::string_view field);

    // The name without its unit, trimmed, as written ("Otpor 1").
    std::string_view Written() const { return written_; }
    // The unit in brackets, trimmed; empty when the field names none.
    std::string_view Unit() const { return unit_; }
    // The name as it is compared ("otpor 1"): lowercased, every run of blanks, "_" and "-" one
    // space, none at either end.
    const std::string& Compared() const { return compared_; }
    // The written text of the compared bytes from `from` to the end: what a label at the end of
    // the name looks like in the header.
    std::string_view WrittenFrom(std::size_t from) const;

private:
    std::string_view written_;
    std::string_view unit_;
    std::string compared_;
    // For each byte of the compared name, where it stands in the written one.
    std::vector<std::size_t> origin_;
};

// The text with ASCII, Cyrillic and Serbian Latin letters in lower case; other bytes as they are.
std::string LowerCase(std::string_view text);

// Whether a text holds a Cyrillic letter.
bool HasCyrillic(std::string_view text);

// Whether a compared text is one label: 1 to 8 letters (ASCII or Cyrillic) and digits, nothing
// else.
bool IsLabel(std::string_view compared);

} // namespace fmc::convert
