#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them for SECONDS in all (default 60): the
# profile reader two thirds of the time, then the draw-number parser and the draw
# import a sixth each.
#   tests/fuzz/run.sh [SECONDS]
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

# The project itself, configured for the fuzzer (the fuzz preset, in $build): only the fuzz
# targets are built.
# Quiet while it works; the whole output where configuring or building fails.
mkdir -p "$build"
(cd "$root" && cmake --preset fuzz -B "$build" >"$build/configure.log" 2>&1) || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_profile fuzz_profile_limits fuzz_drawtext fuzz_drawcsv -j 8 >"$build/build.log" 2>&1 ||
  { cat "$build/build.log"; exit 1; }
exe=$build/tests/fuzz/fuzz_profile

# The program's own numbers: the most characters a settings field takes, and the
# reader's line bound derived from it.
limits=$(timeout 10 "$build/tests/fuzz/fuzz_profile_limits")
limit=$(sed -n 's/^max_value_length //p' <<<"$limits")
bound=$(sed -n 's/^max_line_bytes //p' <<<"$limits")
[ -n "$limit" ] && [ -n "$bound" ] || { echo "fuzz_profile: no limits from fuzz_profile_limits" >&2; exit 2; }

# repeat COUNT TEXT: TEXT, COUNT times, on stdout.
repeat() { local i; for ((i = 0; i < $1; i++)); do printf '%s' "$2"; done; }

# Inputs of two sizes, fuzzed in two phases: short ones (up to 4 KiB, five sixths of
# the time), and ones up to a little past the reader's bound ($bound bytes), which run
# far slower. The long seeds are the longest lines the settings window can write (every
# field full, of digits or of three-byte characters, and full fields mixed with short
# ones), their eight values as a save gets them (split at U+001F), and lines one field
# past the bound. The 1 MiB inputs are generated here rather than committed and run once
# each, in full: a 1 MiB line of one field, a 1 MiB line of eight quoted fields with a
# huge last one, and 1 MiB of commas.
work=$build/run
rm -rf "$work"
mkdir -p "$work/short" "$work/long" "$work/big" "$work/artifacts"
cp "$here"/corpus/* "$work/short/"
cp "$here"/corpus/written_* "$work/long/"
digits=$(head -c "$limit" /dev/zero | tr '\0' '9')
wide=$(repeat "$limit" 'あ')
field_line() {  # field_line VALUE...: the line a save writes
  local first=1 v
  for v in "$@"; do
    [ $first -eq 1 ] || printf ','
    first=0
    printf '"%s"' "$v"
  done
  printf '\r\n'
}
field_line "$digits" "$digits" "$digits" "$digits" "$digits" "$digits" "$digits" "$digits" > "$work/long/longest_digits"
field_line "$wide" "$wide" "$wide" "$wide" "$wide" "$wide" "$wide" "$wide" > "$work/long/longest_wide"
field_line "$digits" "" "0930" "$wide" "7" "$digits" "" "$wide" > "$work/long/longest_mixed"
sep=$(printf '\x1f')
printf '%s' "$wide$sep$digits$sep$sep$wide$sep""242$sep$digits$sep$wide$sep$wide" > "$work/long/longest_values_split"
{ printf '"'; head -c $((bound + 4)) /dev/zero | tr '\0' '7'; printf '"\r\n'; } > "$work/long/over_bound_field"
{ printf '"1","2","3","4","5","6","7","'; head -c "$bound" /dev/zero | tr '\0' '8'; printf '"\r\n'; } > "$work/long/over_bound_last_field"
{ printf '"'; head -c 1048576 /dev/zero | tr '\0' '7'; printf '"\r\n'; } > "$work/big/big_field_1MiB"
{ printf '"1","2","3","4","5","6","7","'; head -c 1048576 /dev/zero | tr '\0' '8'; printf '",'; } > "$work/big/big_last_field_1MiB"
head -c 1048576 /dev/zero | tr '\0' ',' > "$work/big/big_commas_1MiB"
[ "$(stat -c %s "$work/long/longest_wide")" -eq "$bound" ] ||
  { echo "fuzz_profile: the longest line of three-byte characters is not $bound bytes" >&2; exit 2; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Every seed once as it is, the long and 1 MiB ones in full.
timeout 600 "$exe" -artifact_prefix="$work/artifacts/" "$work"/short/* "$work"/long/* "$work"/big/* > "$work/seeds.log" 2>&1 || true
crashes=0
if grep -q 'ERROR: \|contract broken' "$work/seeds.log"; then
  crashes=1
  echo "fuzz_profile: a seed input fails:" >&2
  grep -m5 'ERROR: \|contract broken' "$work/seeds.log" >&2
fi

runs=0
failed=0
# phase NAME SECONDS MAX_LEN
phase() {
  local name=$1 time=$2 max_len=$3 log=$work/$1.log n status
  local args=(-max_total_time="$time" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048
              -artifact_prefix="$work/artifacts/" -print_final_stats=1)
  set +e
  if [ "$jobs" -le 1 ]; then
    timeout $((time + 300)) "$exe" "${args[@]}" "$work/$name" > "$log" 2>&1
    status=$?
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  else
    timeout $((time + 300)) "$exe" "${args[@]}" -fork="$jobs" -ignore_crashes=1 "$work/$name" > "$log" 2>&1
    status=$?
    n=$(grep -oE '^#[0-9]+' "$log" | tail -n1 | tr -d '#')
  fi
  set -e
  runs=$((runs + ${n:-0}))
  if [ "$status" -ne 0 ] && [ "$jobs" -le 1 ]; then
    failed=1
    tail -n 40 "$log" >&2
  fi
}
history_seconds=$(( seconds / 6 > 0 ? seconds / 6 : 1 ))
profile_seconds=$(( seconds - 2 * history_seconds > 0 ? seconds - 2 * history_seconds : 1 ))
long_seconds=$(( profile_seconds / 6 > 0 ? profile_seconds / 6 : 1 ))
phase short $(( profile_seconds - long_seconds > 0 ? profile_seconds - long_seconds : 1 )) 4096
phase long "$long_seconds" $((bound + 64))

# The history's inputs: short texts and files, from the seeds of both kinds.
profile_exe=$exe
mkdir -p "$work/draws"
cp "$here"/corpus_draws/* "$work/draws/"
for target in fuzz_drawtext fuzz_drawcsv; do
  exe=$build/tests/fuzz/$target
  mkdir -p "$work/$target"
  cp "$work"/draws/* "$work/$target/"
  timeout 120 "$exe" -artifact_prefix="$work/artifacts/" "$work"/draws/* > "$work/$target-seeds.log" 2>&1 || true
  if grep -q 'ERROR: \|contract broken' "$work/$target-seeds.log"; then
    crashes=$((crashes + 1))
    echo "$target: a seed input fails:" >&2
    grep -m5 'ERROR: \|contract broken' "$work/$target-seeds.log" >&2
  fi
  phase "$target" "$history_seconds" 4096
done
exe=$profile_exe

crashes=$((crashes + $(find "$work/artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)))
echo "fuzz_profile, fuzz_drawtext, fuzz_drawcsv: ${seconds} s, ${jobs} process(es): executions ${runs}, crashes ${crashes}"
if [ "$crashes" -ne 0 ] || [ "$failed" -ne 0 ]; then
  echo "fuzz_profile: see $work/*.log and $work/artifacts" >&2
  exit 1
fi
