# cmake -DROOTS="dir;dir" -P CheckIncludes.cmake
#
# Fails when a source under ROOTS includes a path that climbs out of its folder
# ("../shell/QkApp.h"): a folder reaches another only through the include
# folders its targets publish, which the build keeps by the layering.
foreach(root IN LISTS ROOTS)
  file(GLOB_RECURSE files ${root}/*.cpp ${root}/*.h)
  foreach(file IN LISTS files)
    file(STRINGS ${file} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
    foreach(line IN LISTS climbing)
      string(STRIP "${line}" line)
      list(APPEND found "${file}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "An include climbs out of its folder; include by the folder's name instead:\n  ${text}")
endif()
