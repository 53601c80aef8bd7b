# Sourced by scripts/test and scripts/test-in-batches.

source "$(dirname "${BASH_SOURCE[0]}")/machine.sh"

# Splits the arguments at -- into configure_args (CMake's configure step) and
# ctest_args (CTest's).
split_test_arguments() {
  configure_args=()
  ctest_args=()
  local seen_dashes=0 a
  for a in "$@"; do
    if [ "$a" = "--" ]; then seen_dashes=1; continue; fi
    if [ $seen_dashes -eq 1 ]; then ctest_args+=("$a"); else configure_args+=("$a"); fi
  done
}

# Runs CTest in the current folder with ctest_args after the given arguments.
# A test that fails is run once more, so one rare timing fault does not fail
# the whole run; it is still printed with its output, and one that fails twice
# fails the run.
run_ctest() {
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${TINTWELL_JOBS:-$(available_cpus)}" --timeout 600 \
    --repeat until-pass:2 "$@" "${ctest_args[@]}"
}
