# Packs FILES ("|"-separated paths) into the zip archive ARCHIVE, inside a
# folder named quorvane, and EXAMPLES (the same) into quorvane/examples.
# Run by the dist target with cmake -P.
if(NOT ARCHIVE OR NOT FILES)
  message(FATAL_ERROR "usage: cmake -DARCHIVE=out.zip -DFILES=a|b|... [-DEXAMPLES=c|d|...] -P make_dist.cmake")
endif()
cmake_policy(VERSION 3.25)
get_filename_component(out_dir ${ARCHIVE} DIRECTORY)
set(stage ${ARCHIVE}.stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/quorvane ${out_dir})

function(copy_into dest paths)
  string(REPLACE "|" ";" files "${paths}")
  foreach(f IN LISTS files)
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "missing from the archive: ${f}")
    endif()
    file(COPY ${f} DESTINATION ${dest})
  endforeach()
endfunction()
copy_into(${stage}/quorvane "${FILES}")
copy_into(${stage}/quorvane/examples "${EXAMPLES}")
file(REMOVE ${ARCHIVE})
# A fixed time stamp, so that the same files make the same archive.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip
          "--mtime=2000-01-01 00:00:00 UTC" quorvane
  WORKING_DIRECTORY ${stage}
  RESULT_VARIABLE failed)
file(REMOVE_RECURSE ${stage})
if(failed)
  message(FATAL_ERROR "could not write ${ARCHIVE}")
endif()
