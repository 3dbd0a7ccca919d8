#!/usr/bin/env python3
"""Same-run ratios of zoruvu against its peers, for the rows of the speed table.

Runs each benchmark program once per run, pinned to one core, with interleaved
repetitions, and prints for every row the ratio peer time / zoruvu time (above 1: zoruvu
is faster) of each repetition, paired by repetition index, as a range over all runs.

    scripts/bench_ratios.py [--build build/release] [--core 7] [--runs 3] [--repetitions 5]
"""
import argparse
import json
import os
import subprocess
import sys

# (row, program, zoruvu benchmark, peer benchmark or None, counter or None). With a peer
# and a counter the ratio is zoruvu's counter / the peer's (a rate); with a peer alone, the
# peer's cpu time / zoruvu's; without a peer, the benchmark times both itself and the
# counter is the ratio.
ROWS = [
    ("keyed 16x16, 16 bpp", "ddraw_bench", "SmallKeyedBltFast/16px_16", None, "vs_sdl"),
    ("keyed 16x16, 32 bpp", "ddraw_bench", "SmallKeyedBltFast/16px_32", None, "vs_sdl"),
    ("keyed 32x32, 16 bpp", "ddraw_bench", "SmallKeyedBltFast/32px_16", None, "vs_sdl"),
    ("keyed 32x32, 32 bpp", "ddraw_bench", "SmallKeyedBltFast/32px_32", None, "vs_sdl"),
    ("keyed 64x64, 16 bpp", "ddraw_bench", "SmallKeyedBltFast/64px_16", None, "vs_sdl"),
    ("keyed 64x64, 32 bpp", "ddraw_bench", "SmallKeyedBltFast/64px_32", None, "vs_sdl"),
    ("keyed 256x256 solid, 16 bpp", "ddraw_bench", "KeyedBltFast/solid_16", None, "vs_sdl"),
    ("keyed 256x256 solid, 32 bpp", "ddraw_bench", "KeyedBltFast/solid_32", None, "vs_sdl"),
    ("edged 256x256, 16 bpp", "blit_bench", "BM_BltFastKeyedWithEdges/16/0", "BM_Peer_SDL2_AlphaRLE_Edged/16", None),
    ("edged 256x256, 32 bpp", "blit_bench", "BM_BltFastKeyedWithEdges/32/0", "BM_Peer_SDL2_AlphaRLE_Edged/32", None),
    ("translucent fragmented, 16 bpp", "effects_bench", "BM_Transparent/16/1", "BM_Peer_SDL2_AlphaModRLE/16/1", None),
    ("translucent fragmented, 32 bpp", "effects_bench", "BM_Transparent/32/1", "BM_Peer_SDL2_AlphaModRLE/32/1", None),
    ("black-scale, 16 bpp", "effects_bench", "BM_BlackScale/16/0", "BM_Peer_Allegro_draw_lit_rle_sprite/16", None),
]


def run_program(path, names, core, repetitions):
    pattern = "^(" + "|".join(n.replace("/", "/") for n in names) + ")$"
    out = subprocess.run(
        ["taskset", "-c", str(core), path, "--benchmark_filter=" + pattern,
         "--benchmark_repetitions=%d" % repetitions, "--benchmark_enable_random_interleaving=true",
         "--benchmark_min_time=0.1", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        results.setdefault(b["run_name"], {})[b["repetition_index"]] = b
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--core", type=int, default=7)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()
    programs = sorted({row[1] for row in ROWS})
    ratios = {row[0]: [] for row in ROWS}
    for _ in range(args.runs):
        for program in programs:
            rows = [row for row in ROWS if row[1] == program]
            names = [n for row in rows for n in (row[2], row[3]) if n]
            results = run_program(os.path.join(args.build, "bench", program), names, args.core,
                                  args.repetitions)
            for row, _, ours, peer, counter in rows:
                if ours not in results or (peer and peer not in results):
                    continue
                if not peer:
                    ratios[row].extend(b[counter] for b in results[ours].values())
                    continue
                for i, mine in results[ours].items():
                    theirs = results[peer].get(i)
                    if theirs is None:
                        continue
                    if counter:
                        ratios[row].append(mine[counter] / theirs[counter])
                    else:
                        ratios[row].append(theirs["cpu_time"] / mine["cpu_time"])
    for row, *_ in ROWS:
        values = sorted(ratios[row])
        if not values:
            print("%-34s no peer" % row)
            continue
        median = values[len(values) // 2]
        print("%-34s %.2f - %.2f (median %.2f, %d pairs)" % (row, values[0], values[-1], median,
                                                             len(values)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
