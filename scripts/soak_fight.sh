#!/usr/bin/env bash
# Soaks the fight for crashes and soft locks: the headless game with the scripted player
# (--autoplay) over seeds x fighters x difficulties x the arcade and survival, each run in a
# fresh data folder. Each run is played to several frame counts (one process each: the report
# is written at the end of a run) and is flagged when
#   - the game exits non-zero, hangs past the watchdog or a sanitiser reports anything;
#   - it stalls: the fighter in the fight, yet no kill, stage or wave changes over --stall
#     frames or more, nor the HP the enemies have left (a fallen fighter counts too: the
#     scripted player answers the continue popup, so one left lying is a soft lock);
#   - the fighter or an enemy stands outside sane bounds (or a position is not a number);
#   - the fighter's HP is outside 0..max, or an enemy stands or walks with HP below 0 (one
#     that is beaten falls at once; below 0 it only lies, dying).
#
#   scripts/soak_fight.sh [options] [RUNS] [FRAMES]
#     RUNS     runs in all, default 12; run i plays combination i (cycling) with seed BASE+i
#     FRAMES   frames of the longest sample, default 1800 (30 s of play)
#   options:
#     --game PATH        the game, default build/dev/app/brawler (build/asan/... for sanitisers)
#     --jobs N           processes at once, default 4
#     --samples K        frame counts per run, evenly up to FRAMES, default 3
#     --stall N          frames without progress that make a soft lock, default 1200
#     --fighters "..."   default "0 1 2"
#     --difficulties ".." default "1 2 3 4" (1 very hard .. 4 easy; survival plays at 1 anyway)
#     --scenes "..."     default "Game Survival"
#     --seed BASE        first seed, default 1
#     --out DIR          keep every run's reports and logs here (default: a temporary folder,
#                        removed unless something was flagged)
#     --watchdog S       seconds before a process counts as hung, default 600
# Prints one line per flagged run with the command that reproduces it, then a summary; the
# exit status is 1 when anything was flagged.
set -u

game=build/dev/app/brawler
jobs=4 samples=3 stall=1200 seed0=1 watchdog=600 out=
fighters="0 1 2" difficulties="1 2 3 4" scenes="Game Survival"
positional=()
while [ $# -gt 0 ]; do
  case $1 in
    --game) game=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --samples) samples=$2; shift 2 ;;
    --stall) stall=$2; shift 2 ;;
    --fighters) fighters=$2; shift 2 ;;
    --difficulties) difficulties=$2; shift 2 ;;
    --scenes) scenes=$2; shift 2 ;;
    --seed) seed0=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --watchdog) watchdog=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "soak_fight: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) positional+=("$1"); shift ;;
  esac
done
runs=${positional[0]:-12}
frames=${positional[1]:-1800}
for n in "$runs" "$frames" "$jobs" "$samples" "$stall" "$seed0" "$watchdog"; do
  case $n in '' | *[!0-9]*) echo "soak_fight: '$n' is not a whole number" >&2; exit 2 ;; esac
done
[ "$jobs" -ge 1 ] && [ "$samples" -ge 1 ] && [ "$frames" -ge "$samples" ] || {
  echo "soak_fight: --jobs and --samples need at least 1, FRAMES at least the samples" >&2
  exit 2
}
[ -x "$game" ] || { echo "soak_fight: no game at $game (build it first)" >&2; exit 2; }
game=$(realpath "$game")
command -v python3 >/dev/null || { echo "soak_fight: needs python3" >&2; exit 2; }

keep=1
if [ -z "$out" ]; then
  out=$(mktemp -d /tmp/brawler-soak-XXXXXX)
  keep=0
fi
mkdir -p "$out"
out=$(realpath "$out")

# Every combination once, in a fixed order: scenes and fighters first, so a few runs already
# cover both scenes and every fighter.
combos=()
for d in $difficulties; do
  for f in $fighters; do
    for sc in $scenes; do combos+=("$sc $f $d"); done
  done
done

# One run: every sample in its own fresh data folder, then the checks. Prints its verdict.
one_run() {  # index
  local i=$1 sc f d seed k n dir rc
  read -r sc f d <<<"${combos[$((i % ${#combos[@]}))]}"
  seed=$((seed0 + i))
  local run="$out/run-$i-$sc-f$f-d$d-s$seed"
  mkdir -p "$run"
  for ((k = 1; k <= samples; ++k)); do
    n=$((frames * k / samples))
    dir="$run/data-$n"
    mkdir -p "$dir"
    printf '{\n "version": 1,\n "values": {\n  "difficult": {"int": %d}\n }\n}\n' "$d" >"$dir/prefs.json"
    (cd "$run" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 \
      UBSAN_OPTIONS=print_stacktrace=1 timeout "$watchdog" "$game" --headless --data-dir "$dir" --scene "$sc" \
      --fighter "$f" --seed "$seed" --autoplay --frames "$n" --report "$run/report-$n.json" \
      >"$run/log-$n.txt" 2>&1 </dev/null)
    rc=$?
    echo "$n $rc" >>"$run/exits"
    rm -rf "$dir"
  done
  python3 - "$run" "$stall" "$game --headless --scene $sc --fighter $f --seed $seed --autoplay (difficulty $d)" <<'EOF'
import json, math, os, re, sys

run, stall, repro = sys.argv[1], int(sys.argv[2]), sys.argv[3]
faults = []
sanitiser = re.compile(r"ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")
# Generous: the longest stage is a few screens of 400; the band and a jump stay well inside.
X_MIN, X_MAX, Y_MIN, Y_MAX = -1200.0, 6000.0, -600.0, 600.0

def number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)

