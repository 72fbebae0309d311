# With VODI_SANITIZE on (scripts/test.sh turns it on), the program's own code is
# compiled with AddressSanitizer and UBSan, and every executable links their
# runtime.
#
# vodi_sanitize_libraries_only() compiles the code of the calling directory
# (the tests, the benchmarks, the crash harness) without the checks: what that
# code drives is the program's libraries, which keep every check, and the
# runtime still watches all of the heap (leaks, and bad frees by any code).
# The checks took a third of a test batch's compile, and the tests' compile
# was the largest part of a clean test run on two cores. An inline function
# that a test and a library both compile may keep the test's copy, which goes
# unchecked.
set(VODI_SANITIZE_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=undefined)

if(VODI_SANITIZE)
  add_compile_options(${VODI_SANITIZE_OPTIONS} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(vodi_sanitize_libraries_only)
  get_directory_property(options COMPILE_OPTIONS)
  list(REMOVE_ITEM options ${VODI_SANITIZE_OPTIONS})
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
