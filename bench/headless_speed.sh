#!/usr/bin/env bash
# Plays SECONDS of battle headless from DAY (a store whose last won day is DAY - 1), as a player
# who taps nothing but the first booster of each popup, the next day after a win and another
# try after a loss, and prints how many times faster than real time it ran.
#   bench/headless_speed.sh BINARY DAY SECONDS [ASSETS_DIR]
# ASSETS_DIR holds another waves.json (bench/fixtures/dense-waves keeps the waves the physics
# was tuned on). Seeded, so two builds play the same battle.
set -euo pipefail
bin=$1 day=$2 seconds=$3 assets=${4:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$dir" "$((day > 0 ? day - 1 : 0))" "$seconds" <<'PY'
import json, sys
folder, level, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
values = {"Key-Level-01-KESTREL DRIFT": {"int": level}}
h = 0xcbf29ce484222325
for c in json.dumps(values, separators=(",", ":")).encode():
    h = ((h ^ c) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
json.dump({"checksum": f"{h:016x}", "values": values}, open(f"{folder}/prefs.json", "w"), indent=2)
names = ["BoosterButton1", "NextButton", "BoosterButton1", "RetryButton"]
with open(f"{folder}/taps.txt", "w") as f:
    for i in range(1, int(seconds * 4)):
        f.write(f'at {i / 4:.2f}s click "{names[i % 4]}"\n')
PY
args=(--headless --seconds "$seconds" --scene "Main Gameplay" --data-dir "$dir" --input "$dir/taps.txt" --seed 7)
[ -n "$assets" ] && args+=(--assets "$assets")
start=$(date +%s.%N)
"$bin" "${args[@]}" >/dev/null 2>&1
end=$(date +%s.%N)
python3 -c "import sys; w = float(sys.argv[2]) - float(sys.argv[1]); print(f'{float(sys.argv[3]) / w:.0f}x real time ({w:.2f} s)')" "$start" "$end" "$seconds"
