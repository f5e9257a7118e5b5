#!/usr/bin/env bash
# Measures what the real game costs while the player does nothing: the game binary in its own Xvfb
# server, silent audio (SDL's dummy driver), the window focused (the game ticks only with the focus),
# pinned to one core; the CPU time of the process (user + system, all its threads) over a sample of
# SECONDS, as a percentage of one core: from /proc/PID/stat (utime + stime, which the kernel counts
# in clock ticks by sampling) and from the scheduler's run time of every thread (/proc/PID/task/*/schedstat,
# exact). Three places by default: the main menu, standing in the inn, and standing
# on the open street south of it with the sky in view. A fourth, "prompt", is that street with the
# rest button's prompt left open over the view. The inn and the street are reached by replaying
# the recorded first steps of a new game (tests/session/first-steps.txt) with tools/replay, whose
# automatic save on closing the window the game then continues.
#
# Two more places measure the game while it moves: "turn" holds the turn-right key (E, the game's
# first-run key) down on that street, and "walk" the forward key (W), walking south through the town
# (the street lasts about five seconds of walking: its sample is cut to 4 s). For these the line also
# gives the main thread's run time per presented frame: the frames handed to the window are counted
# by a small library preloaded into the game (compiled here with cc) that counts its presents.
#
#   scripts/idle-cpu.sh [--tree build] [--core 7] [--seconds 20] [--samples 5] [--places "menu inn street"]
#                       [--threads] [--shots DIR] [--perf DIR]
#
# Prints one line per sample and the median per place. --threads adds the run time of each thread of
# the process; --shots writes a screenshot of each place (PNG, needs ImageMagick's import) to DIR;
# --perf records the first sample of each place with `perf record -g` into DIR/<place>.data.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=build
core=7
seconds=20
samples=5
places="menu inn street"
threads=0
shots=""
perfdir=""
while [ $# -gt 0 ]; do
    case "$1" in
    --tree) tree=$2; shift 2 ;;
    --core) core=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --samples) samples=$2; shift 2 ;;
    --places) places=$2; shift 2 ;;
    --threads) threads=1; shift ;;
    --shots) shots=$2; shift 2 ;;
    --perf) perfdir=$2; shift 2 ;;
    *) echo "usage: $0 [--tree DIR] [--core N] [--seconds S] [--samples N] [--places LIST] [--threads] [--shots DIR] [--perf DIR]" >&2; exit 2 ;;
    esac
done
for tool in Xvfb xdotool cc; do
    command -v $tool >/dev/null || { echo "$0: $tool is needed (apt-get install xvfb xdotool)" >&2; exit 1; }
done
game=$(realpath "$tree/vantrel")
replay=$(realpath "$tree/tools/vantrel_replay")
data=$(dirname "$game")
[ -x "$game" ] && [ -x "$replay" ] || { echo "$0: build vantrel and vantrel_replay in $tree first" >&2; exit 1; }

work=$(mktemp -d /tmp/vantrel-idle.XXXXXX)
xvfb=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The first steps: into the town, a purchase, the inn's door and two steps into the inn, where the
# recording goes on to save through the menu. Cut before that, the run closes the window there (the
# inn) or first turns about and walks three steps south into the open street.
session=tests/session/first-steps.txt
cut=$(grep -n "key-down 27" "$session" | awk -F: 'NR > 1 && $1 > 150 {print $1; exit}')
head -n $((cut - 1)) "$session" >"$work/inn.txt"
last=$(tail -n 1 "$work/inn.txt" | awk '{print $1}')
cp "$work/inn.txt" "$work/street.txt"
t=$last
for key in 39 39 38 38 38; do
    t=$((t + 400))
    printf '%s key-down %s\n%s key-up %s\n' $t $key $((t + 20)) $key >>"$work/street.txt"
done
echo "$((last + 400)) close" >>"$work/inn.txt"
echo "$((t + 400)) close" >>"$work/street.txt"
for place in inn street; do
    mkdir -p "$work/$place.run"
    "$replay" --data "$data" --folder "$work/$place.run" --seed 20261211 "$work/$place.txt" >"$work/$place.state" 2>&1
    cp "$work/$place.run/VantrelSave0.pdb" "$work/$place.save"
    [ -s "$work/$place.save" ] || { echo "$0: the replay to the $place wrote no saved game" >&2; exit 1; }
done
# The prompt: the street, with the rest button's prompt (or the message refusing the rest) left open.
# Turning and walking start on the street too.
for place in prompt turn walk; do cp "$work/street.save" "$work/$place.save"; done

# Counts the frames the game hands to the window: every present ends in one RENDER composite where
# the X server keeps the frame, else in one of SDL's two surface updates. The count lives in a file the script reads, so that counting costs the game no system call.
cat >"$work/presents.c" <<'SHIM'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>
static volatile unsigned long* counter;
static void Count(void) {
    if (!counter) {
        const char* path = getenv("VANTREL_PRESENT_COUNT");
        int fd = path ? open(path, O_RDWR) : -1;
        if (fd < 0) return;
        void* map = mmap(0, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (map == MAP_FAILED) return;
        counter = map;
    }
    ++*counter;
}
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static int (*next)(void*, const void*, int);
    if (!next) next = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    Count();
    return next(window, rects, count);
}
int SDL_UpdateWindowSurface(void* window) {
    static int (*next)(void*);
    if (!next) next = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    Count();
    return next(window);
}
void XRenderComposite(void* display, int op, unsigned long from, unsigned long mask, unsigned long to,
                      int fromX, int fromY, int maskX, int maskY, int toX, int toY, unsigned width,
                      unsigned height) {
    static void (*next)(void*, int, unsigned long, unsigned long, unsigned long, int, int, int, int, int, int,
                        unsigned, unsigned);
    if (!next)
        next = (void (*)(void*, int, unsigned long, unsigned long, unsigned long, int, int, int, int, int, int,
                         unsigned, unsigned))dlsym(RTLD_NEXT, "XRenderComposite");
    Count();
    next(display, op, from, mask, to, fromX, fromY, maskX, maskY, toX, toY, width, height);
}
SHIM
cc -O2 -shared -fPIC -o "$work/presents.so" "$work/presents.c" -ldl
presents_of() { od -An -tu8 -N8 "$work/presents" | tr -d ' '; }

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy

