#!/usr/bin/env python3
"""Same-run ratios of zoruvu against its peers, for the rows of the speed table.

Runs each benchmark program once per run, pinned to one core, with interleaved
repetitions, and prints for every row the ratio peer time / zoruvu time (above 1: zoruvu
is faster) of each repetition, paired by repetition index, as a range over all runs.

    scripts/bench_ratios.py [--build build/release] [--before build/base] [--only PROGRAMS]
                            [--core 7] [--runs 3] [--repetitions 5]

With --before, the two builds take turns in every run and the table has a column for each.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

# (row, program, zoruvu benchmark, peer benchmark or None, counter or None). With a peer
# and a counter the ratio is zoruvu's counter / the peer's (a rate); with a peer alone, the
# peer's cpu time / zoruvu's; without a peer, the benchmark times both itself and the
# counter is the ratio.
ROWS = [
    ("rotation 30deg, 16 bpp", "rotation_bench", "BM_RotateAnyAngle/16/0/30", "BM_Peer_AllegroRotateSprite/16/30", None),
    ("rotation 30deg, 32 bpp", "rotation_bench", "BM_RotateAnyAngle/32/0/30", "BM_Peer_AllegroRotateSprite/32/30", None),
    ("rotation 45deg, 16 bpp", "rotation_bench", "BM_RotateAnyAngle/16/0/45", "BM_Peer_AllegroRotateSprite/16/45", None),
    ("rotation 45deg, 32 bpp", "rotation_bench", "BM_RotateAnyAngle/32/0/45", "BM_Peer_AllegroRotateSprite/32/45", None),
    ("edged 256x256, 16 bpp", "blit_bench", "BM_BltFastKeyedWithEdges/16/0", "BM_Peer_SDL2_AlphaRLE_Edged/16", None),
    ("edged 256x256, 32 bpp", "blit_bench", "BM_BltFastKeyedWithEdges/32/0", "BM_Peer_SDL2_AlphaRLE_Edged/32", None),
    ("JPEG 640x480 load, 16 bpp", "ole_picture_bench", "BM_LoadPicture_Jpeg/16", "BM_Peer_libjpeg_Decode/2/0", None),
    ("JPEG 640x480 load, 16 bpp, vs 5-6-5", "ole_picture_bench", "BM_LoadPicture_Jpeg/16", "BM_Peer_libjpeg_Decode/2/1", None),
    ("JPEG 640x480 load, 32 bpp", "ole_picture_bench", "BM_LoadPicture_Jpeg/32", "BM_Peer_libjpeg_Decode/2/0", None),
    ("PNG 640x480 load, 16 bpp", "ole_picture_bench", "BM_LoadPicture_Png/16", "BM_Peer_libpng_Decode/2/0", None),
    ("PNG 640x480 load, 32 bpp", "ole_picture_bench", "BM_LoadPicture_Png/32", "BM_Peer_libpng_Decode/2/0", None),
    ("PNG 640x480 palette load, 16 bpp", "ole_picture_bench", "BM_LoadPicture_PalettePng/16", "BM_Peer_libpng_Decode/2/1", None),
    ("PNG 640x480 palette load, 32 bpp", "ole_picture_bench", "BM_LoadPicture_PalettePng/32", "BM_Peer_libpng_Decode/2/1", None),
    ("keyed 8x8, 16 bpp", "ddraw_bench", "SmallKeyedBltFast/8px_16", None, "vs_sdl"),
    ("keyed 8x8, 32 bpp", "ddraw_bench", "SmallKeyedBltFast/8px_32", None, "vs_sdl"),
    ("keyed 16x16, 16 bpp", "ddraw_bench", "SmallKeyedBltFast/16px_16", None, "vs_sdl"),
    ("keyed 16x16, 32 bpp", "ddraw_bench", "SmallKeyedBltFast/16px_32", None, "vs_sdl"),
    ("keyed 32x32, 16 bpp", "ddraw_bench", "SmallKeyedBltFast/32px_16", None, "vs_sdl"),
    ("keyed 32x32, 32 bpp", "ddraw_bench", "SmallKeyedBltFast/32px_32", None, "vs_sdl"),
    ("keyed 64x64, 16 bpp", "ddraw_bench", "SmallKeyedBltFast/64px_16", None, "vs_sdl"),
    ("keyed 64x64, 32 bpp", "ddraw_bench", "SmallKeyedBltFast/64px_32", None, "vs_sdl"),
    ("keyed 256x256 solid, 16 bpp", "ddraw_bench", "KeyedBltFast/solid_16", None, "vs_sdl"),
    ("keyed 256x256 solid, 32 bpp", "ddraw_bench", "KeyedBltFast/solid_32", None, "vs_sdl"),
    ("keyed 256x256 fragmented, 16 bpp", "ddraw_bench", "KeyedBltFast/fragmented_16", None, "vs_sdl"),
    ("keyed 256x256 fragmented, 32 bpp", "ddraw_bench", "KeyedBltFast/fragmented_32", None, "vs_sdl"),
    ("translucent fragmented, 16 bpp", "effects_bench", "BM_Transparent/16/1", "BM_Peer_SDL2_AlphaModRLE/16/1", None),
    ("translucent fragmented, 32 bpp", "effects_bench", "BM_Transparent/32/1", "BM_Peer_SDL2_AlphaModRLE/32/1", None),
    ("black-scale, 16 bpp", "effects_bench", "BM_BlackScale/16/0", "BM_Peer_Allegro_draw_lit_rle_sprite/16", None),
    ("game frame, 16 bpp", "frame_bench", "BM_SpritesFrame/16", "BM_Peer_SDL2_SpritesFrame/16", None),
    ("game frame, 32 bpp", "frame_bench", "BM_SpritesFrame/32", "BM_Peer_SDL2_SpritesFrame/32", None),
]


def run_program(path, names, core, repetitions):
    pattern = "^(" + "|".join(names) + ")$"
    # The results go to a file: a program may print its own report on the console.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            ["taskset", "-c", str(core), path, "--benchmark_filter=" + pattern,
             "--benchmark_repetitions=%d" % repetitions,
             "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1",
             "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(open(out.name))
    results = {}
    for b in report["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        results.setdefault(b["run_name"], {})[b["repetition_index"]] = b
    return results


def measure(build, program, core, repetitions, ratios):
    """Adds to ratios[row] the ratios of one run of `program` from `build`."""
    rows = [row for row in ROWS if row[1] == program]
    names = [n for row in rows for n in (row[2], row[3]) if n]
    results = run_program(os.path.join(build, "bench", program), names, core, repetitions)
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


def summary(values):
    if not values:
        return "no peer"
    values = sorted(values)
    return "%.2f - %.2f (median %.2f, %d pairs)" % (values[0], values[-1],
                                                    values[len(values) // 2], len(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--before", help="a second build, run in turn with --build in each "
                        "run, whose ratios are printed in a column of their own")
    parser.add_argument("--core", type=int, default=7)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--only", help="the programs to run, separated by commas")
    args = parser.parse_args()
    programs = sorted({row[1] for row in ROWS})
    if args.only:
        programs = [p for p in programs if p in args.only.split(",")]
    builds = [args.build] + ([args.before] if args.before else [])
    ratios = {build: {row[0]: [] for row in ROWS} for build in builds}
    for _ in range(args.runs):
        for program in programs:
            for build in builds:
                measure(build, program, args.core, args.repetitions, ratios[build])
    shown = [row for row in ROWS if row[1] in programs]
    if args.before:
        print("| case | before | after |\n|---|---|---|")
        for row, *_ in shown:
            print("| %s | %s | %s |" % (row, summary(ratios[args.before][row]),
                                        summary(ratios[args.build][row])))
    else:
        for row, *_ in shown:
            print("%-34s %s" % (row, summary(ratios[args.build][row])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
