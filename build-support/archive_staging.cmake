# What the two archive scripts share (make_dist.cmake for the zip,
# mex/octave/package/make_package.cmake for the Octave package): copying
# files into a staging folder, and packing that folder with a fixed time
# stamp, so that the same files always make the same archive. Included by
# scripts run with cmake -P.

# Copies each path into DIR; a path that is missing stops the script.
function(quorvane_stage_files dir)
  foreach(f IN LISTS ARGN)
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "missing from ${ARCHIVE}: ${f}")
    endif()
    file(COPY ${f} DESTINATION ${dir})
  endforeach()
endfunction()

# Packs TOP (a folder in STAGE) into ARCHIVE with `cmake -E tar` mode MODE
# (cf, or czf) and any further options (--format=zip), then removes STAGE.
function(quorvane_pack_stage stage top mode)
  file(REMOVE ${ARCHIVE})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar ${mode} ${ARCHIVE} ${ARGN}
            "--mtime=2000-01-01 00:00:00 UTC" ${top}
    WORKING_DIRECTORY ${stage}
    RESULT_VARIABLE failed)
  file(REMOVE_RECURSE ${stage})
  if(failed)
    message(FATAL_ERROR "could not write ${ARCHIVE}")
  endif()
endfunction()
