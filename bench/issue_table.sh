#!/usr/bin/env bash
# Measures two builds side by side, run for run (A B A B ...), so a machine that speeds up or
# slows down during the sitting moves both alike, and prints one table of what a player gets:
#   bench/issue_table.sh OLD_BUILD NEW_BUILD [OUT_DIR]
# A build folder holds app/kestrel-drift and bench/kd_bench. Rows:
#   - headless day 0/10/25/45 on the waves of bench/fixtures/dense-waves (day 45 also on the
#     shipped waves): times real time of 600 s chained play on one core;
#   - a window (540 x 960 under Xvfb, two cores) at days 45 and 50, upgraded ship, a booster
#     tapped every 0.5 s: fps median and worst second, missed 60 Hz slots a minute, CPU per frame
#     (also as a share of an 8.85 ms yardstick), peak
#     memory (medians of the runs; the worst second is the worst of all runs);
#   - a window's start-up (the loading screen's first frame, from the program's start);
#   - store files a window writes in STORE_SECONDS of play, scaled to 600 s;
#   - heap allocations per battle frame (kd_bench's counter).
# Environment: PAIRS (3), HEADLESS_SECONDS (600), WINDOW_SECONDS (30; the first 8 s are the
# wave's build-up and not counted), STARTS (7), STORE_SECONDS (60), HEADLESS_CPU (2),
# WINDOW_CPUS (0,1). The defaults take about 20 minutes (21 on a machine busy with builds).
# Each run's raw output stays in OUT_DIR (default: a new folder under /tmp).
set -euo pipefail
old=$(realpath "$1") new=$(realpath "$2")
out=${3:-$(mktemp -d /tmp/issue-table.XXXXXX)}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
pairs=${PAIRS:-3} headless_seconds=${HEADLESS_SECONDS:-600} window_seconds=${WINDOW_SECONDS:-30}
starts=${STARTS:-7} store_seconds=${STORE_SECONDS:-60}
headless_cpu=${HEADLESS_CPU:-2} window_cpus=${WINDOW_CPUS:-0,1}
for b in "$old" "$new"; do
    for f in app/kestrel-drift bench/kd_bench; do
        [ -x "$b/$f" ] || { echo "issue_table: $b/$f is missing" >&2; exit 2; }
    done
done
for tool in xvfb-run taskset strace /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "issue_table: $tool is not installed" >&2; exit 2; }
done
fixture=$here/fixtures/dense-waves
results=$out/results.txt
: >"$results"
note() { printf '%s\n' "$*" >>"$results"; }
echo "issue_table: raw output in $out" >&2

