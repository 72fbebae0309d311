# vodi_folder(NAME [DEPS folder...] [CORE_LIBS lib...] [PRIVATE_LIBS lib...]
#             [DEFINITIONS def...] [UI_LIBS lib...])
#
# Builds src/NAME/*.cpp as the widget-free target NAME (Qt::Core, SQLCipher) and
# src/NAME/ui/*.cpp as NAME_ui (Qt::Widgets). A rule that reaches for a widget
# therefore fails to link. Sources are globbed so that a new class is a new file
# pair and nothing more; a main.cpp is a program's (src/app/CMakeLists.txt), not
# the library's. PRIVATE_LIBS and DEFINITIONS apply to NAME only: the headers of
# those libraries are out of reach of every other folder.
#
# A folder's headers are reachable only through its targets: each publishes an
# include folder of its own (in the build tree) that holds nothing but a link to
# src/NAME, so "NAME/X.h" is found by the folder itself and by the targets that
# link it. A folder that includes a header of a folder it does not list in DEPS
# (directly or through another) fails to compile.
function(vodi_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS;CORE_LIBS;PRIVATE_LIBS;DEFINITIONS;UI_LIBS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${name})
  file(GLOB core_src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER core_src EXCLUDE REGEX "/main\\.cpp$")
  file(GLOB ui_src CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h ${dir}/ui/*.qrc)
  vodi_keep_valid(core_src)
  vodi_keep_valid(ui_src)

  set(core_deps ${ARG_DEPS})
  set(ui_deps)
  foreach(dep IN LISTS ARG_DEPS)
    list(APPEND ui_deps ${dep}_ui)
  endforeach()

  set(include_root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${dir} ${include_root}/${name} SYMBOLIC)

  add_library(${name} STATIC ${core_src})
  target_include_directories(${name} PUBLIC ${include_root})
  target_link_libraries(${name} PUBLIC Qt6::Core ${core_deps} ${ARG_CORE_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    vodi_precompile(${name} core OWN)
  else()
    vodi_precompile(${name} core)
  endif()
  vodi_optimised(${name})
  vodi_unity(${name})

  add_library(${name}_ui STATIC ${ui_src})
  target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets Qt6::PrintSupport ${ui_deps} ${ARG_UI_LIBS})
  vodi_precompile(${name}_ui ui)
  vodi_unity(${name}_ui)
endfunction()

# A half with no source of its own yet still makes a valid target.
function(vodi_keep_valid sources)
  set(cpp ${${sources}})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    list(APPEND ${sources} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    set(${sources} ${${sources}} PARENT_SCOPE)
  endif()
endfunction()
