# One bounded fuzz campaign: starts from a fresh copy of the committed corpus
# in WORK (the tree is never written), fuzzes for RUNS inputs or SECONDS
# seconds, whichever comes first, and fails when the fuzzer found a fault.
# Any reproducer is left in WORK as crash-*, timeout-*, leak-* or oom-*.
#
#   cmake -DFUZZER=... -DCORPUS=... -DWORK=... -DRUNS=... -DSECONDS=...
#         -DSEED=... -P run_campaign.cmake
foreach(var FUZZER CORPUS WORK RUNS SECONDS SEED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_campaign.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
file(GLOB seeds LIST_DIRECTORIES false ${CORPUS}/*)
list(FILTER seeds EXCLUDE REGEX "/expected\\.txt$")
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
list(LENGTH seeds seed_count)

execute_process(
  COMMAND ${FUZZER}
    -runs=${RUNS} -max_total_time=${SECONDS} -seed=${SEED}
    -max_len=4096 -timeout=20 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix=${WORK}/
    ${WORK}/corpus
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(WRITE ${WORK}/fuzzer.log "${output}")

file(GLOB kept LIST_DIRECTORIES false ${WORK}/corpus/*)
list(LENGTH kept kept_count)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs_line "${output}")
string(REGEX MATCH "[0-9]+$" runs_made "${runs_line}")
string(REGEX MATCHALL "corp: [0-9]+/[0-9]+[bKM]?b?" corp_lines "${output}")
list(POP_BACK corp_lines corp_last)
message("fuzz campaign: ${runs_made} runs, ${seed_count} seeds, "
        "${kept_count} inputs in the corpus afterwards (libFuzzer: ${corp_last}); "
        "log in ${WORK}/fuzzer.log")

if(NOT status EQUAL 0)
  string(LENGTH "${output}" length)
  math(EXPR from "${length} - 6000")
  if(from LESS 0)
    set(from 0)
  endif()
  string(SUBSTRING "${output}" ${from} -1 tail)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${status}):\n${tail}")
endif()