# store DIR LEVEL [UPGRADE_LEVEL]: a store whose last won day is LEVEL and every ship upgrade at
# UPGRADE_LEVEL.
store() {
    python3 - "$@" <<'PY'
import json, sys
folder, level = sys.argv[1], int(sys.argv[2])
values = {"Key-Level-01-KESTREL DRIFT": {"int": level}}
if len(sys.argv) > 3:
    for t in ["AimSpeed", "PdcCount", "DamageRate", "FireRate", "CriticalChance", "HealFactor"]:
        values["ShipUpgrade_" + t] = {"int": int(sys.argv[3])}
h = 0xcbf29ce484222325
for c in json.dumps(values, separators=(",", ":")).encode():
    h = ((h ^ c) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
json.dump({"checksum": f"{h:016x}", "values": values}, open(f"{folder}/prefs.json", "w"), indent=2)
PY
}

# ---------------------------------------------------------------- headless
headless() {  # headless TAG BIN DAY [ASSETS]: one chained run; notes its wall seconds
    local tag=$1 bin=$2 day=$3 assets=${4:-}
    local line
    line=$(taskset -c "$headless_cpu" "$here/headless_speed.sh" "$bin" "$day" "$headless_seconds" $assets) ||
        { echo "issue_table: $bin failed on headless day $day" >&2; return 0; }
    line=${line##*(}
    note "headless $tag day$day${assets:+-fixture} ${line%% s)*} $headless_seconds"
}
for day in 0 10 25 45; do
    for ((i = 0; i < pairs; i++)); do
        headless old "$old/app/kestrel-drift" "$day" "$fixture"
        headless new "$new/app/kestrel-drift" "$day" "$fixture"
    done
done
for ((i = 0; i < pairs; i++)); do
    headless old "$old/app/kestrel-drift" 45
    headless new "$new/app/kestrel-drift" 45
done
echo "issue_table: headless done" >&2

# ---------------------------------------------------------------- window
# window TAG BIN NAME SECONDS LEVEL [extra args]: a window run with its frame log and peak memory.
window() {
    local tag=$1 bin=$2 name=$3 seconds=$4 level=$5
    shift 5
    local dir=$out/$tag-$name
    rm -rf "$dir" && mkdir -p "$dir/data"
    store "$dir/data" "$level" 20
    : >"$dir/taps.txt"
    for ((t = 1; t < seconds * 2; t++)); do
        echo "at $((t / 2)).$(((t % 2) * 5))s click \"BoosterButton1\"" >>"$dir/taps.txt"
    done
    KD_FRAME_LOG=$dir/frames.txt xvfb-run -a -s "-screen 0 1280x1024x24" \
        taskset -c "$window_cpus" /usr/bin/time -v -o "$dir/time.txt" \
        "$bin" --seconds "$seconds" --data-dir "$dir/data" --input "$dir/taps.txt" --seed 7 "$@" \
        >"$dir/out.txt" 2>&1 || true
}
for day in 45 50; do
    for ((i = 0; i < pairs; i++)); do
        for tag in old new; do
            [ $tag = old ] && b=$old || b=$new
            window "$tag" "$b/app/kestrel-drift" "day$day-$i" "$window_seconds" $((day - 1)) --scene "Main Gameplay"
            note "window $tag day$day $out/$tag-day$day-$i"
        done
    done
done
echo "issue_table: window done" >&2

for ((i = 0; i < starts; i++)); do
    for tag in old new; do
        [ $tag = old ] && b=$old || b=$new
        window "$tag" "$b/app/kestrel-drift" "start-$i" 1 0
        note "start $tag $out/$tag-start-$i"
    done
done

# Store files: renames onto prefs.json in STORE_SECONDS of real-time play on day 45.
for tag in old new; do
    [ $tag = old ] && b=$old || b=$new
    dir=$out/$tag-store
    rm -rf "$dir" && mkdir -p "$dir/data"
    store "$dir/data" 44 20
    : >"$dir/taps.txt"
    for ((t = 1; t < store_seconds * 2; t++)); do echo "at $((t / 2)).$(((t % 2) * 5))s click \"BoosterButton1\"" >>"$dir/taps.txt"; done
    xvfb-run -a -s "-screen 0 1280x1024x24" strace -f -qq -e trace=rename,renameat,renameat2 -o "$dir/strace.txt" \
        "$b/app/kestrel-drift" --seconds "$store_seconds" --data-dir "$dir/data" --input "$dir/taps.txt" --seed 7 \
        --scene "Main Gameplay" >"$dir/out.txt" 2>&1 || true
    note "store $tag $store_seconds $(grep -cE '"[^"]*/prefs\.json"(, [^"]*)?\) += 0' "$dir/strace.txt" || true)"
done
echo "issue_table: start-up and store done" >&2

for tag in old new; do
    [ $tag = old ] && b=$old || b=$new
    "$b/bench/kd_bench" --benchmark_filter='^(Mixed|Booster)BattleFrame' --benchmark_format=json \
        >"$out/$tag-allocs.json" 2>"$out/$tag-allocs.err" || true
    note "allocs $tag $out/$tag-allocs.json"
done

python3 - "$results" <<'PY'
import json, statistics as st, sys
from collections import defaultdict

YARDSTICK_MS = 8.85
rows = [l.split() for l in open(sys.argv[1])]
med = st.median

def ratio(values):  # the median of new / old, pair by pair in run order; "" where old is 0
    r = [n / o for o, n in zip(values["old"], values["new"]) if o]
    return f"{med(r):.2f}" if r else ""

print("| | before | after | after / before (paired median) |")
print("|---|---|---|---|")
head = defaultdict(lambda: {"old": [], "new": []})
for r in rows:
    if r[0] == "headless":
        head[r[2]][r[1]].append(float(r[4]) / float(r[3]))
for key, v in head.items():
    if not v["old"] or not v["new"]:
        print(f"| headless {key}: a build failed (see the log) | | | |")
        continue
    day = key.replace("-fixture", "").replace("day", "day ")
    label = f"headless {day}, {'fixture waves' if 'fixture' in key else 'shipped waves'}"
    print(f"| {label}: × real time | {med(v['old']):.0f}× | {med(v['new']):.0f}× | {ratio(v)} |")

def frames(folder, skip):  # [] when the run left no log (it could not start)
    out = []
    try:
        lines = open(f"{folder}/frames.txt").readlines()
    except OSError:
        return out
    for line in lines:
        f, wall, cpu = map(int, line.split())
        out.append((wall / 1e6, cpu / 1e6))
    return [x for x in out if x[0] >= skip] if skip else out

def peak_mib(folder):
    try:
        for line in open(f"{folder}/time.txt"):
            if "Maximum resident" in line:
                return int(line.split()[-1]) / 1024
    except OSError:
        pass
    return float("nan")

def window_figures(folder):
    fr = frames(folder, 8.0)
    if len(fr) < 2:
        return None
    per_second = defaultdict(int)
    for wall, _ in fr[1:]:
        per_second[int(wall)] += 1
    full = [per_second[s] for s in sorted(per_second)[:-1]] or list(per_second.values())
    slot = 1 / 60
    missed = sum(max(0, round((b[0] - a[0]) / slot) - 1) for a, b in zip(fr, fr[1:]))
    span = fr[-1][0] - fr[0][0]
    cpu_ms = (fr[-1][1] - fr[0][1]) / (len(fr) - 1) * 1000
    return med(full), min(full), missed / span * 60, cpu_ms, peak_mib(folder)

for day in ("day45", "day50"):
    figs = {"old": [], "new": []}
    for r in rows:
        if r[0] == "window" and r[2] == day:
            f = window_figures(r[3])
            if f:
                figs[r[1]].append(f)
    if not figs["old"] or not figs["new"]:
        print(f"| window {day}: no frame logs | | | |")
        continue
    names = ["fps, median second", "fps, worst second", "missed 60 Hz slots a minute", "CPU per frame, ms",
             "peak memory, MiB"]
    for i, name in enumerate(names):
        o = [f[i] for f in figs["old"]]
        n = [f[i] for f in figs["new"]]
        if i == 1:  # the worst second of all runs
            ov, nv = min(o), min(n)
        else:
            ov, nv = med(o), med(n)
        extra = f" ({ov / YARDSTICK_MS:.2f} → {nv / YARDSTICK_MS:.2f} × {YARDSTICK_MS} ms)" if i == 3 else ""
        print(f"| window {day.replace('day', 'day ')}: {name} | {ov:.1f} | {nv:.1f}{extra} | "
              f"{ratio({'old': o, 'new': n})} |")

starts = {"old": [], "new": []}
for r in rows:
    if r[0] == "start":
        fr = frames(r[2], 0)
        if fr:
            starts[r[1]].append(fr[0][0] * 1000)
if starts["old"] and starts["new"]:
    print(f"| window start-up to the first frame, ms | {med(starts['old']):.0f} | {med(starts['new']):.0f} | "
          f"{ratio(starts)} |")
store = {r[1]: round(int(r[3]) * 600 / float(r[2])) for r in rows if r[0] == "store"}
print(f"| store files per 600 s of play (from {rows and next((r[2] for r in rows if r[0] == 'store'), '?')} s) | "
      f"{store.get('old', 'n/a')} | {store.get('new', 'n/a')} | |")
for bench in ("MixedBattleFrame", "BoosterBattleFrame"):
    got = {}
    for r in rows:
        if r[0] == "allocs":
            try:
                for b in json.load(open(r[2]))["benchmarks"]:
                    if b["name"].split("/")[0] == bench:
                        got[r[1]] = b.get("allocs_per_frame")
            except (OSError, ValueError, KeyError):
                pass
    fmt = lambda v: "n/a" if v is None else f"{v:.2f}"
    print(f"| allocations per frame, {bench} | {fmt(got.get('old'))} | {fmt(got.get('new'))} | |")
PY
