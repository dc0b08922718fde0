#!/usr/bin/python3
"""Prepares the reference library's reading of a file the project wrote, and the expected
reading of the file it was converted from, for comparing the two across formats.

    cross_format.py EXPECTED_IN EXPECTED_OUT ACTUAL_IN ACTUAL_OUT
        [--drop NAME]...          arrays of EXPECTED's point and cell data to leave out
        [--strip KEY]...          per-array keys to remove from ACTUAL (vtk_type, roles)
        [--dataset-type NAME]     EXPECTED's dataset_type to use instead
        [--allow-message TEXT]... reference messages that may stand in ACTUAL

Exit status 0, or 3 when ACTUAL holds a reference message not allowed.
"""
import argparse
import json
import sys


def main():
    ap = argparse.ArgumentParser()
    for name in ("expected_in", "expected_out", "actual_in", "actual_out"):
        ap.add_argument(name)
    ap.add_argument("--drop", action="append", default=[])
    ap.add_argument("--strip", action="append", default=[])
    ap.add_argument("--dataset-type")
    ap.add_argument("--allow-message", action="append", default=[])
    args = ap.parse_args()

    with open(args.expected_in) as f:
        expected = json.load(f)
    with open(args.actual_in) as f:
        actual = json.load(f)

    for message in actual.pop("vtk_messages", []):
        text = json.dumps(message)
        if not any(allowed in text for allowed in args.allow_message):
            print("reference message: " + text, file=sys.stderr)
            return 3
    for section in ("point_data", "cell_data"):
        expected[section] = [a for a in expected.get(section, []) if a.get("name") not in args.drop]
        for a in actual.get(section, []):
            for key in args.strip:
                a.pop(key, None)
    if args.dataset_type:
        expected["dataset_type"] = args.dataset_type

    with open(args.expected_out, "w") as f:
        json.dump(expected, f)
    with open(args.actual_out, "w") as f:
        json.dump(actual, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
