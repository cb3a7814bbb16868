cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)

# Install-time script: copies into the installed folder every DLL that the given Windows
# executables and modules load, found from their imports and from the imports of those DLLs in
# turn, among the given folders (Qt's and the compiler's run-time libraries). An import found in
# none of them is part of Windows. Windows matches DLL names without regard to case, while the
# folders searched here are on a case-sensitive file system, so names are compared in lower case.
#
#   FMC_BINARIES  the executables and modules whose imports count, separated by "|"
#   FMC_DIRS      the folders to search, separated by "|"
#   FMC_OBJDUMP   MinGW's objdump, which lists a file's imports
#   FMC_DEST      where the DLLs go
#   FMC_STRIP     strip, to apply to each copy (optional)

string(REPLACE "|" ";" FMC_BINARIES "${FMC_BINARIES}")
string(REPLACE "|" ";" FMC_DIRS "${FMC_DIRS}")

# The DLLs of the folders, by lower-case name.
set(known_names)
foreach(dir ${FMC_DIRS})
  file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll")
  foreach(dll ${dlls})
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED path_${key})
      set(path_${key} "${dll}")
      list(APPEND known_names ${key})
    endif()
  endforeach()
endforeach()

set(pending ${FMC_BINARIES})
set(found)
while(pending)
  list(POP_FRONT pending binary)
  execute_process(COMMAND "${FMC_OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE dump
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  foreach(import ${imports})
    string(REPLACE "DLL Name: " "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    if(key IN_LIST known_names AND NOT key IN_LIST found)
      list(APPEND found ${key})
      list(APPEND pending "${path_${key}}")
    endif()
  endforeach()
endwhile()

foreach(key ${found})
  file(INSTALL "${path_${key}}" DESTINATION "${FMC_DEST}")
  if(FMC_STRIP)
    get_filename_component(name "${path_${key}}" NAME)
    execute_process(COMMAND "${FMC_STRIP}" --strip-unneeded "${FMC_DEST}/${name}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
