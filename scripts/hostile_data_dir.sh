#!/usr/bin/env bash
# Starts the game headless over data folders a hostile user has filled, one kind of hostile
# thing at a time in place of every file the game reads, and prints one row per run: the exit
# status (124: killed after the time limit, i.e. hung), the seconds taken, the game's log lines
# and what is left in the folder. Also: stale temporary files, and --data-dir naming a file.
#
#   scripts/hostile_data_dir.sh [path/to/brawler] [frames]
# (An older build reads a link to /dev/zero until memory runs out: run it under `ulimit -v`.)
set -u
game=$(realpath "${1:-build/dev/app/brawler}")
frames=${2:-300}
limit=20
work=$(mktemp -d /tmp/brawler-hostile-XXXXXX)
trap 'rm -rf "$work"' EXIT
files=(prefs.json settings.json registry.json device_id savedgames/mysave Resources/Stage.csv)

make_hostile() {  # kind path
  case $1 in
    pipe) mkfifo "$2" ;;
    devzero) ln -s /dev/zero "$2" ;;
    devnull) ln -s /dev/null "$2" ;;
    folder) mkdir "$2" ;;
    huge) printf '{' >"$2" && truncate -s 64M "$2" ;;
    garbage) printf '\x00\xffnot json{' >"$2" ;;
  esac
}

run() {  # label dir [args...]
  local label=$1 dir=$2
  shift 2
  local start end rc
  start=$(date +%s.%N)
  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout $limit "$game" --headless --frames "$frames" "$@" \
    >"$work/out" 2>&1 </dev/null)
  rc=$?
  end=$(date +%s.%N)
  printf '| %s | %s | %.1f s |\n' "$label" "$rc" "$(echo "$end - $start" | bc)"
  grep -v -e 'offscreen renderer' -e 'Advertisements:' -e 'HandleRewardedAdLoaded' "$work/out" | sed 's/^/    log: /'
  [ -n "$dir" ] && (cd "$dir" && find . -mindepth 1 -printf '    left: %p (%y)\n' | sort)
}

echo "| data folder | exit | time |"
echo "|---|---|---|"
for kind in pipe devzero devnull folder huge garbage; do
  d="$work/$kind"
  mkdir -p "$d/savedgames" "$d/Resources"
  for f in "${files[@]}"; do make_hostile $kind "$d/$f"; done
  run "every file: $kind" "$d" --data-dir "$d"
done

# Temporary files a kill left behind (of a process that is gone), next to the real files.
d="$work/stale"
mkdir -p "$d/Resources"
(exit 0) & dead=$!
wait $dead
for f in prefs.json.tmp-$dead-0 prefs.json.tmp-$dead-1 Resources/Stage.csv.tmp-$dead-0; do
  head -c 200000 /dev/urandom >"$d/$f"
done
run "3 stale temporary files (pid $dead gone)" "$d" --data-dir "$d"

printf 'x' >"$work/a-file"
run "--data-dir naming a regular file" "" --data-dir "$work/a-file"
(cd "$work" && ls -d brawler-data 2>/dev/null | sed 's/^/    left: .\//')
