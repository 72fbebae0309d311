# Links with lld when it is installed (scripts/deps.sh installs it). The test
# executables carry the sanitizers and full debug information, and with GNU ld
# their links are the longest steps of a build whose objects come from the
# compiler cache; lld links them in well under half the time.
#
# -DVODI_LLD=OFF links with the compiler's default linker.
option(VODI_LLD "Link with lld when it is installed" ON)

find_program(VODI_LLD_PROGRAM ld.lld)
if(VODI_LLD AND VODI_LLD_PROGRAM AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_link_options(-fuse-ld=lld)
endif()