ticks_of() {  # utime + stime of a process or thread, in clock ticks
    awk '{sub(/^.*\) /, ""); print $12 + $13}' "$1"
}
run_ns() {  # the nanoseconds every thread of the process ran (the scheduler's own count, not sampled)
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{t += $1} END {printf "%.0f", t}'
}
hz=$(getconf CLK_TCK)
median() {
    printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

for place in $places; do
    results=()
    runs=()
    frames=()
    held=""
    span=$seconds
    case "$place" in
    turn) held=e ;;
    walk) held=w; span=$((seconds < 4 ? seconds : 4)) ;;
    esac
    for ((s = 1; s <= samples; s++)); do
        # A fresh home each time: the game saves automatically when it is closed.
        home="$work/home"
        rm -rf "$home"
        mkdir -p "$home/data/vantrel" "$home/config"
        [ "$place" = menu ] || cp "$work/$place.save" "$home/data/vantrel/VantrelSave0.pdb"
        head -c 4096 /dev/zero >"$work/presents"
        VANTREL_PRESENT_COUNT=$work/presents LD_PRELOAD=$work/presents.so \
            XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config taskset -c "$core" "$game" \
            >"$work/game.log" 2>&1 &
        pid=$!
        win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
        xdotool windowfocus --sync "$win"
        sleep 1
        xdotool key --window "$win" Escape  # the title
        sleep 1
        if [ "$place" != menu ]; then
            xdotool key --window "$win" Return  # "Do you want to load the auto-saved game?" Yes
            sleep 3
        fi
        sleep 2  # let whatever the arrival started settle
        if [ "$place" = prompt ]; then
            # The HUD's rest button (the moon, right of the potion): its prompt, or the message that
            # refuses the rest, then stands open over the view.
            xdotool mousemove --window "$win" 764 366 click 1
            sleep 2
        fi
        if [ -n "$shots" ] && [ "$s" = 1 ]; then
            mkdir -p "$shots"
            import -window "$win" "$shots/$place.png"
        fi
        if [ -n "$held" ]; then
            xdotool keydown "$held"
            sleep 1  # the key's first commands taken, the view moving
        fi
        declare -A before=()
        for task in /proc/$pid/task/*; do before[$(basename "$task")]=$(awk '{print $1}' "$task/schedstat"); done
        start=$(ticks_of /proc/$pid/stat)
        start_ns=$(run_ns "$pid")
        start_frames=$(presents_of)
        if [ -n "$perfdir" ] && [ "$s" = 1 ]; then
            mkdir -p "$perfdir"
            perf record -q -g -p "$pid" -o "$perfdir/$place.data" -- sleep "$span" >/dev/null 2>&1
        else
            sleep "$span"
        fi
        end=$(ticks_of /proc/$pid/stat)
        end_ns=$(run_ns "$pid")
        end_frames=$(presents_of)
        main_ns=$(($(awk '{print $1}' "/proc/$pid/task/$pid/schedstat") - ${before[$pid]}))
        [ -z "$held" ] || xdotool keyup "$held"
        pct=$(awk -v a="$start" -v b="$end" -v hz="$hz" -v s="$span" 'BEGIN {printf "%.2f", (b - a) * 100 / hz / s}')
        run=$(awk -v a="$start_ns" -v b="$end_ns" -v s="$span" 'BEGIN {printf "%.2f", (b - a) / 1e7 / s}')
        results+=("$pct")
        runs+=("$run")
        line="$place sample $s: $pct% of a core (utime+stime), $run% (run time)"
        if [ -n "$held" ]; then
            count=$((end_frames - start_frames))
            per=$(awk -v n="$main_ns" -v c="$count" 'BEGIN {printf "%.3f", c ? n / c / 1e6 : 0}')
            frames+=("$per")
            line+=", $count frames presented, main thread $per ms per presented frame"
        fi
        if [ "$threads" = 1 ]; then
            for task in /proc/$pid/task/*; do
                id=$(basename "$task")
                name=$(cat "$task/comm")
                now=$(awk '{print $1}' "$task/schedstat")
                line+=$(awk -v a="${before[$id]:-0}" -v b="$now" -v s="$span" -v n="$name" \
                    'BEGIN {printf "  %s %.2f%%", n, (b - a) / 1e7 / s}')
            done
        fi
        echo "$line"
        unset before
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        pid=""
    done
    per_frame=""
    [ ${#frames[@]} -eq 0 ] || per_frame=", $(median "${frames[@]}") ms of the main thread per presented frame"
    echo "$place median: $(median "${results[@]}")% of a core by utime+stime, $(median "${runs[@]}")% by run time" \
        "($samples samples of ${span}s)$per_frame"
done
