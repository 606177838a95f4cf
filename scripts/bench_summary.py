#!/usr/bin/env python3
"""The summary table of scripts/bench.sh: reads its results directory and prints each figure
beside its goal."""
import glob
import json
import os
import re
import sys

out = sys.argv[1] if len(sys.argv) > 1 else "build/release/bench-results"


def load(name):
    path = os.path.join(out, name)
    if not os.path.exists(path):
        return []
    with open(path) as f:
        text = f.read()
    try:
        return json.loads(text).get("benchmarks", [])
    except ValueError:
        return []


def verdict(ok):
    return "ok" if ok else "MISSED"


def table(title, header, rows):
    print(f"\n{title}")
    widths = [max(len(str(x)) for x in col) for col in zip(header, *rows)] if rows else [len(h) for h in header]
    line = "  ".join(h.rjust(w) for h, w in zip(header, widths))
    print(line)
    print("-" * len(line))
    for r in rows:
        print("  ".join(str(x).rjust(w) for x, w in zip(r, widths)))


with open(os.path.join(out, "machine.txt")) as f:
    print(f.read().rstrip())

# ---- soldier frames -------------------------------------------------------------------------
def callgrind_parts(pattern, part):
    """Instructions per frame of each callgrind part whose name matches `part` (its last group
    the frame count), by the part's other groups."""
    counts = {}
    for path in glob.glob(os.path.join(out, pattern)):
        desc, total = None, None
        with open(path) as f:
            for line in f:
                if line.startswith("desc: Trigger: Client Request: "):
                    desc = line.split(": ", 2)[2].split("Request: ")[-1].strip()
                elif line.startswith("totals:"):
                    total = int(line.split()[1])
        m = re.match(part, desc or "")
        if m and total:
            counts[m.groups()[:-1]] = total / int(m.groups()[-1])
    return counts


instructions = {(int(n), kind): v for (kind, n), v in callgrind_parts("callgrind.*.*", r"(frames|plain) (\d+) x(\d+)$").items()}

rows, per = [], {}
for b in load("soldiers.json"):
    m = re.search(r"soldiers:(\d+)/flashes:(\d)", b["name"])
    if not m or m.group(2) != "0":
        continue
    n = int(m.group(1))
    ir = instructions.get((n, "frames"))
    ir_plain = instructions.get((n, "plain"))
    per[n] = (b["us/soldier"], ir / n if ir else None)
    rows.append([n, f"{b['us/soldier']:.2f}", f"{b['dispatch']:.3f}", f"{b['game']:.2f}", f"{b['physics']:.2f}",
                 f"{b['nav']:.2f}", f"{b['engine']:.2f}", f"{b['plain']:.2f}", f"{b['own%']:.0f}%",
                 f"{ir / n:,.0f}" if ir else "-",
                 f"{100 * (ir - ir_plain) / ir:.0f}%" if ir and ir_plain else "-", f"{b['allocs/frame']:.2f}"])
table("Soldier frames, flashes off (microseconds per soldier and frame; own% = share beyond the plain loop)",
      ["soldiers", "frame", "dispatch", "game", "physics", "nav", "engine", "plain", "own% time", "instr/soldier",
       "own% instr", "allocs/frame"], rows)
flash_rows = []
for b in load("soldiers.json"):
    m = re.search(r"soldiers:(\d+)/flashes:1", b["name"])
    if m:
        flash_rows.append([int(m.group(1)), f"{b['us/soldier']:.2f}", f"{b['allocs/frame']:.1f}",
                           f"{b['flashes live']:.1f}"])
table("Soldier frames with muzzle flashes (copies of the flash template allocate)",
      ["soldiers", "frame", "allocs/frame", "flashes live"], flash_rows)
goals = []
if 1000 in per:
    b = next(x for x in load("soldiers.json") if "soldiers:1000/flashes:0" in x["name"])
    ir, irp = instructions.get((1000, "frames")), instructions.get((1000, "plain"))
    goals.append(["engine + game share at 1,000 soldiers (time)", "<= 20%", f"{b['own%']:.0f}%", verdict(b["own%"] <= 20)])
    if ir and irp:
        share = 100 * (ir - irp) / ir
        goals.append(["engine + game share at 1,000 soldiers (instructions)", "<= 20%", f"{share:.0f}%",
                      verdict(share <= 20)])
