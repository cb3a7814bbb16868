# Debian's build flags for the program's own code, as a Debian package build uses them:
# dpkg-buildflags with every hardening feature (fortified libc calls, stack protector, format
# checks, position-independent executable, read-only relocations and immediate binding).
# Paths of the source and build folders are mapped to fixed names, so that two builds of the
# same source in different folders make the same binary. For Release builds on Debian; the
# package script turns it on. Include before the targets are made.
option(FMC_DEBIAN_BUILD_FLAGS "Compile and link with Debian's hardened build flags (dpkg-buildflags)"
       OFF)
if(NOT FMC_DEBIAN_BUILD_FLAGS)
  return()
endif()

find_program(FMC_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
set(fmc_debian_flags)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${FMC_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE fmc_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(fmc_debian_${kind} "${fmc_flags}")
endforeach()

# Debian's optimisation level (-O2 in CXXFLAGS) stands; Release adds only NDEBUG.
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
# dpkg-buildflags maps the folder it runs in (the source); the build folder is mapped after it,
# so that it wins where it lies inside the source.
string(APPEND CMAKE_CXX_FLAGS " ${fmc_debian_CPPFLAGS} ${fmc_debian_CXXFLAGS}"
       " -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${fmc_debian_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${fmc_debian_LDFLAGS}")
# The code that moc generates includes each header by its name within the target's include
# folders, not by a path relative to the build folder (which differs with the folder's depth).
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
# Position-independent executables: Debian's compiler links them by default, from the
# position-independent code that Qt asks its users for (-fPIC).
message(STATUS "Debian build flags: ${CMAKE_CXX_FLAGS} | ${CMAKE_EXE_LINKER_FLAGS}")
