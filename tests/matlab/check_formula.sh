#!/bin/sh
# The sample formula is written twice, in the README and in the help text
# (help quorvane): both must give it in the same words.
#   check_formula.sh README HELP_FILE
set -eu
readme=$(grep -E '^ +Y\(n,j\) = ' "$1" | sed 's/^ *//')
help=$(grep -E '^% +Y\(n,j\) = ' "$2" | sed 's/^% *//')
echo "README: $readme"
echo "help:   $help"
[ -n "$readme" ] && [ "$readme" = "$help" ]