if 100 in per and 10000 in per:
    t = per[10000][0] / per[100][0]
    goals.append(["cost per soldier, 10,000 / 100 (time)", "<= 1.3x", f"{t:.2f}x", verdict(t <= 1.3)])
    if per[100][1] and per[10000][1]:
        i = per[10000][1] / per[100][1]
        goals.append(["cost per soldier, 10,000 / 100 (instructions)", "<= 1.3x", f"{i:.2f}x", verdict(i <= 1.3)])

# ---- agents on patrol -----------------------------------------------------------------------
# (points, level, agents) -> instructions per frame; points "anywhere", "near post" or "around"
patrol_ir = {(points or "anywhere", level, int(n)): v for (points, level, n), v in
             callgrind_parts("callgrind-patrol.*", r"patrol (?:(near post|around) )?(boxes|mesh) (\d+) x(\d+)$").items()}
rows, worst = [], {}
for b in load("patrol.json"):
    m = re.search(r"BM_Patrol(NearPost|Around)?/agents:(\d+)/mesh:(\d)", b["name"])
    if not m:
        continue
    points = {"NearPost": "near post", "Around": "around"}.get(m.group(1), "anywhere")
    n, level = int(m.group(2)), "mesh" if m.group(3) == "1" else "boxes"
    ir = patrol_ir.get((points, level, n))
    worst[points] = max(worst.get(points, 0.0), b["us/agent"])
    rows.append([n, level, points, f"{b['us/agent']:.2f}", f"{b['nav']:.2f}", f"{b['rest']:.2f}", f"{b['spread']:.2f}",
                 f"{ir / n:,.0f}" if ir else "-", f"{b['seen%']:.0f}%", f"{b.get('m/s', 0):.2f}"])
table("Agents on patrol (microseconds per agent and frame, fastest run per frame; spread = slowest run's median / fastest's;"
      " points anywhere on the ground, within 1 m of each agent's post, or around where it stands)",
      ["agents", "level", "points", "frame", "nav", "rest", "spread", "instr/agent", "rays seen", "walk m/s"], rows)
if rows:
    for points, us in worst.items():
        goals.append([f"patrol frame per agent, every N and level (points {points})", "<= 0.8 us", f"{us:.2f} us (worst)",
                      verdict(us <= 0.8)])
    for n in sorted({r[0] for r in rows}):
        a, b = patrol_ir.get(("anywhere", "mesh", n)), patrol_ir.get(("anywhere", "boxes", n))
        if a and b:
            # The whole frame's ratio: the rays' own share is in callgrind_annotate (docs/performance.md).
            goals.append([f"patrol frame, one-mesh level / box level, {n:,} agents (instructions)", "(rays <= 1.5x)",
                          f"{a / b:.2f}x", "-"])

# ---- missions -------------------------------------------------------------------------------
loads, runs, fights = {}, {}, {}
for b in load("campaign.json"):
    m = re.match(r"BM_MissionFightFrame/([^/]+)", b["name"])
    if m:
        fights[m.group(1)] = b
    m = re.match(r"BM_LoadMission/([^/]+)", b["name"])
    if m:
        loads[m.group(1)] = b
    m = re.match(r"BM_MissionRun/([^/]+)/(no_flashes|flashes)", b["name"])
    if m:
        runs[(m.group(1), m.group(2))] = b
rows = []
for scene in sorted(loads):
    lo, nf, fl = loads[scene], runs.get((scene, "no_flashes"), {}), runs.get((scene, "flashes"), {})
    fi = fights.get(scene, {})
    rows.append([scene, f"{fi.get('real_time', 0):.1f}", f"{fi.get('allocs/frame', 0):.1f}", f"{lo['real_time']:.1f}", int(lo.get("objects", 0)), int(lo.get("polygons", 0)),
                 int(nf.get("soldiers", 0)), int(nf.get("allocs", -1)), int(fl.get("steady allocs", -1)),
                 int(fl.get("copy frames", -1)), f"{nf.get('p50 us', 0):.1f}", f"{nf.get('p99/p50', 0):.2f}",
                 f"{fl.get('p99/p50', 0):.2f}", f"{nf.get('raw p99/p50', 0):.2f}"])
table("Missions: a fight frame (with flashes); load + navigation mesh; 10,000 frames of the fight",
      ["scene", "fight frame us", "allocs/frame", "load ms", "objects", "polygons", "soldiers", "allocs (no flashes)", "allocs w/o copies (flashes)",
       "copy frames", "p50 us", "p99/p50", "p99/p50 flashes", "raw p99/p50"], rows)
