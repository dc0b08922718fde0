#!/usr/bin/python3
"""Compares a description of a VTK file with the expected one (testdata/corpus/README.md,
"Comparing").

    python3 tests/reference/compare.py [--problems] [--skip field_data] ACTUAL EXPECTED

ACTUAL ("-": standard input) is usually the project's description, EXPECTED the reference
library's (testdata/corpus/expected/, or tests/reference/describe.py). One row per check,
OK, FAIL or NOTE (a NOTE passes: a wider type, or something EXPECTED cannot decide), then
"N passed, M failed". --problems prints only the FAIL and NOTE rows; --skip field_data leaves
the data-set field data out.

Rules: dataset_type, num_points, num_cells and the cells exact; arrays matched by name, a
missing or an extra one fails; type exact, or wider (holding every value of the expected
type: Int32 as Int64, Float32 as Float64, Bit as UInt8) as a NOTE; components and tuples
exact; integer, Bit and string values exact; float values and points at the precision of
their expected type: Float32 within 2**-23 |e| + 1e-38, Float64 (and implicit points, origin,
spacing) within 1e-15 |e| + 1e-300. The optional keys points_type, vtk_type, roles,
component_names, lookup_table, dimensions, origin, spacing and coordinates are compared when
ACTUAL has them; file and reader never.

Exit status: 0 nothing failed, 1 a check failed, 2 a file is not a JSON object.
Standard library only.
"""
import argparse
import json
import math
import sys

INTEGER_RANGES = {
    "Bit": (0, 1),
    "Int8": (-2 ** 7, 2 ** 7 - 1), "UInt8": (0, 2 ** 8 - 1),
    "Int16": (-2 ** 15, 2 ** 15 - 1), "UInt16": (0, 2 ** 16 - 1),
    "Int32": (-2 ** 31, 2 ** 31 - 1), "UInt32": (0, 2 ** 32 - 1),
    "Int64": (-2 ** 63, 2 ** 63 - 1), "UInt64": (0, 2 ** 64 - 1),
}
# Significand bits: a float type holds every integer up to 2**bits.
FLOAT_BITS = {"Float32": 24, "Float64": 53}
# (relative, absolute) tolerance by the expected float type.
TOLERANCE = {"Float32": (2.0 ** -23, 1e-38), "Float64": (1e-15, 1e-300)}
REQUIRED = ("dataset_type", "num_points", "points", "num_cells", "cells", "point_data", "cell_data", "field_data")
SPECIAL_FLOATS = {"nan": math.nan, "inf": math.inf, "+inf": math.inf, "-inf": -math.inf,
                  "infinity": math.inf, "+infinity": math.inf, "-infinity": -math.inf}
SHOWN = 3  # differences spelled out per check


def holds_every_value(wide, narrow):
    """True when type `wide` holds every value of type `narrow` (and differs from it)."""
    if wide == narrow:
        return False
    if narrow in FLOAT_BITS:
        return wide in FLOAT_BITS and FLOAT_BITS[wide] > FLOAT_BITS[narrow]
    if narrow not in INTEGER_RANGES:
        return False
    lo, hi = INTEGER_RANGES[narrow]
    if wide in FLOAT_BITS:
        return max(-lo, hi) <= 2 ** FLOAT_BITS[wide]
    if wide in INTEGER_RANGES and wide != "Bit":
        wlo, whi = INTEGER_RANGES[wide]
        return wlo <= lo and hi <= whi
    return False


def as_number(v):
    """An int or float, or None; the strings "nan", "inf", "-inf" are floats."""
    if isinstance(v, bool):
        return None
    if isinstance(v, (int, float)):
        return v
    if isinstance(v, str):
        return SPECIAL_FLOATS.get(v.strip().lower())
    return None


def text(v):
    if isinstance(v, float) and not math.isfinite(v):
        return repr(v)
    return json.dumps(v)


