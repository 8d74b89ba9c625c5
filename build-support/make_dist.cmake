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

include(${CMAKE_CURRENT_LIST_DIR}/archive_staging.cmake)
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" examples "${EXAMPLES}")
quorvane_stage_files(${stage}/quorvane ${files})
quorvane_stage_files(${stage}/quorvane/examples ${examples})
quorvane_pack_stage(${stage} quorvane cf --format=zip)
