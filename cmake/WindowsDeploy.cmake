# A Windows installation that runs from any folder on its own: the executables at the top, every
# DLL they load found from their imports (recursively, among Qt's and the compiler's run-time
# libraries; what is not found there is part of Windows), and the Qt plugins the program loads at
# run time (the platform and the style) with what those import in turn.

# The folders of the compiler's run-time DLLs (C++ library, GCC support, POSIX threads).
function(fmc_mingw_runtime_dirs out)
  set(dirs)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
      get_filename_component(dir "${path}" DIRECTORY)
      list(APPEND dirs "${dir}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Installs the executables (targets) with everything they need at run time.
function(fmc_deploy_windows)
  install(TARGETS ${ARGN} RUNTIME DESTINATION .)
  set(executables)
  foreach(target ${ARGN})
    list(APPEND executables $<TARGET_FILE:${target}>)
  endforeach()

  # The plugins, each in the folder Qt looks for it beside the executable.
  set(modules)
  set(installed_modules)
  foreach(plugin Qt6::QWindowsIntegrationPlugin|platforms Qt6::QWindowsVistaStylePlugin|styles)
    string(REPLACE "|" ";" plugin "${plugin}")
    list(GET plugin 0 target)
    list(GET plugin 1 folder)
    install(FILES $<TARGET_FILE:${target}> DESTINATION ${folder})
    list(APPEND modules $<TARGET_FILE:${target}>)
    list(APPEND installed_modules ${folder}/$<TARGET_FILE_NAME:${target}>)
  endforeach()

  fmc_mingw_runtime_dirs(runtime_dirs)
  set(search_dirs $<TARGET_FILE_DIR:Qt6::Core> ${runtime_dirs})
  find_program(FMC_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump REQUIRED)

  # After the executables and plugins are in place: the DLLs they load, and the plugins stripped
  # when the installation is (the executables are stripped by their own install rule).
  install(CODE "
    set(strip)
    if(CMAKE_INSTALL_DO_STRIP)
      set(strip \"${CMAKE_STRIP}\")
      foreach(plugin ${installed_modules})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${plugin}\")
      endforeach()
    endif()
    execute_process(COMMAND \"${CMAKE_COMMAND}\"
      \"-DFMC_BINARIES=$<JOIN:${executables};${modules},|>\"
      \"-DFMC_DIRS=$<JOIN:${search_dirs},|>\"
      \"-DFMC_OBJDUMP=${FMC_OBJDUMP}\"
      \"-DFMC_DEST=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
      \"-DFMC_STRIP=\${strip}\"
      -P \"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WindowsRuntimeDlls.cmake\"
      COMMAND_ERROR_IS_FATAL ANY)
  ")
endfunction()