def close(a, e, float_type):
    if math.isnan(e) or math.isnan(a):
        return math.isnan(e) and math.isnan(a)
    if math.isinf(e) or math.isinf(a):
        return a == e
    rel, absolute = TOLERANCE.get(float_type, TOLERANCE["Float64"])
    return abs(a - e) <= rel * abs(e) + absolute


def same_value(a, e, type_name):
    """(equal, reason) for one value of an array of the expected type `type_name`."""
    if type_name == "String":
        return a == e, None
    x, y = as_number(a), as_number(e)
    if x is None:
        return False, f"not a number: {text(a)}"
    if y is None:
        return False, f"the expected value is not a number: {text(e)}"
    if type_name in FLOAT_BITS:
        return close(float(x), float(y), type_name), None
    return x == y, None  # ints and floats compare exactly


def precision(type_name):
    rel, absolute = TOLERANCE.get(type_name, TOLERANCE["Float64"])
    return f"at {type_name} precision (rel {rel:.3g} + abs {absolute:g})"


class Report:
    def __init__(self):
        self.rows = []

    def add(self, status, check, detail=""):
        self.rows.append((status, check, detail))

    def check(self, ok, check, detail_ok, detail_fail):
        self.add("OK" if ok else "FAIL", check, detail_ok if ok else detail_fail)

    def exact(self, check, actual, expected):
        self.check(actual == expected, check, text(expected), f"expected {text(expected)}, got {text(actual)}")

    def failed(self):
        return sum(1 for status, _, _ in self.rows if status == "FAIL")

    def render(self, problems_only):
        rows = [r for r in self.rows if not problems_only or r[0] != "OK"]
        lines = []
        if rows:
            width = max(5, max(len(check) for _, check, _ in rows))
            lines.append(f"{'RESULT':6} {'CHECK':{width}} DETAIL")
            lines += [f"{status:6} {check:{width}} {detail}" for status, check, detail in rows]
        lines.append(f"{len(self.rows) - self.failed()} passed, {self.failed()} failed")
        return "\n".join(lines)


def compare_items(report, check, actual, expected, equal, shown, noun, detail_ok):
    """One row for two lists compared item by item with `equal`; `shown(k, a, e)` spells out
    a difference."""
    count, first = 0, []
    for k, (a, e) in enumerate(zip(actual, expected)):
        if not equal(a, e):
            count += 1
            if len(first) < SHOWN:
                first.append(shown(k, a, e))
    problems = []
    if len(actual) != len(expected):
        problems.append(f"{len(actual)} {noun} instead of {len(expected)}")
    if count:
        problems.append(f"{count} differ; " + "; ".join(first))
    report.check(not problems, check, detail_ok, "; ".join(problems))


def compare_values(report, check, actual, expected, type_name, components):
    if not isinstance(actual, list):
        report.add("FAIL", check, f"not a list: {text(actual)[:40]}")
        return

    def shown(k, a, e):
        t, c = divmod(k, max(components, 1))
        reason = same_value(a, e, type_name)[1]
        return f"tuple {t} component {c}: expected {text(e)}, got {text(a)}" + (f" ({reason})" if reason else "")

    kind = precision(type_name) if type_name in FLOAT_BITS else "exact"
    compare_items(report, check, actual, expected, lambda a, e: same_value(a, e, type_name)[0], shown, "values",
                  f"{len(expected)} values, {kind}")


def point_equal(p, q, float_type):
    values = [(as_number(a), as_number(e)) for a, e in zip(p, q)]
    return all(a is not None and e is not None and close(float(a), float(e), float_type) for a, e in values)


def compare_points(report, actual, expected, float_type):
    if not isinstance(actual, list) or not all(isinstance(p, list) and len(p) == 3 for p in actual):
        report.add("FAIL", "points", "not a list of [x, y, z]")
        return
    compare_items(report, "points", actual, expected, lambda p, q: point_equal(p, q, float_type),
                  lambda k, p, q: f"point {k}: expected {text(q)}, got {text(p)}", "points",
                  f"{len(expected)} points {precision(float_type)}")


