#!/usr/bin/env bash
# ombrivote-votes.exe under Wine into a Unix pipe whose reader takes two
# lines and goes (`| head -2`): the run ends as at Ctrl-C, status 0 and not
# a word, as on Linux and into a Windows pipe.
#   unix_pipe_wine_test.sh <wine> <ombrivote-votes.exe>
set -uo pipefail
wine=${1:?usage: unix_pipe_wine_test.sh <wine> <ombrivote-votes.exe>}
program=${2:?usage: unix_pipe_wine_test.sh <wine> <ombrivote-votes.exe>}
err=$(mktemp)
trap 'rm -f "$err"' EXIT

# The demo votes on until its output is gone; the test's own time limit
# ends a run that never notices.
head=$("$wine" "$program" --demo 2>"$err" | head -2)
status=${PIPESTATUS[0]}
failed=0
if [ "$(printf '%s\n' "$head" | head -1)" != "time,id_code,answer,code" ]; then
  echo "expected the CSV header first, read: $head"
  failed=1
fi
if [ "$status" != 0 ]; then
  echo "expected status 0, got $status"
  failed=1
fi
if [ -s "$err" ]; then
  echo "expected nothing on standard error, got:"
  cat "$err"
  failed=1
fi
exit $failed
