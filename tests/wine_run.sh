#!/bin/sh
# Runs a test program under Wine's loader (the first argument), and once more when Wine lost it
# before it ran: rarely (one of 300 starts, two at a time, in a loop on a 2-core machine) Wine's
# loader ends with 1 without the program having written a byte, and the test would fail for
# Wine's sake. A test program always writes something first (GoogleTest and Qt Test name the
# run), so an end without a byte is no answer of the test; a second start that ends so too fails
# as it is. Standard output and error are passed on when the run is over, apart, as the program
# wrote them.
#
#   wine_run.sh WINE PROGRAM [ARGUMENT ...]
loader=$1
shift
kept=$(mktemp -d "${TMPDIR:-/tmp}/fmc-wine-run-XXXXXX") || exit 1
trap 'rm -rf "$kept"' EXIT
attempt=1
while :; do
  "$loader" "$@" >"$kept/out" 2>"$kept/err"
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$kept/out" ] || [ -s "$kept/err" ] || [ "$attempt" -ge 2 ]; then
    break
  fi
  echo "wine_run.sh: $1 ended with $status before it wrote anything; started once more" >&2
  attempt=2
done
cat "$kept/out"
cat "$kept/err" >&2
exit "$status"