def cell_equal(a, e):
    if not (isinstance(a, list) and len(a) == 2 and isinstance(a[1], list)):
        return False
    ids_equal = len(a[1]) == len(e[1]) and all(not isinstance(x, bool) and x == y for x, y in zip(a[1], e[1]))
    return a[0] == e[0] and ids_equal


def compare_cells(report, actual, expected):
    if not isinstance(actual, list):
        report.add("FAIL", "cells", "not a list")
        return
    compare_items(report, "cells", actual, expected, cell_equal,
                  lambda k, a, e: f"cell {k}: expected {json.dumps(e)}, got {json.dumps(a)}", "cells",
                  f"{len(expected)} cells, types and ids exact")


def compare_array(report, label, a, e, with_roles=True):
    if not isinstance(a, dict):
        report.add("FAIL", label, "not an object")
        return
    expected_type, actual_type = e.get("type"), a.get("type")
    widened = False
    if actual_type == expected_type:
        report.add("OK", f"{label} type", expected_type)
    elif holds_every_value(actual_type, expected_type):
        widened = True
        report.add("NOTE", f"{label} type", f"{actual_type} is wider than the expected {expected_type}")
    else:
        report.add("FAIL", f"{label} type", f"expected {expected_type}, got {text(actual_type)}")
    report.exact(f"{label} components", a.get("components"), e.get("components"))
    report.exact(f"{label} tuples", a.get("tuples"), e.get("tuples"))
    if "values" in a:
        compare_values(report, f"{label} values", a["values"], e.get("values", []), expected_type,
                       e.get("components") or 1)
    else:
        report.add("FAIL", f"{label} values", "no values")
    if "vtk_type" in a and a["vtk_type"] != e.get("vtk_type"):
        # A wider type has another name of its own.
        report.add("NOTE" if widened else "FAIL", f"{label} vtk_type",
                   f"expected {text(e.get('vtk_type'))}, got {text(a['vtk_type'])}")
    elif "vtk_type" in a:
        report.add("OK", f"{label} vtk_type", text(a["vtk_type"]))
    if "roles" in a and with_roles:
        got, want = a["roles"] or [], sorted(e.get("roles") or [])
        ok = isinstance(got, list) and sorted(str(r) for r in got) == want
        report.check(ok, f"{label} roles", json.dumps(want), f"expected {json.dumps(want)}, got {json.dumps(got)}")
    if "component_names" in a:
        got, want = a["component_names"] or [], e.get("component_names") or []
        if any(got) or want:
            report.exact(f"{label} component_names", got, want)
        else:
            report.add("OK", f"{label} component_names", "none")
    if "lookup_table" in a:
        compare_lookup_table(report, f"{label} lookup_table", a["lookup_table"], e.get("lookup_table"))


def compare_lookup_table(report, check, got, want):
    if not got and not want:
        report.add("OK", check, "none")
    elif not want:
        report.add("FAIL", check, "expected none")
    elif not got:
        report.add("FAIL", check, "expected a lookup table, got none")
    else:
        problems = []
        if "num_colors" in got and got["num_colors"] != want.get("num_colors"):
            problems.append(f"num_colors: expected {want.get('num_colors')}, got {got['num_colors']}")
        if "rgba_u8" in got and got["rgba_u8"] != want.get("rgba_u8"):
            problems.append("rgba_u8 differs")
        report.check(not problems, check, f"{want.get('num_colors')} colours", "; ".join(problems))


