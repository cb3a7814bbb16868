# Packages of the program, made with cpack from a build tree: a Debian package on Linux, a zip
# archive elsewhere. Only when this project is built on its own, not as part of another one.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

set(CPACK_PACKAGE_NAME fmc)
set(CPACK_PACKAGE_VENDOR "VELDO Zozerivuzu")
set(CPACK_PACKAGE_CONTACT "VELDO Zozerivuzu")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ravnotežna vlaga - ${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Converts the electrical resistance measured through wood into its moisture content, \
corrected for the wood temperature and the calibration type.")

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  # The libraries the program links (Qt among them) as found by dpkg-shlibdeps; Qt's platform
  # plugins are loaded at run time and named by hand.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
elseif(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/PackagingWindows.cmake)
else()
  set(CPACK_GENERATOR ZIP)
endif()

include(CPack)
