#!/usr/bin/env bash
# The build as a packager configures it, with CTest's BUILD_TESTING off: it makes the two
# programs and what an install needs beside them, and no test or benchmark; the install is
# the whole install's tree.
# Usage: programs_alone_test.sh SOURCE_DIR
src=$1
source "$(dirname "$0")/packaging_lib.sh"

build=$scratch/build
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log" >&2; echo "configure failed" >&2; exit 1; }
cmake --build "$build" >"$scratch/build.log" 2>&1 ||
  { tail -n 40 "$scratch/build.log" >&2; echo "the build failed" >&2; exit 1; }

# What was built: the two programs, and no test, benchmark or test helper.
built=$(cd "$build" && find . -path ./CMakeFiles -prune -o -type f -perm -u+x -print |
  sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[[ $built == "app/duduziv app/duduziv-cli " ]] || fail "the build made $built"
[[ ! -e $build/tests && ! -e $build/bench ]] || fail "the build has a tests or bench folder"
tests=$(ctest --test-dir "$build" -N 2>/dev/null | sed -n 's/^Total Tests: //p')
[[ ${tests:-0} == 0 ]] || fail "the build holds $tests tests"
steps=$(grep -cE '^\[[0-9]+/[0-9]+\]' "$scratch/build.log" || true)
echo "the build took $steps steps"

install_into "$build" "$scratch/root" /usr --strip
if ! diff -u <(expected_tree) <(tree_of "$scratch/root/usr") >"$scratch/tree.diff"; then
  fail "the installed tree differs from the expected one (- expected, + installed):"
  cat "$scratch/tree.diff" >&2
fi
"$scratch/root/usr/bin/duduziv-cli" --version >/dev/null || fail "the installed duduziv-cli does not run"
finish