def compare_arrays(report, section, actual, expected):
    if not isinstance(actual, list) or not all(isinstance(a, dict) for a in actual):
        report.add("FAIL", section, "not a list of arrays")
        return
    left = {}
    for a in actual:
        left.setdefault(a.get("name"), []).append(a)
    for e in expected:
        label = f"{section} {text(e.get('name'))}"
        same_name = left.get(e.get("name"), [])
        if same_name:
            compare_array(report, label, same_name.pop(0), e)
        else:
            report.add("FAIL", label, f"missing ({e.get('type')} x{e.get('components')}, {e.get('tuples')} tuples)")
    for name, rest in left.items():
        for a in rest:
            report.add("FAIL", f"{section} {text(name)}",
                       f"extra array ({a.get('type')} x{a.get('components')}), not in the expected reading")


def compare_structure(report, actual, expected):
    for key in ("dimensions", "origin", "spacing", "coordinates"):
        if key not in actual:
            continue
        got, want = actual[key], expected.get(key)
        if want is None:
            report.add("NOTE", key, "not in EXPECTED (not compared)")
        elif key == "dimensions":
            report.exact(key, got, want)
        elif key in ("origin", "spacing"):
            ok = isinstance(got, list) and len(got) == len(want) and \
                all(same_value(x, y, "Float64")[0] for x, y in zip(got, want))
            report.check(ok, key, text(want), f"expected {text(want)}, got {text(got)}")
        elif not isinstance(got, list) or len(got) != len(want):
            report.add("FAIL", key, f"expected {len(want)} coordinate arrays")
        else:
            for axis, a, e in zip("xyz", got, want):
                compare_array(report, f"coordinates {axis}", a, e, with_roles=False)


def compare(actual, expected, skip):
    report = Report()
    for key in skip:
        report.add("NOTE", key, "not compared (--skip)")
    for key in REQUIRED:
        if key not in actual and key not in skip:
            report.add("FAIL", key, "missing")
    for key in ("dataset_type", "num_points"):
        if key in actual:
            report.exact(key, actual[key], expected.get(key))
    if "points_type" in actual:
        got, want = actual["points_type"], expected.get("points_type")
        if want is None:
            if got is not None:
                report.add("NOTE", "points_type", f"{text(got)}; the expected points are implicit (not compared)")
        elif got == want:
            report.add("OK", "points_type", want)
        elif holds_every_value(got, want):
            report.add("NOTE", "points_type", f"{got} is wider than the expected {want}")
        else:
            report.add("FAIL", "points_type", f"expected {want}, got {text(got)}")
    compare_structure(report, actual, expected)
    if "points" in actual:
        compare_points(report, actual["points"], expected.get("points", []), expected.get("points_type") or "Float64")
    if "num_cells" in actual:
        report.exact("num_cells", actual["num_cells"], expected.get("num_cells"))
    if "cells" in actual:
        compare_cells(report, actual["cells"], expected.get("cells", []))
    for section in ("point_data", "cell_data", "field_data"):
        if section in actual and section not in skip:
            compare_arrays(report, section, actual[section], expected.get(section, []))
    return report


def load(path, what):
    try:
        with (sys.stdin if path == "-" else open(path, encoding="utf-8")) as f:
            value = json.load(f)
    except (OSError, UnicodeDecodeError, ValueError) as exc:
        return None, f"{what}: {exc}"
    if not isinstance(value, dict):
        return None, f"{what} is not a JSON object"
    return value, None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("actual")
    parser.add_argument("expected")
    parser.add_argument("--problems", action="store_true", help="print only the FAIL and NOTE rows")
    parser.add_argument("--skip", action="append", default=[], choices=["field_data"],
                        help="a section left out of the comparison")
    args = parser.parse_args()
    actual, error = load(args.actual, "ACTUAL")
    expected, error = (None, error) if error else load(args.expected, "EXPECTED")
    if error:
        report = Report()
        report.add("FAIL", "read", error)
        print(report.render(args.problems))
        return 2
    report = compare(actual, expected, tuple(args.skip))
    print(report.render(args.problems))
    return 1 if report.failed() else 0


if __name__ == "__main__":
    sys.exit(main())
