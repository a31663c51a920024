#!/usr/bin/env python3
"""Writes the arcade's stage table (Area0_0.csv) and object table (Object0.csv) beside this script.

The CSV files are what the game reads; this script is only the readable source they came from.
Run it after editing a stage below and commit both outputs. The layout is the one the stage
setting tool writes: every line has exactly 1,500 comma-separated fields, the named columns first.

Rules every stage keeps, so that no stage can lock up (tests/core/test_tables.cpp checks them):
  * stages are numbered from 0 without gaps; the last one ends with End 2, the others with 0 or 1;
  * enemy kinds 0..8 are common, 9..13 bosses; move flag 0 or 1; y inside -138..-69;
  * wait types used: 0 (placed, wakes when the player comes near), 1, 2, 3, 11..30 (hidden until
    the player comes near; always with move flag 0, or they would never appear), 4 and 5 (spawned
    at a scroll stop, at the left or right edge of the view), 40 and 41 (a boss's reinforcements);
  * a stop slot (wait 4 or 5) lies at x = 400 * screen - 200 (screen 0: x = 0), inside the spawn
    window of its own stop and outside every other stop's window;
  * every placed enemy stands where the player can reach it; each boss stage has one boss, on
    its last screen, and its reinforcements beside it.
"""
import os

FIELDS = 1500
MAX_SLOT = 50
SCREENS = 8

# Enemy: (kind, hp, power, x, y, move, wait). HP is divided by the difficulty (4 easy .. 1 very hard).
# Objects: (prop type 0..6, x, y).
POWER = {0: 3, 1: 10, 2: 3, 3: 3, 4: 5, 5: 5, 6: 2, 7: 10, 8: 7, 9: 10, 10: 2, 11: 12, 12: 15, 13: 20}
HP = {0: 45, 1: 60, 2: 50, 3: 50, 4: 70, 5: 75, 6: 40, 7: 90, 8: 80,
      9: 360, 10: 420, 11: 480, 12: 540, 13: 600}


def en(kind, x, y, wait=0, move=0, hp=None):
    return (kind, HP[kind] if hp is None else hp, POWER[kind], x, y, move, wait)


def stop_x(screen):
    return 0 if screen == 0 else 400 * screen - 200


