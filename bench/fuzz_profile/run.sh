#!/usr/bin/env bash
# Builds the profile-reader fuzzer with clang and runs it for SECONDS (default 60).
#   bench/fuzz_profile/run.sh [SECONDS]
# Environment: FUZZ_JOBS  parallel fuzzing processes (default 1; at most 8)
#              FUZZ_BUILD build folder (default build/fuzz in the project)
# Prints the executions and crashes; exits non-zero when a crash was found.
set -euo pipefail
seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}

if ! command -v clang++ >/dev/null; then
  echo "fuzz_profile: clang++ is missing (Debian: clang libclang-rt-14-dev)" >&2
  exit 2
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_profile -j 8 >/dev/null
exe=$build/fuzz_profile

# The working corpus starts from the committed seeds, plus the large inputs that are
# generated here rather than committed: a 1 MiB line of one field, and a 1 MiB line
# of eight quoted fields followed by more text.
work=$build/run
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$here"/corpus/* "$work/corpus/"
{ printf '"'; head -c 1048576 /dev/zero | tr '\0' '7'; printf '"\r\n'; } > "$work/corpus/big_field_1MiB"
{ printf '"1","2","3","4","5","6","7","'; head -c 1048576 /dev/zero | tr '\0' '8'; printf '",'; } > "$work/corpus/big_last_field_1MiB"
head -c 1048576 /dev/zero | tr '\0' ',' > "$work/corpus/big_commas_1MiB"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Every seed once as it is, the 1 MiB ones in full.
"$exe" -runs=0 -artifact_prefix="$work/artifacts/" "$work"/corpus/* > "$work/seeds.log" 2>&1 || true

# Then fuzzing; inputs grow up to twice the line bound, so the bound itself is crossed.
common=(-max_total_time="$seconds" -max_len=131072 -timeout=10 -rss_limit_mb=2048
        -artifact_prefix="$work/artifacts/" -print_final_stats=1)
set +e
if [ "$jobs" -le 1 ]; then
  "$exe" "${common[@]}" "$work/corpus" > "$work/fuzz.log" 2>&1
else
  "$exe" "${common[@]}" -fork="$jobs" -ignore_crashes=1 "$work/corpus" > "$work/fuzz.log" 2>&1
fi
status=$?
set -e

if [ "$jobs" -le 1 ]; then
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log" | tail -n1)
else
  runs=$(grep -oE '^#[0-9]+' "$work/fuzz.log" | tail -n1 | tr -d '#')
fi
crashes=$(find "$work/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
if grep -q 'ERROR: \|contract broken' "$work/seeds.log"; then
  crashes=$((crashes + 1))
  echo "fuzz_profile: a seed input fails:" >&2
  grep -m5 'ERROR: \|contract broken' "$work/seeds.log" >&2
fi

echo "fuzz_profile: ${seconds} s, ${jobs} process(es): executions ${runs:-0}, crashes ${crashes}"
if [ "$crashes" -ne 0 ] || { [ "$status" -ne 0 ] && [ "$jobs" -le 1 ]; }; then
  echo "fuzz_profile: see $work/fuzz.log and $work/artifacts" >&2
  tail -n 40 "$work/fuzz.log" >&2
  exit 1
fi
