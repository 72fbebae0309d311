# What the layering asks beyond the include folders of vodi_folder():
#
# vodi_include_check(): before anything compiles, no source of src/ includes a
# path with "..", which would reach a folder's headers past its include folder.
#
# vodi_link_probe(TARGET): TARGET's whole archive linked into a program with
# nothing but what TARGET itself links, so that a module half that calls into
# a folder it does not use (the application's GetQkApp(), say) fails to link,
# as a rule that uses a widget does.
function(vodi_include_check)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
  set(stamp ${PROJECT_BINARY_DIR}/include-check.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DROOTS=${PROJECT_SOURCE_DIR}/src
                             -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
                     COMMENT "Checking that no include climbs out of its folder" VERBATIM)
  add_custom_target(vodi_include_check DEPENDS ${stamp})
endfunction()

function(vodi_link_probe target)
  add_executable(${target}_link_probe ${PROJECT_SOURCE_DIR}/cmake/probe_main.cpp)
  target_link_libraries(${target}_link_probe PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()
