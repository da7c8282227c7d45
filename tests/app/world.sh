#!/usr/bin/env bash
# The world's runs at the counts the grow and the rename in place are held to: 500 grows met
# by the game's save (and as many without the lease, to see how often its window is hit), 2 000
# renames in place met by it, 150 killed grows, 200 pairs of grows at once. Prints each run's
# tally; exits non-zero when any run broke its rule.
# Usage: tests/app/world.sh [BUILD_FOLDER]   (default build/linux)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/linux}
test=$build/tests/app/app_cli_world_test
[[ -x $test ]] || { echo "world.sh: $test is not built" >&2; exit 2; }
failed=0
run() { # runs-per-10 filter [env...]
  local scale=$1 filter=$2
  shift 2
  env DUDUZIV_WORLD_RUNS="$scale" "$@" "$test" --gtest_filter="CliWorldTest.$filter" |
    grep -E '^(killed grows|pairs of grows|grows met|renames in place)|FAILED|Failure' || true
  [[ ${PIPESTATUS[0]} -eq 0 ]] || failed=1
}
run 167 GrowsOverlappingTheGamesSaveLeaveTheGamesSaveAtThePath   # 30 * 16.7 = 500
run 167 GrowsOverlappingTheGamesSaveLeaveTheGamesSaveAtThePath DUDUZIV_WORLD_NO_LEASE=1
run 400 InPlaceRenamesOverlappingTheGamesSaveSayOnlyWhatTheyDid  # 50 * 40 = 2000
run 75 AGrowKilledAtAnyMomentLeavesNothingBehind                 # 20 * 7.5 = 150
run 200 TwoGrowsAtOnceLoseNoRename                              # 10 * 20 = 200
exit $failed