STAGES = [
    dict(stage=0, last=4, start=1, end=0, back="far_city", theme="city", stops=[0, 2],
         enemies=[en(0, 30, -90), en(0, 60, -120), en(1, 380, -80), en(2, 430, -125, wait=1),
                  en(0, stop_x(2), -100, wait=5), en(3, stop_x(2), -130, wait=4), en(2, stop_x(2) + 20, -80, wait=5),
                  en(6, 1150, -105), en(0, 1200, -75, wait=12)],
         objects=[(0, 150, -75), (2, 520, -130), (6, 980, -90)]),
    dict(stage=1, last=3, start=0, end=1, back="far_city", theme="city", first_picture=4, stops=[0, 2],
         enemies=[en(1, 20, -100), en(3, 140, -80),
                  en(0, stop_x(0), -95, wait=5), en(2, stop_x(0), -120, wait=4),
                  en(4, 400, -110), en(0, stop_x(2), -100, wait=5),
                  en(9, 800, -105),
                  en(0, 800, -90, wait=40), en(1, 850, -120, wait=40),
                  en(2, 800, -80, wait=41), en(3, 900, -130, wait=41)],
         objects=[(1, 200, -80), (4, 700, -135)]),
    dict(stage=2, last=4, start=2, end=0, back="far_harbor", theme="harbor", stops=[1, 3],
         enemies=[en(0, 150, -85), en(4, 250, -120, move=1), en(2, 300, -130, wait=2),
                  en(3, stop_x(1), -90, wait=4), en(4, stop_x(1), -125, wait=5), en(0, stop_x(1), -75, wait=5),
                  en(5, 800, -100), en(1, 850, -115, wait=3),
                  en(5, stop_x(3), -80, wait=5), en(7, stop_x(3), -130, wait=4), en(8, stop_x(3), -105, wait=5),
                  en(6, 1300, -95)],
         objects=[(3, 420, -100), (5, 900, -75), (0, 1250, -120)]),
    dict(stage=3, last=3, start=0, end=1, back="far_harbor", theme="harbor", first_picture=4, stops=[0, 2],
         enemies=[en(8, 30, -100),
                  en(4, stop_x(0), -85, wait=5), en(1, stop_x(0), -125, wait=4),
                  en(7, 450, -110), en(0, 500, -80, wait=15),
                  en(2, stop_x(2), -95, wait=5),
                  en(10, 820, -105),
                  en(4, 850, -80, wait=40), en(2, 850, -130, wait=40),
                  en(7, 880, -90, wait=41), en(8, 880, -120, wait=41)],
         objects=[(2, 250, -90), (3, 560, -125)]),
    dict(stage=4, last=5, start=3, end=1, back="far_factory", theme="factory", stops=[1, 3, 4],
         enemies=[en(0, 100, -100), en(3, 150, -130, wait=1), en(6, 600, -90), en(5, 700, -120, wait=21),
                  en(1, stop_x(1), -80, wait=4), en(2, stop_x(1), -110, wait=5), en(4, stop_x(1), -135, wait=5),
                  en(7, stop_x(3), -85, wait=4), en(8, stop_x(3), -125, wait=5), en(5, stop_x(3), -100, wait=5),
                  en(0, stop_x(3), -75, wait=4),
                  en(6, stop_x(4), -110, wait=5),
                  en(11, 1650, -105),
                  en(3, 1650, -85, wait=40), en(4, 1650, -125, wait=40),
                  en(7, 1700, -95, wait=41), en(8, 1700, -130, wait=41)],
         objects=[(6, 300, -100), (0, 880, -80), (1, 920, -130), (5, 1500, -95)]),
    dict(stage=5, last=4, start=4, end=1, back="far_subway", theme="subway", stops=[0, 2, 3],
         enemies=[en(1, 40, -110),
                  en(2, stop_x(0), -85, wait=5), en(3, stop_x(0), -130, wait=4),
                  en(5, 420, -95), en(8, 480, -120, wait=2),
                  en(4, stop_x(2), -80, wait=5), en(7, stop_x(2), -125, wait=4), en(0, stop_x(2), -100, wait=5),
                  en(6, stop_x(3), -90, wait=5),
                  en(12, 1250, -105),
                  en(5, 1250, -80, wait=40), en(1, 1250, -130, wait=40),
                  en(8, 1300, -95, wait=41), en(7, 1300, -120, wait=41)],
         objects=[(4, 250, -75), (2, 700, -110), (6, 1100, -130)]),
    dict(stage=6, last=5, start=5, end=2, back="far_rooftop", theme="rooftop", stops=[1, 2, 4],
         enemies=[en(0, 80, -95), en(8, 120, -125, wait=11),
                  en(1, stop_x(1), -80, wait=4), en(5, stop_x(1), -115, wait=5),
                  en(7, stop_x(2), -90, wait=5), en(4, stop_x(2), -130, wait=4), en(2, stop_x(2), -105, wait=5),
                  en(6, 1100, -100), en(3, 1200, -75, wait=3),
                  en(0, stop_x(4), -85, wait=4), en(1, stop_x(4), -125, wait=5),
                  en(13, 1700, -105),
                  en(7, 1700, -80, wait=40), en(8, 1700, -130, wait=40),
                  en(5, 1700, -95, wait=41), en(4, 1700, -120, wait=41)],
         objects=[(5, 350, -90), (3, 800, -130), (1, 1300, -80), (0, 1550, -115)]),
]


def pad(fields):
    assert len(fields) <= FIELDS
    return ",".join(str(f) for f in fields + [""] * (FIELDS - len(fields)))


def stage_header():
    cols = ["Stage", "Last", "Start", "End", "MaxEnemy", "BackBg"]
    cols += [f"Stage{n}" for n in range(SCREENS)] + [f"Stage{n}Stop" for n in range(SCREENS)]
    for k in range(MAX_SLOT):
        cols += [f"En{k}", f"En{k}HP", f"En{k}POWER", f"En{k}X", f"En{k}Y", f"En{k}MvType", f"En{k}WaitType"]
    return cols


def object_header():
    cols = ["Stage", "MaxObject"]
    for k in range(MAX_SLOT):
        cols += [f"ObjectType{k}", f"Object{k}X", f"Object{k}Y"]
    return cols


def stage_row(s):
    first = s.get("first_picture", 0)
    pictures = [f"{s['theme']}_{first + n}" if n < s["last"] else "" for n in range(SCREENS)]
    stops = [1 if n in s["stops"] else 0 for n in range(SCREENS)]
    row = [s["stage"], s["last"], s["start"], s["end"], len(s["enemies"]), s["back"]] + pictures + stops
    for e in s["enemies"]:
        row += list(e)
    return row


def object_row(s):
    row = [s["stage"], len(s["objects"])]
    for o in s["objects"]:
        row += list(o)
    return row


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, header, make in (("Area0_0", stage_header(), stage_row), ("Object0", object_header(), object_row)):
        lines = [pad(header)] + [pad(make(s)) for s in STAGES]
        with open(os.path.join(here, name + ".csv"), "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
