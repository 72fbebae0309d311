# vodi_optimised(TARGET)
#
# The files in VODI_OPTIMISED_SOURCES run loops of a hundred thousand turns a
# call (the key derivation's rounds, every page's check of a data file). Left
# unoptimised in a debug build, under the sanitizers, they took more than half
# of the tests' time, so they are compiled optimised in every build. They
# compile on their own: out of the unity batches, and without the precompiled
# header, which was made unoptimised.
#
# The key derivation is also left out of the sanitizers' checks: its rounds
# copy hash states of a fixed size, checking every copy more than doubled its
# time, and deriving the keys of the files they make is most of the tests' time.
set(VODI_OPTIMISED_SOURCES src/platform/Pbkdf2.cpp src/platform/PageCipher.cpp)
set(VODI_UNCHECKED_SOURCES src/platform/Pbkdf2.cpp)

function(vodi_optimised target)
  get_target_property(sources ${target} SOURCES)
  foreach(file IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
    if(relative IN_LIST VODI_OPTIMISED_SOURCES)
      set(options -O2)
      if(relative IN_LIST VODI_UNCHECKED_SOURCES)
        list(APPEND options -fno-sanitize=all)
      endif()
      set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_OPTIONS "$<$<CONFIG:Debug>:${options}>" SKIP_PRECOMPILE_HEADERS ON VODI_OWN_UNIT ON)
    endif()
  endforeach()
endfunction()