if loads:
    worst = max(loads.values(), key=lambda b: b["real_time"])
    goals.append(["largest mission: load + navigation mesh", "<= 50 ms", f"{worst['real_time']:.1f} ms",
                  verdict(worst["real_time"] <= 50)])
if runs:
    allocs = sum(int(b.get("allocs", 0)) for k, b in runs.items() if k[1] == "no_flashes")
    steady = sum(int(b.get("steady allocs", 0)) for b in runs.values())
    goals.append(["heap allocations in 10,000 mission frames (flashes aside)", "0",
                  f"{allocs} (no flashes), {steady} (frames without copies)", verdict(allocs == 0 and steady == 0)])
    spread = max(b.get("p99/p50", 0) for b in runs.values())
    goals.append(["frame time p99 / p50 over 10,000 frames (fastest of 5 runs)", "<= 1.5", f"{spread:.2f}",
                  verdict(spread <= 1.5)])
    raw = max(b.get("raw p99/p50", 0) for b in runs.values())
    goals.append(["  the same, one run as it came on this machine", "(noise)", f"{raw:.2f}", "-"])

# ---- desktop frame ---------------------------------------------------------------------------
rows = []
for scene in ("8_Mission5", "5_Mission2"):
    # The runs themselves (not the repetitions' mean and spread), those that found a window.
    frames = [b for b in load(f"desktop-{scene}.json") if b.get("run_type", "iteration") == "iteration"
              and not b.get("error_occurred") and "gather_ms" in b]
    if not frames:
        goals.append([f"desktop frame, {scene}: working out what each object shows", "<= 0.5 ms", "no window here", "-"])
        continue
    best = min(frames, key=lambda b: b["gather_ms"])
    rows.append([scene, int(best.get("objects", 0)), f"{best['real_time']:.1f}", f"{best['cpu_time']:.2f}",
                 f"{best['gather_ms']:.3f}", " ".join(f"{b['gather_ms']:.3f}" for b in frames), f"{best['allocs/frame']:.2f}"])
    goals.append([f"desktop frame, {scene}: working out what each object shows (main thread)", "<= 0.5 ms",
                  f"{best['gather_ms']:.3f} ms (fastest of {len(frames)})", verdict(best["gather_ms"] <= 0.5)])
if rows:
    table("Desktop frame at 1280x720, high quality (ms; main thread = the frame's main-thread CPU; gather = working out what each object shows)",
          ["scene", "objects", "frame", "main thread", "gather", "gather of each run", "allocs/frame"], rows)

# ---- campaign -------------------------------------------------------------------------------
campaign = open(os.path.join(out, "campaign.txt")).read() if os.path.exists(os.path.join(out, "campaign.txt")) else ""
m = re.search(r"Campaign (won|lost):.*simulated ([\d.]+) s, wall ([\d.]+) s", campaign)
if m:
    # The run's measured time (nanoseconds per run, fastest taken); the printed wall time, to a
    # tenth of a second, only when the runs were not timed.
    sim, wall = float(m.group(2)), float(m.group(3))
    runs_ns = os.path.join(out, "campaign-ns.txt")
    if os.path.exists(runs_ns):
        times = [int(x) / 1e9 for x in open(runs_ns).read().split() if x.strip()]
        if times:
            wall = min(times)
    speed = sim / wall if wall > 0 else float("inf")
    goals.append([f"headless campaign speed (campaign {m.group(1)})", ">= 300x", f"{speed:.0f}x ({sim:.0f} s in {wall:.3f} s)",
                  verdict(speed >= 300)])

# ---- other benchmarks -------------------------------------------------------------------------
rows = []
for path in sorted(glob.glob(os.path.join(out, "bench_*.json"))):
    for b in load(os.path.basename(path)):
        counters = {k: v for k, v in b.items() if "alloc" in k}
        rows.append([os.path.basename(path)[:-5], b["name"][:58], f"{b['real_time']:.3g} {b.get('time_unit', '')}",
                     " ".join(f"{k}={v:.3g}" for k, v in counters.items())])
table("Other benchmarks", ["program", "benchmark", "time", "allocations"], rows)

table("Goals", ["figure", "goal", "measured", ""], goals)
