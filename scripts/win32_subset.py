#!/usr/bin/env python3
"""Lists the Win32 subset that platform/ implements, read from its public headers.

    python3 scripts/win32_subset.py            print the tables (Markdown)
    python3 scripts/win32_subset.py --update docs/porting.md
    python3 scripts/win32_subset.py --check docs/porting.md

The tables go between the lines "<!-- win32-subset:begin -->" and "<!-- win32-subset:end -->"
of the document. --check fails when they differ from the headers, so the porting guide can
never drift from what the platform offers; --update rewrites them.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
HEADERS = os.path.join(HERE, "..", "platform", "include", "zoruvu_platform")
BEGIN = "<!-- win32-subset:begin -->"
END = "<!-- win32-subset:end -->"

# Header file -> the area it covers, in the order the tables appear.
AREAS = [
    ("kernel.h", "Kernel: heaps, TLS, files, global memory, events and mutexes, waits, time, "
                 "memory and strings, ini files, debug output, error texts"),
    ("user.h", "USER: windows, classes, messages, input, focus, message boxes, resources, formatted text"),
    ("gdi.h", "GDI: device contexts, bitmaps and DIBs, pixels, palettes, regions, fonts and text"),
    ("ddraw.h", "DirectDraw: device creation"),
    ("ole.h", "OLE: streams and pictures"),
    ("mmsystem.h", "Multimedia: timers and joysticks"),
]

FUNCTION = re.compile(r"\bWINAPI\s+(\w+)\s*\(")
INTERFACE = re.compile(r"^struct\s+(I\w+)\s*:\s*public\s+\w+\s*\{(.*?)^\};", re.M | re.S)
METHOD = re.compile(r"virtual\s+[\w\s\*]+?\s+STDMETHODCALLTYPE\s+(\w+)\s*\(")


def read(name):
    path = os.path.join(HEADERS, name)
    if not os.path.exists(path):
        return ""
    text = open(path, encoding="utf-8").read()
    # Comments and function-pointer types are not declarations of calls.
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"\(\s*WINAPI\s*\*\s*\w+\s*\)", "", text)
    return text


def tables():
    lines = ["| Area | Calls |", "|---|---|"]
    for header, area in AREAS:
        names = sorted(set(FUNCTION.findall(read(header))), key=str.lower)
        if names:
            lines.append(f"| {area} | {', '.join(f'`{n}`' for n in names)} |")
    lines.append("")
    lines.append("| Interface | Methods (besides `QueryInterface`, `AddRef`, `Release`) |")
    lines.append("|---|---|")
    for header in sorted(os.listdir(HEADERS)):
        if not os.path.isfile(os.path.join(HEADERS, header)):
            continue  # win32/: the SDK-named headers, which only include these
        for name, body in INTERFACE.findall(read(header)):
            methods = METHOD.findall(body)
            if methods:
                lines.append(f"| `{name}` | {', '.join(f'`{m}`' for m in methods)} |")
    return "\n".join(lines) + "\n"


def replace_between(document, body):
    start = document.find(BEGIN)
    end = document.find(END)
    if start < 0 or end < start:
        raise SystemExit(f"the document has no {BEGIN} ... {END} section")
    return document[:start + len(BEGIN)] + "\n" + body + document[end:]


def main():
    parser = argparse.ArgumentParser()
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--check", metavar="DOC")
    group.add_argument("--update", metavar="DOC")
    args = parser.parse_args()
    body = tables()
    if not args.check and not args.update:
        sys.stdout.write(body)
        return 0
    path = args.check or args.update
    document = open(path, encoding="utf-8").read()
    wanted = replace_between(document, body)
    if args.update:
        open(path, "w", encoding="utf-8").write(wanted)
        return 0
    if wanted != document:
        sys.stderr.write(f"{path}: the Win32 subset tables differ from platform/include; run\n"
                         f"  python3 scripts/win32_subset.py --update {path}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
