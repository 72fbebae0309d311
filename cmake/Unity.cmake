# vodi_unity(TARGET)
#
# With VODI_UNITY on (scripts/test.sh turns it on), a target's .cpp files are
# compiled in batches: one generated file includes VODI_UNITY_BATCH of them, so
# the precompiled header is loaded, and Qt's inline code compiled and
# instrumented, once a batch rather than once a file. This halves a clean
# sanitizer build. A batch holds more files than any folder has: a second
# batch of a target compiled most of the first one's inline code again, and
# one batch a target took a fifth less time than batches of sixteen. CMake's
# own unity build is not used because it includes the sources by absolute
# path, and ccache would then miss in every other clone; the batches here
# name their files relative to the source root.
#
# Helpers a file keeps to itself (anonymous namespace, static) must therefore
# have names that no other file of the same folder uses.
option(VODI_UNITY "Compile each target's sources in batches" OFF)
set(VODI_UNITY_BATCH 128 CACHE STRING "Source files in one batch of a unity build")

function(vodi_unity target)
  if(NOT VODI_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/cmake/empty\\.cpp$")
  foreach(file IN LISTS sources)
    get_source_file_property(own ${file} TARGET_DIRECTORY ${target} VODI_OWN_UNIT)
    if(own)
      list(REMOVE_ITEM sources ${file})
    endif()
  endforeach()
  list(SORT sources)
  list(LENGTH sources count)
  if(count LESS 2)
    return()
  endif()

  set(batches)
  set(content "")
  set(in_batch 0)
  set(index 0)
  foreach(file IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL VODI_UNITY_BATCH)
      vodi_unity_write_batch(${target} ${index} "${content}" batch)
      list(APPEND batches ${batch})
      math(EXPR index "${index} + 1")
      set(content "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    vodi_unity_write_batch(${target} ${index} "${content}" batch)
    list(APPEND batches ${batch})
  endif()

  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batches})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # Every included file counts as a header in a batch, so g++ would warn about
  # a test fixture in a file's anonymous namespace as if it were in a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Writes a batch only when its text changed, so a new configure rebuilds nothing.
function(vodi_unity_write_batch target index content out)
  set(path ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
  file(WRITE ${path}.tmp "${content}")
  configure_file(${path}.tmp ${path} COPYONLY)
  set(${out} ${path} PARENT_SCOPE)
endfunction()
