#pragma once
// File names as the system takes them. The program keeps every text, file names included, in
// UTF-8. Linux takes those bytes as they are. Windows takes file names in UTF-16: the program
// receives its arguments in UTF-16 (wmain) and opens, renames and removes files through the wide
// calls, so that a name in Cyrillic or Latin script with diacritics works whatever the user's
// regional settings (the narrow calls would pass it through the ANSI code page, which holds only
// one of the two scripts, and turn the other into "?").

#include <string>
#include <string_view>

namespace fmc::convert {

#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// A UTF-8 file name as the system takes it.
NativePath ToNativePath(std::string_view utf8);

#ifdef _WIN32
// UTF-16 text (an argument, a message of the system) in UTF-8.
std::string Utf8FromWide(std::wstring_view wide);
#endif

} // namespace fmc::convert
