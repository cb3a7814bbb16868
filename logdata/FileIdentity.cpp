/*
 * Asks the system which file an open stream stands for, going by its descriptor and not by its
 * name, so a rename after opening does not change the answer. A null stream or a failed query
 * gives nullopt.
 */
#include "FileIdentity.h"

#include "WindowsApi.h"

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#endif

namespace fmc::convert {

std::optional<FileIdentity> FileIdentity::Of(std::FILE* file) {
    if (file == nullptr) {
        return std::nullopt;
    }
#ifdef _WIN32
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    BY_HANDLE_FILE_INFORMATION information;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) {
        return std::nullopt;
    }
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined.
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) |
                            information.nFileIndexLow};
#else
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
#endif
}

} // namespace fmc::convert
