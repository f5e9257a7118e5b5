#!/usr/bin/env bash
# Runs every fuzz target of a build tree over its kept corpus for a total time budget (seconds),
# shared between the targets. New inputs go to a scratch folder, so the kept corpus only changes by hand.
# Each target fuzzes on one core: as many run side by side as there are cores (FUZZ_JOBS to say
# otherwise), each for its own share of the budget, so more cores finish sooner without fuzzing less.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build-asan}
total=${2:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
shopt -s nullglob
targets=("$tree"/fuzz/fuzz_*)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $tree"; exit 0; }
each=$(( total / ${#targets[@]} ))
[ "$each" -ge 5 ] || each=5
[ "$jobs" -ge 1 ] || jobs=1

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

fuzz_one() {
  local t=$1 name=$2
  local corpus=fuzz/corpus/$name scratch status=0
  mkdir -p "$corpus"
  scratch=$(mktemp -d)
  "$t" -max_total_time="$each" -print_final_stats=1 "$scratch" "$corpus" >"$logs/$name.log" 2>&1 || status=$?
  rm -rf "$scratch"
  echo "$status" >"$logs/$name.status"
}

names=()
for t in "${targets[@]}"; do
  name=$(basename "$t"); name=${name#fuzz_}
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$t" "$name" &
done
wait

# Reported in the targets' order; a target that failed shows its whole log (the crash and the input).
failed=0
for name in "${names[@]}"; do
  status=$(cat "$logs/$name.status")
  echo "fuzzing $name for ${each}s"
  if [ "$status" -eq 0 ]; then
    tail -n 12 "$logs/$name.log"
  else
    cat "$logs/$name.log"
    echo "fuzz_$name failed with status $status"
    failed=1
  fi
done
exit "$failed"
