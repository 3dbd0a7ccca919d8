#!/usr/bin/env python3
"""Replaces, or checks, a generated section of a document with text read from standard input.

    some-generator | python3 scripts/doc_section.py --update DOC NAME
    some-generator | python3 scripts/doc_section.py --check DOC NAME

The section lies between the lines "<!-- NAME:begin -->" and "<!-- NAME:end -->". --check
fails, naming the command that refreshes it, when the section differs from the input.
"""
import argparse
import sys


def main():
    parser = argparse.ArgumentParser()
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--update", action="store_true")
    mode.add_argument("--check", action="store_true")
    parser.add_argument("document")
    parser.add_argument("name")
    parser.add_argument("--how", default="", help="the command to name when --check fails")
    args = parser.parse_args()
    begin, end = f"<!-- {args.name}:begin -->", f"<!-- {args.name}:end -->"
    document = open(args.document, encoding="utf-8").read()
    start, stop = document.find(begin), document.find(end)
    if start < 0 or stop < start:
        sys.exit(f"{args.document} has no {begin} ... {end} section")
    body = sys.stdin.read().strip("\n")
    wanted = document[:start + len(begin)] + "\n" + body + "\n" + document[stop:]
    if args.update:
        open(args.document, "w", encoding="utf-8").write(wanted)
        return 0
    if wanted != document:
        sys.stderr.write(f"{args.document}: the section {args.name} is out of date")
        sys.stderr.write(f"; run {args.how}\n" if args.how else "\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
