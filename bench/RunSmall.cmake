# Runs one benchmark at its small size (VODI_BENCH_SMALL=1, set by the test)
# and fails when it fails or prints no figure: the word "ratio" and after it
# a number with decimals that is not zero.
#   cmake -DBENCH=<executable> -P RunSmall.cmake
execute_process(COMMAND ${BENCH} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BENCH} ended with ${rc}\n${err}")
endif()
if(NOT out MATCHES "ratio.*([1-9][0-9]*\\.[0-9]+|0\\.[0-9]*[1-9])")
  message(FATAL_ERROR "${BENCH} printed no figure\n${err}")
endif()
