#pragma once
// The program's own Serbian texts (column names, notes) in Cyrillic script, for logs whose header
// is written in Cyrillic: Serbian Latin transliterated letter by letter, the digraphs lj, nj and dž
// as the single letters љ, њ and џ. Holds for the program's own vocabulary; text that is no
// Serbian Latin (digits, signs, other letters) stays as it is.

#include <string>
#include <string_view>

namespace fmc::convert {

// A UTF-8 Serbian Latin text in Cyrillic script (UTF-8).
std::string SerbianCyrillic(std::string_view latin);

} // namespace fmc::convert
