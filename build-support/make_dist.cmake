# Packs FILES ("|"-separated paths) into the zip archive ARCHIVE, inside a
# folder named quorvane, EXAMPLES (the same) into quorvane/examples (those
# in a folder named private into quorvane/examples/private), and
# SOURCES (the same, below ROOT) with every header of ROOT they include
# into quorvane/src, each at its path from ROOT. Run by the dist target
# with cmake -P.
if(NOT ARCHIVE OR NOT FILES OR (SOURCES AND NOT ROOT))
  message(FATAL_ERROR "usage: cmake -DARCHIVE=out.zip -DFILES=a|b|... [-DEXAMPLES=c|d|...] [-DROOT=<source tree> -DSOURCES=e|f|...] -P make_dist.cmake")
endif()
cmake_policy(VERSION 3.25)
get_filename_component(out_dir ${ARCHIVE} DIRECTORY)
set(stage ${ARCHIVE}.stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/quorvane ${out_dir})

include(${CMAKE_CURRENT_LIST_DIR}/archive_staging.cmake)
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" examples "${EXAMPLES}")
quorvane_stage_files(${stage}/quorvane ${files})
# An example in a private folder stays in one, beside the others.
foreach(example IN LISTS examples)
  get_filename_component(folder ${example} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  if(folder STREQUAL "private")
    quorvane_stage_files(${stage}/quorvane/examples/private ${example})
  else()
    quorvane_stage_files(${stage}/quorvane/examples ${example})
  endif()
endforeach()
if(SOURCES)
  string(REPLACE "|" ";" sources "${SOURCES}")
  quorvane_include_closure(${ROOT} compiled ${sources})
  quorvane_stage_tree(${stage}/quorvane/src ${ROOT} ${compiled})
endif()
quorvane_pack_stage(${stage} quorvane cf --format=zip)
