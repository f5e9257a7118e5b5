#!/usr/bin/env bash
# Builds the game twice: plainly (the game, its tools and benchmarks, as a player's build makes them) and
# with AddressSanitizer and UndefinedBehaviorSanitizer under clang (also the fuzz targets), runs the whole
# suite in the sanitized tree under a virtual X server, so that the tests that open a real window have
# one, checks that both trees' content builders wrote the same databases, lets the monkey loose on the
# sanitized game and gives each fuzz target a short run.
# The suite is built and run in the sanitized tree only: the same tests, with every memory error and
# undefined behaviour they reach reported. The plain tree's suite is the ordinary build's ctest (README).
# First of all no include may climb a layer (every build checks it as well), and no test holds what
# gcc would warn of.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-layers.sh
# The tests are built by clang only: gcc's one warning of test code (an assertion as the unbraced body
# of an if) is looked for in the sources instead.
scripts/check-test-braces.sh
scripts/deps.sh

jobs=$(nproc)
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

# Both trees treat warnings as errors (VANTREL_WERROR; a player's build leaves it off), so that
# neither compiler's warnings come back.
# The plain tree (a folder of its own, so that a developer's build/ keeps its tests and full debug
# information) keeps line tables only, as the sanitized one does: a fifth less compile time, and a
# backtrace still names file and line.
cmake -S . -B build-plain "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DVANTREL_TESTS=OFF -DVANTREL_WERROR=ON
cmake --build build-plain -j "$jobs"

# The sanitized tree keeps line tables only (all that a sanitizer's report needs to name file and line)
# and leaves out the benchmarks, which the plain tree builds and nobody runs sanitized.
cmake -S . -B build-asan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON \
  -DVANTREL_BENCHMARKS=OFF -DVANTREL_WERROR=ON
cmake --build build-asan -j "$jobs"

export SDL_AUDIODRIVER=dummy
export VANTREL_REQUIRE_DISPLAY=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The suite pins the databases that the sanitized tree's builder (clang) wrote; the plain tree's (gcc)
# must write the very same bytes.
for db in build-asan/Vantrel*.pdb; do
  cmp "$db" "build-plain/$(basename "$db")"
done

# Twenty seconds of random input to the sanitized game: no crash, no sanitizer report.
build-asan/tools/vantrel_monkey --seed "${MONKEY_SEED:-1}" --seconds 20 --report 10

scripts/fuzz.sh build-asan "${FUZZ_SECONDS:-60}"