samples = []
for line in open(os.path.join(run, "exits")):
    n, rc = map(int, line.split())
    log = open(os.path.join(run, f"log-{n}.txt"), errors="replace").read()
    if rc == 124:
        faults.append(f"frames {n}: hung (killed by the watchdog)")
    elif rc != 0:
        faults.append(f"frames {n}: exit status {rc}")
    m = sanitiser.search(log)
    if m:
        faults.append(f"frames {n}: sanitiser: {log[m.start():].splitlines()[0][:160]}")
    path = os.path.join(run, f"report-{n}.json")
    try:
        r = json.load(open(path))
    except (OSError, ValueError) as e:
        if rc == 0:
            faults.append(f"frames {n}: no readable report ({e.__class__.__name__})")
        continue
    samples.append((n, r))
    u = r.get("fighter")
    if u:
        for key, lo, hi in (("x", X_MIN, X_MAX), ("y", Y_MIN, Y_MAX)):
            if not number(u.get(key)) or not lo <= u[key] <= hi:
                faults.append(f"frames {n}: fighter {key} {u.get(key)} out of bounds")
        hp, top = u.get("hp"), u.get("hp_max")
        if not number(hp) or not number(top) or not 0 <= hp <= top:
            faults.append(f"frames {n}: fighter HP {hp} outside 0..{top}")
    for e in r.get("enemies", []):
        for key, lo, hi in (("x", X_MIN, X_MAX), ("y", Y_MIN, Y_MAX)):
            if not number(e.get(key)) or not lo <= e[key] <= hi:
                faults.append(f"frames {n}: enemy kind {e.get('kind')} {key} {e.get(key)} out of bounds")
        if not number(e.get("hp")):
            faults.append(f"frames {n}: enemy kind {e.get('kind')} HP {e.get('hp')} is not a number")
        elif e["hp"] < 0 and e.get("action") in (0, 1):
            faults.append(f"frames {n}: enemy kind {e.get('kind')} stands with HP {e['hp']}")
    alive = r.get("enemies_alive", 0)
    if alive > len(r.get("enemies", [])):
        faults.append(f"frames {n}: {alive} enemies alive but {len(r['enemies'])} listed")

# A soft lock: in the fight, and no kill, stage or wave for `stall` frames, nor any change in
# the HP the enemies have left (a long boss fight is progress too) or in whether the fighter
# lies fallen (the game over reaches the title well within the stall).
def state(r):
    u = r.get("fighter")
    if r.get("scene") not in ("Game", "Survival") or not u or not number(u.get("hp")):
        return None
    left = sum(e["hp"] for e in r.get("enemies", []) if number(e.get("hp")))
    return (r.get("kills"), r.get("stage"), r.get("wave"), left, u["hp"] <= 0)

since = None  # (frame, state) the current stretch began at
for n, r in samples:
    s = state(r)
    if s is None or since is None or s != since[1]:
        since = (n, s) if s is not None else None
        continue
    if n - since[0] >= stall:
        where = ", ".join(f"{e['kind']}:{e['action']}@{e['x']:.0f}hp{e['hp']}" for e in r.get("enemies", []))
        faults.append(f"frames {since[0]}..{n}: no progress (kills {s[0]}, stage {s[1]}, wave {s[2]}, "
                      f"paused {r.get('paused')}, fighter move {r['fighter'].get('move')}{' fallen' if s[4] else ''}; "
                      f"enemies {where or 'none'})")
        since = (n, s)  # one line per stretch

last = samples[-1][1] if samples else {}
summary = f"scene {last.get('scene')} frame {last.get('frame')} kills {last.get('kills')} stage {last.get('stage')} wave {last.get('wave')}"
with open(os.path.join(run, "verdict"), "w") as v:
    v.write(("FLAG " if faults else "ok ") + summary + "\n")
    for f in faults:
        v.write("  " + f + "\n")
if faults:
    print(f"FLAG {os.path.basename(run)}: {summary}\n  repro: {repro}")
    for f in faults:
        print("  " + f)
EOF
}
export -f one_run
export out samples frames stall seed0 game watchdog
combo_list=$(printf '%s\n' "${combos[@]}")
export combo_list

start=$(date +%s)
seq 0 $((runs - 1)) | xargs -P "$jobs" -I{} bash -c 'mapfile -t combos <<<"$combo_list"; one_run {}'
took=$(($(date +%s) - start))

flagged=$(grep -l '^FLAG' "$out"/run-*/verdict 2>/dev/null | wc -l)
checked=$(ls "$out"/run-*/verdict 2>/dev/null | wc -l)
played=$((runs * frames * (samples + 1) / 2))
echo "soak: $checked runs ($((runs < ${#combos[@]} ? runs : ${#combos[@]})) of ${#combos[@]} combinations," \
  "seeds $seed0..$((seed0 + runs - 1)), $samples samples up to $frames frames, about $played frames played)" \
  "in ${took} s: $flagged flagged"
if [ "$flagged" -gt 0 ]; then
  echo "soak: reports and logs kept in $out"
  exit 1
fi
[ "$keep" = 0 ] && rm -rf "$out"
exit 0
