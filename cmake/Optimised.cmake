# vodi_optimised(TARGET)
#
# The files in VODI_OPTIMISED_SOURCES run loops of a hundred thousand turns a
# call (the key derivation's rounds, every page's check of a data file). Left
# unoptimised in a debug build, under the sanitizers, they took more than half
# of the tests' time, so they are compiled optimised in every build. They stay
# instrumented, and they compile on their own: out of the unity batches, and
# without the precompiled header, which was made unoptimised.
set(VODI_OPTIMISED_SOURCES src/platform/Pbkdf2.cpp src/platform/PageCipher.cpp)

function(vodi_optimised target)
  get_target_property(sources ${target} SOURCES)
  foreach(file IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
    if(relative IN_LIST VODI_OPTIMISED_SOURCES)
      set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_OPTIONS $<$<CONFIG:Debug>:-O2> SKIP_PRECOMPILE_HEADERS ON VODI_OWN_UNIT ON)
    endif()
  endforeach()
endfunction()
