#pragma once
// What the system said when a file could not be opened, read or written, for a message in the
// program's language: the common causes (no such file or folder, no permission, a full disk, a
// folder where a file was meant) in Serbian, any other in the system's own words.

#include <string>

namespace fmc::convert {

// For an errno value.
std::string SystemErrorText(int errorNumber);

#ifdef _WIN32
// For a Windows error code (GetLastError()).
std::string WindowsErrorText(unsigned long code);
#endif

} // namespace fmc::convert
