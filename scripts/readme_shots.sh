#!/usr/bin/env bash
# Takes the README's screenshots again from the game itself: each one a headless, seeded run in
# a fresh data folder, its last frame written as PNG. The runs play the same every time, so the
# frame numbers below pick the moment each caption names (a change to the fight or to the
# scripted player can move it: look at every picture before committing it). The race, the coin
# drop (with coins to bet), the paused HUD and the level-up popup (the scripted player closes it
# at once) come from the tests instead: see the README.
#
#   scripts/readme_shots.sh [--game PATH] [--out DIR] [NAME...]
#     --game PATH   the game, default build/release/app/brawler (build/dev/... works too)
#     --out DIR     where the pictures go, default docs
#     NAME...       only these shots (e.g. arcade_boss fight_halvo); default all
# Not run by CI: it rewrites pictures, it checks nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/release/app/brawler out=docs names=()
while [ $# -gt 0 ]; do
  case $1 in
    --game) game=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "readme_shots: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
[ -x "$game" ] || { echo "readme_shots: no game at $game (build it first: ./run or cmake --build --preset release)" >&2; exit 2; }
mkdir -p "$out"
keys=scripts/readme_shots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# shot NAME FRAMES [game options...]
shot() {
  local name=$1 frames=$2; shift 2
  if [ ${#names[@]} -gt 0 ] && [[ " ${names[*]} " != *" $name "* ]]; then return 0; fi
  local data
  data=$(mktemp -d "$tmp/data.XXXXXX")
  if ! "$game" --headless --data-dir "$data" --frames "$frames" --screenshot "$out/$name.png" "$@" \
      >"$tmp/$name.log" 2>&1; then
    echo "readme_shots: $name failed:" >&2
    cat "$tmp/$name.log" >&2
    exit 1
  fi
  echo "$out/$name.png"
}

shot boot 100
shot loading 260
shot title 420 --scene Title
shot title_menu 320 --scene Title --replay $keys/menu.txt
shot title_select 420 --scene Title --skin 1 --replay $keys/select.txt

shot fight_brask 321 --scene Game --fighter 0 --seed 1 --replay $keys/jab.txt
shot fight_tolvek 374 --scene Game --fighter 1 --seed 1 --replay $keys/super.txt
shot fight_halvo 382 --scene Game --fighter 2 --seed 1 --replay $keys/super.txt

shot hud_play 310 --scene Game --fighter 0 --seed 1 --replay $keys/jab.txt
shot hud_levelup 1690 --scene Game --autoplay --seed 5
shot hud_survival 340 --scene Survival --fighter 0 --seed 1

shot arcade_stop 2240 --scene Game --autoplay --seed 5
shot arcade_props 2052 --scene Game --autoplay --seed 5
shot arcade_boss 7250 --scene Game --autoplay --seed 5
