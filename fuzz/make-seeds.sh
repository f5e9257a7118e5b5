#!/usr/bin/env bash
# Seeds the corpora of the fuzz targets that read world data and saved games from real content, and
# keeps them small:
#   fuzz/make-seeds.sh BUILD FUZZBUILD
# BUILD is a plain build (its databases, vantrel_fuzzseeds and vantrel_replay), FUZZBUILD a sanitized
# fuzz build (-DVANTREL_FUZZ=ON). The seeds come from the builder's databases, the saved games of the
# played session (tests/session/first-steps.txt replayed) and the compiled scripts in the base world;
# libFuzzer's -merge=1 then adds to fuzz/corpus/<target>/ only the seeds that add coverage.
set -euo pipefail
build=$(cd "${1:?usage: make-seeds.sh BUILD FUZZBUILD}" && pwd)
fuzzbuild=$(cd "${2:?usage: make-seeds.sh BUILD FUZZBUILD}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The played session leaves its saved games (the slot it saves to and the automatic save) behind. It
# plays as recorded only with the seed its test gives the game (tests/session/PlayedSessionTest.cpp).
"$build/tools/vantrel_replay" --seed 20261211 --data "$build" --folder "$work/session" \
  "$root/tests/session/first-steps.txt" >"$work/session.state"
if ! diff <(sed -n '/^map:/,$p' "$work/session.state") <(sed -n '/^map:/,$p' "$root/tests/session/first-steps.state") \
  >/dev/null; then
  echo "make-seeds.sh: the played session no longer ends as recorded (re-record it): its saves may be few" >&2
fi
# The pictures' database too, which a program folder needs for a new game to open.
"$build/tools/vantrel_fuzzseeds" --out "$work/seeds" --saves "$work/session" \
  "$build/VantrelBase.pdb" "$build/VantrelEmber.pdb" "$build/VantrelRes.pdb"

for target in world_loader rule_records saved_game script_engine map_objects new_game game_load program_folder; do
  [ -d "$work/seeds/$target" ] || continue
  mkdir -p "$root/fuzz/corpus/$target"
  before=$(ls "$root/fuzz/corpus/$target" | wc -l)
  "$fuzzbuild/fuzz/fuzz_$target" -merge=1 -rss_limit_mb=4096 -max_len=1048576 \
    "$root/fuzz/corpus/$target" "$work/seeds/$target" >/dev/null 2>&1
  echo "$target: $before -> $(ls "$root/fuzz/corpus/$target" | wc -l) files," \
    "$(du -sk "$root/fuzz/corpus/$target" | cut -f1) KB"
done
