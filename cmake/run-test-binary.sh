#!/usr/bin/env bash
# Runs a test binary on CTest's behalf. CMake lists each binary's tests at
# build time, and one sporadic start-up failure there (the sanitizer runtimes
# can fail to map their shadow memory under wide address randomisation) would
# fail the whole build, so listing is tried up to three times. Test runs go
# straight through: CTest already runs a failed test once more.
set -u
listing=0
for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then listing=1; fi
done
if [ $listing -eq 0 ]; then exec "$@"; fi
rc=0
for attempt in 1 2 3; do
  if out=$("$@"); then
    printf '%s\n' "$out"
    exit 0
  else
    rc=$?
  fi
  echo "listing the tests of $1 failed (exit $rc), attempt $attempt of 3" >&2
done
exit $rc
