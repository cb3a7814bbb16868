# The Windows packages: a portable zip archive (the installed folder, which runs from anywhere)
# and an installer made with NSIS (Start-menu entries for the calculator and the log window, an
# entry in the installed programs with version and publisher, an uninstaller).
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64")
set(CPACK_STRIP_FILES ON)

set(fmc_display_name "Ravnotežna vlaga")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${fmc_display_name}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${CPACK_PACKAGE_NAME}")
set(fmc_log_display_name "Zapis sušenja")
set(CPACK_PACKAGE_EXECUTABLES fmc "${fmc_display_name}" fmc-log "${fmc_log_display_name}")
set(CPACK_NSIS_DISPLAY_NAME "${fmc_display_name}")
set(CPACK_NSIS_PACKAGE_NAME "${fmc_display_name}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME fmc.exe)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/app/resources/fmc.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/app/resources/fmc.ico")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The names are not ASCII and the program runs only on x64: a Unicode installer for x64, from a
# script written in UTF-8.
set(CPACK_NSIS_EXECUTABLE "${CMAKE_CURRENT_LIST_DIR}/makensis-unicode.sh")

# The log window is offered under "Open with" for CSV files: a file type of its own, listed among
# the programs for .csv, and the program's own entry. The default program of .csv stays whatever
# it was, and the uninstaller removes only what the installer wrote (and .csv's lists, or the
# .csv key itself, only where they are left empty). The commands reach the NSIS script verbatim.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  WriteRegStr SHCTX "Software\Classes\rs.veldo.fmc.log.csv" "" "Zapis sušenja"
  WriteRegStr SHCTX "Software\Classes\rs.veldo.fmc.log.csv\DefaultIcon" "" "$INSTDIR\fmc-log.exe,0"
  WriteRegStr SHCTX "Software\Classes\rs.veldo.fmc.log.csv\shell\open\command" "" '"$INSTDIR\fmc-log.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.csv\OpenWithProgids" "rs.veldo.fmc.log.csv" ""
  WriteRegStr SHCTX "Software\Classes\Applications\fmc-log.exe" "FriendlyAppName" "Zapis sušenja"
  WriteRegStr SHCTX "Software\Classes\Applications\fmc-log.exe\shell\open\command" "" '"$INSTDIR\fmc-log.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\fmc-log.exe\SupportedTypes" ".csv" ""
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  DeleteRegValue SHCTX "Software\Classes\.csv\OpenWithProgids" "rs.veldo.fmc.log.csv"
  DeleteRegKey /ifnosubkeys /ifnovalues SHCTX "Software\Classes\.csv\OpenWithProgids"
  DeleteRegKey /ifnosubkeys /ifnovalues SHCTX "Software\Classes\.csv"
  DeleteRegKey SHCTX "Software\Classes\rs.veldo.fmc.log.csv"
  DeleteRegKey SHCTX "Software\Classes\Applications\fmc-log.exe"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])

# The installer's file name says what it is.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/CPackWindowsNames.cmake")
file(WRITE "${CPACK_PROJECT_CONFIG_FILE}"
     "if(CPACK_GENERATOR STREQUAL \"NSIS\")\n"
     "  set(CPACK_PACKAGE_FILE_NAME \"${CPACK_PACKAGE_FILE_NAME}-setup\")\n"
     "endif()\n")

# The licences of what the packages carry of others' code: Qt's DLLs with the parts built into
# them, and the compiler's run-time DLLs. Written after everything else is installed, into the
# folder "licenses", with a notice that names every DLL (cmake/windows_notices.py). What Qt's
# licences ask for comes with the Windows toolkit (scripts/windows-toolkit.sh), beside its prefix.
get_filename_component(fmc_default_qt_licences "${QT6_INSTALL_PREFIX}/../licenses" ABSOLUTE)
set(FMC_QT_LICENCES "${fmc_default_qt_licences}"
    CACHE PATH "Notices and licence texts of the Qt build that the Windows packages ship")
if(NOT EXISTS "${FMC_QT_LICENCES}/components.json")
  message(FATAL_ERROR "The Windows packages need the notices of the Qt they ship, which "
                      "scripts/windows-toolkit.sh collects; none in FMC_QT_LICENCES "
                      "(${FMC_QT_LICENCES})")
endif()
find_program(FMC_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(FMC_PYTHON3 NAMES python3 REQUIRED)
string(TIMESTAMP fmc_copyright_year "%Y" UTC)
fmc_mingw_runtime_dirs(fmc_runtime_dirs)
set(fmc_runtime_dir_options)
foreach(dir ${fmc_runtime_dirs})
  list(APPEND fmc_runtime_dir_options "--runtime-dir=${dir}")
endforeach()
install(CODE "
  execute_process(COMMAND \"${FMC_PYTHON3}\" \"${CMAKE_CURRENT_LIST_DIR}/windows_notices.py\"
    \"--install=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\" --licences=licenses
    \"--qt-licences=${FMC_QT_LICENCES}\" \"--qt-bin=$<TARGET_FILE_DIR:Qt6::Core>\"
    ${fmc_runtime_dir_options}
    \"--program=${fmc_display_name}\" \"--version=${PROJECT_VERSION}\"
    \"--holder=${CPACK_PACKAGE_VENDOR}\" \"--year=${fmc_copyright_year}\"
    COMMAND_ERROR_IS_FATAL ANY)
")
