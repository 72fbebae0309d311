# vodi_folder(NAME [DEPS folder...] [CORE_LIBS lib...] [PRIVATE_LIBS lib...]
#             [DEFINITIONS def...] [UI_LIBS lib...])
#
# Builds src/NAME/*.cpp as the widget-free target NAME (Qt::Core, SQLCipher) and
# src/NAME/ui/*.cpp as NAME_ui (Qt::Widgets). A rule that reaches for a widget
# therefore fails to link. Sources are globbed so that a new class is a new file
# pair and nothing more. PRIVATE_LIBS and DEFINITIONS apply to NAME only: the
# headers of those libraries are out of reach of every other folder.
function(vodi_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS;CORE_LIBS;PRIVATE_LIBS;DEFINITIONS;UI_LIBS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${name})
  file(GLOB core_src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  file(GLOB ui_src CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h ${dir}/ui/*.qrc)

  set(core_deps ${ARG_DEPS})
  set(ui_deps)
  foreach(dep IN LISTS ARG_DEPS)
    list(APPEND ui_deps ${dep}_ui)
  endforeach()

  add_library(${name} STATIC ${core_src} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${core_deps} ${ARG_CORE_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    vodi_precompile(${name} core OWN)
  else()
    vodi_precompile(${name} core)
  endif()
  vodi_unity(${name})

  add_library(${name}_ui STATIC ${ui_src} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets Qt6::PrintSupport ${ui_deps} ${ARG_UI_LIBS})
  vodi_precompile(${name}_ui ui)
  vodi_unity(${name}_ui)
endfunction()
