# The offscreen platform on a screen of the given size in pixels, at 100 %: sets OUT to the
# variable setting (NAME=VALUE) that gives it; the screen is written to a file in the build tree.
# (The Qt tests, and the build's description of the main window for the start-up benchmark.)
# Under Wine the same path names the file on the current drive (the build tree's).
function(fmc_offscreen_platform out width height)
  set(file ${PROJECT_BINARY_DIR}/tests/offscreen-${width}x${height}.json)
  file(CONFIGURE OUTPUT ${file} CONTENT
       "{\"screens\": [{\"name\": \"${width}x${height}\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
  set(${out} "QT_QPA_PLATFORM=offscreen:configfile=${file}" PARENT_SCOPE)
endfunction()
