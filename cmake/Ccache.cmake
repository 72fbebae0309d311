# Compiles through ccache when it is installed (scripts/deps.sh installs it).
#
# The cache's base folder is the source root, so paths inside the tree hash as
# relative paths and a fresh clone in another folder (a CI run) reuses what any
# other clone compiled. The cache itself stays where ccache keeps it by default,
# in the user's cache folder (~/.cache/ccache), bounded by ccache's max_size.
# The sloppiness lets ccache cache compilations that use a precompiled header.
#
# A launcher given on the command line other than ccache itself is kept;
# -DVODI_CCACHE=OFF compiles without the cache.
option(VODI_CCACHE "Compile through ccache when it is installed" ON)

find_program(VODI_CCACHE_PROGRAM ccache)
if(VODI_CCACHE AND VODI_CCACHE_PROGRAM)
  set(vodi_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${VODI_CCACHE_PROGRAM})
  foreach(lang C CXX)
    if(NOT CMAKE_${lang}_COMPILER_LAUNCHER OR CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
      set(CMAKE_${lang}_COMPILER_LAUNCHER ${vodi_launcher})
    endif()
  endforeach()
endif()
