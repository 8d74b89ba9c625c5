# What the two archive scripts share (make_dist.cmake for the zip,
# mex/octave/package/make_package.cmake for the Octave package): copying
# files into a staging folder, finding the sources a build reads, and
# packing that folder with a fixed time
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

# Sets OUT_VAR to the files FILES (absolute paths below ROOT) and every
# file below ROOT that they include, directly or through one another: what
# compiling them reads, and nothing a build of them leaves out (the tests'
# stand-ins, say). Every include names its path from ROOT; one that names
# no file there (a system header, or one a build writes) is not followed.
# A header included through a macro is named where the macro is defined,
# as `#define NAME_HEADER "path"`, and followed from there.
function(quorvane_include_closure root out_var)
  set(pending ${ARGN})
  set(found)
  while(NOT "${pending}" STREQUAL "")
    list(POP_FRONT pending file)
    if(file IN_LIST found)
      continue()
    endif()
    list(APPEND found ${file})
    set(named "^[ \t]*#[ \t]*(include|define[ \t]+[A-Z0-9_]+_HEADER)[ \t]*\"")
    file(STRINGS ${file} lines REGEX "${named}")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "${named}([^\"]+)\".*" "\\2" name "${line}")
      if(EXISTS ${root}/${name})
        list(APPEND pending ${root}/${name})
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Copies each of FILES (absolute paths below ROOT) into DIR at its path
# from ROOT, so that includes written from ROOT find them from DIR.
function(quorvane_stage_tree dir root)
  foreach(file IN LISTS ARGN)
    file(RELATIVE_PATH relative ${root} ${file})
    get_filename_component(folder ${relative} DIRECTORY)
    quorvane_stage_files(${dir}/${folder} ${file})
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
