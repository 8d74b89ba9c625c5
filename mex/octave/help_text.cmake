# Writes OUTPUT, a C++ header defining <name>Help for the .m help file
# INPUT, <name>.m (quorvaneHelp, quorvane_streamHelp): its help text (the
# comment block after its function line, each line without its first "%"),
# so that the Octave function's `help <name>` shows the same text as the
# help file MATLAB reads. Run with cmake -P, by the build and
# when the Octave package is made.
cmake_policy(VERSION 3.25)
if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DINPUT=quorvane.m -DOUTPUT=quorvane_help.h -P help_text.cmake")
endif()
# The text is handled as one string throughout: as a list, its semicolons
# would split lines.
file(READ ${INPUT} text)
string(REGEX MATCH "^function[^\n]*\n(%[^\n]*\n)+" block "${text}")
if(block STREQUAL "")
  message(FATAL_ERROR "${INPUT} starts with no function line and help text")
endif()
string(REGEX REPLACE "^function[^\n]*\n" "" block "${block}")
string(REPLACE "\\" "\\\\" block "${block}")
string(REPLACE "\"" "\\\"" block "${block}")
string(REGEX REPLACE "%([^\n]*)\n" "    \"\\1\\\\n\"\n" block "${block}")
get_filename_component(source ${INPUT} NAME)
get_filename_component(function ${INPUT} NAME_WE)
string(TOUPPER ${function} guard)
file(WRITE ${OUTPUT}.new
"// Generated from ${source} by help_text.cmake: edit that file instead.
#ifndef ${guard}_OCTAVE_HELP_H
#define ${guard}_OCTAVE_HELP_H

const char ${function}Help[] =
${block}    \"\";

#endif
")
# Rewritten only when the text changes, so that nothing rebuilds for nothing.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
