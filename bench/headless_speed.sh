#!/bin/bash
# Simulated time over wall time of headless runs, per scene: 6,000 frames (100 s of game at
# 60 frames a second), several runs each, min/median/max. Goal: at least 200x real time.
#   bench/headless_speed.sh [path/to/brawler] [runs]
set -euo pipefail
bin=${1:-build/release/app/brawler}
runs=${2:-5}
frames=6000
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for scene in Boot Race CoinDrop SettingTool; do
  speeds=()
  for ((i = 0; i < runs; i++)); do
    rm -rf "$data"/*
    start=$(date +%s.%N)
    "$bin" --headless --data-dir "$data" --scene "$scene" --frames "$frames" >/dev/null 2>&1
    end=$(date +%s.%N)
    speeds+=("$(echo "$frames / 60 / ($end - $start)" | bc -l)")
  done
  printf '%s\n' "${speeds[@]}" | sort -g | awk -v s="$scene" '{v[NR]=$1} END {printf "%-12s min %7.1fx  median %7.1fx  max %7.1fx\n", s, v[1], v[int((NR+1)/2)], v[NR]}'
done
