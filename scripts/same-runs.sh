#!/usr/bin/env bash
# Plays a fixed set of seeded headless runs (a new game, home's rewards, a late battle, the ship
# model, the upgrades panel, the settings) and keeps what each left behind: the store, the
# reports, the log and a screenshot. Two builds that behave the same leave the same files, so
# a refactor is checked with
#   scripts/same-runs.sh build/app/kestrel-drift /tmp/before   (on the old code)
#   scripts/same-runs.sh build/app/kestrel-drift /tmp/after    (on the new code)
#   diff -r /tmp/before /tmp/after
# Wall-clock times in the store (daily claims) and the store's checksum are blanked, since
# they change with the time of the run.
set -euo pipefail
bin=$(realpath "$1") out=$2
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

store() {  # store DIR KEY=INT ...: a store holding these ints
    python3 - "$@" <<'PY'
import json, sys
values = {}
for pair in sys.argv[2:]:
    key, value = pair.rsplit("=", 1)
    values[key] = {"int": int(value)}
h = 0xcbf29ce484222325
for c in json.dumps(values, separators=(",", ":")).encode():
    h = ((h ^ c) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
json.dump({"checksum": f"{h:016x}", "values": values}, open(f"{sys.argv[1]}/prefs.json", "w"), indent=2)
PY
}

run() {  # run NAME SECONDS SHOT_AT SCRIPT [ARGS...]
    local name=$1 seconds=$2 at=$3 script=$4
    shift 4
    local dir=$work/$name
    mkdir -p "$dir"
    printf '%b' "$script" >"$dir/input.txt"
    local code=0
    "$bin" --headless --seconds "$seconds" --seed 5 --data-dir "$dir" --input "$dir/input.txt" \
        --screenshot "$out/$name.png" --screenshot-at "$at" "$@" 2>&1 | sed "s#$work#<work>#g" >"$out/$name.log" ||
        code=$?
    echo "exit $code" >>"$out/$name.log"
    for f in prefs.json reports.jsonl; do
        [ -f "$dir/$f" ] || continue
        sed -E -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+[+-][0-9]{2}:[0-9]{2}/<time>/g' \
            -e 's#[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} [AP]M#<time>#g' \
            -e 's/"checksum": *"[0-9a-f]+"/"checksum": "<sum>"/' "$dir/$f" >"$out/$name.$f"
    done
}

taps() {  # taps FROM TO: a tap a quarter second on the first booster, next and retry
    local names=(RetryButton BoosterButton1 NextButton BoosterButton1) s=""
    for ((i = $1 * 4 + 1; i < $2 * 4; i++)); do s+="at $((i / 4)).$(((i % 4) * 25))s click \"${names[i % 4]}\"\n"; done
    printf '%s' "$s"
}

run new-game 150 30 'at 4s click "PlayButton"\n'"$(taps 5 150)"
mkdir -p "$work/wheel" && store "$work/wheel" "Key-Level-01-KESTREL DRIFT=5"
run wheel 14 4 'at 1s click "WheelButton"\nat 2s click "SpinButton"\nat 11s click "ClaimButton"\n' --scene Home
run daily 5 3 'at 1s click "DailyRewardsButton"\nat 2s click "Day1"\n' --scene Home
run challenges 5 3 'at 1s click "ChallengeRewardsButton"\nat 2s click "Reward1"\nat 2.5s click "Reward2"\n' --scene Home
mkdir -p "$work/ship-model" && store "$work/ship-model" "Key-Gems-03-KESTREL DRIFT=600"
run ship-model 13 10 'at 4s click "ShipModelButton"\nat 8s click "UpgradeButton"\nat 12s click "HomeButton"\n'
mkdir -p "$work/upgrades" && store "$work/upgrades" "Key-Coins-02-KESTREL DRIFT=5000"
run upgrades 9 6.5 'at 5s click "UpgradesButton"\nat 6s click "Button_DAMAGE"\n' --scene "Main Gameplay"
run settings 23 19.7 'at 4s click "PlayButton"\nat 15s click "HomeButton"\nat 18s click "SettingsButton"\nat 19.5s click "VibrationSwitch"\nat 20s click "MusicSlider"\nat 20.5s click "SettingsButton"\nat 21.5s click "PlayButton"\n'
for day in 10 45; do
    mkdir -p "$work/day$day" && store "$work/day$day" "Key-Level-01-KESTREL DRIFT=$((day - 1))"
    run "day$day" 300 40 "$(taps 0 300)" --scene "Main Gameplay"
done
ls "$out" | wc -l
