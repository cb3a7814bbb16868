# The Windows packages: a portable zip archive (the installed folder, which runs from anywhere)
# and an installer made with NSIS (a Start-menu entry, an entry in the installed programs with
# version and publisher, an uninstaller).
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64")
set(CPACK_STRIP_FILES ON)

set(fmc_display_name "Ravnotežna vlaga")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${fmc_display_name}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${CPACK_PACKAGE_NAME}")
set(CPACK_PACKAGE_EXECUTABLES fmc "${fmc_display_name}")
set(CPACK_NSIS_DISPLAY_NAME "${fmc_display_name}")
set(CPACK_NSIS_PACKAGE_NAME "${fmc_display_name}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME fmc.exe)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/app/resources/fmc.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/app/resources/fmc.ico")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The names are not ASCII: a Unicode installer, from a script written in UTF-8.
set(CPACK_NSIS_EXECUTABLE "${CMAKE_CURRENT_LIST_DIR}/makensis-unicode.sh")

# The installer's file name says what it is.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/CPackWindowsNames.cmake")
file(WRITE "${CPACK_PROJECT_CONFIG_FILE}"
     "if(CPACK_GENERATOR STREQUAL \"NSIS\")\n"
     "  set(CPACK_PACKAGE_FILE_NAME \"${CPACK_PACKAGE_FILE_NAME}-setup\")\n"
     "endif()\n")
