#!/usr/bin/python3
"""Loads and saves of the benchmark inputs, the project's against the reference VTK library's,
in the same run.

    /usr/bin/python3 bench/compare_vtk.py [--build DIR] [--inputs DIR] [--points N] [--runs N]
                                          [--road model|host] [--timing process|bench]
                                          [--load-cmd TEMPLATE] [--save-cmd TEMPLATE]

The inputs (bench/inputs.hpp) are made first by DIR/bench/make_inputs, which writes only the
files that are missing. Every measurement runs in a fresh process; runs of the two sides take
turns, and the best time of --runs runs counts. Peak resident memory is the process's own
(ru_maxrss, which this lean parent does not raise): for VTK a Python process that has imported
vtk, whose resident size before reading is printed below the tables.

- Loads. VTK: reader.Update() alone (vtkXMLUnstructuredGridReader, vtkUnstructuredGridReader,
  vtkXMLPolyDataReader). Project: the whole command --load-cmd.
- Saves. VTK: writer.Write() alone of the data set read from the file, as the project saves it:
  XML inline binary (Base64), uncompressed, UInt64 headers, big-endian; legacy binary, file
  version 4.2 (count-prefixed cells, as the project writes). Project: the whole command
  --save-cmd, reading included.

A command template is split like a shell line (but run without a shell); in each word {in} is
the input file, {out} the file to save (same extension, in a temporary folder) and {build} the
build folder. --road picks the default templates: "model" (file to VTK model and back, no mesh:
`vtkmodel info {in}`, `vtkmodel convert {in} {out}`) or "host" (the whole road through the
plug-in into a host detail and back: `vtkhost info {in}`, `vtkhost convert {in} {out}`).

--timing picks what the project's time is: "process" (the default), the whole command's wall
time; or "bench", the in-process time of DIR/bench/road_bench (one iteration per run, the best
counting): a load through the translator from the file into a fresh detail (freeing it left
out), and a save from a detail loaded beforehand into bytes in memory, as VTK's times leave
out everything but the read or the write. With "bench" the tables also give the project's own
stages apart from the stand-in host's work (road_bench's project_ms), against VTK's time. The
peaks are still those of the commands, which are run once; a save's command loads its input
first. --threads N limits road_bench's host, and so the plug-in, to N threads.
"""
import argparse
import json
import os
import shlex
import subprocess
import sys
import tempfile
import time
from pathlib import Path

FILES = (("tets", "vtu"), ("tets", "vtk"), ("surface", "vtp"))
ROADS = {"model": ("{build}/tools/vtkmodel info {in}", "{build}/tools/vtkmodel convert {in} {out}"),
         "host": ("{build}/tools/vtkhost info {in}", "{build}/tools/vtkhost convert {in} {out}")}


# ---- the reference side, in a child process of its own ---------------------------------------

def status_kib(field):
    for line in Path("/proc/self/status").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1])
    return 0


def reference_child(mode, path, out):
    import vtk
    ext = Path(path).suffix
    readers = {".vtu": vtk.vtkXMLUnstructuredGridReader, ".vtk": vtk.vtkUnstructuredGridReader,
               ".vtp": vtk.vtkXMLPolyDataReader}
    base_kib = status_kib("VmRSS")
    reader = readers[ext]()
    reader.SetFileName(path)
    start = time.perf_counter()
    reader.Update()
    seconds = time.perf_counter() - start
    if reader.GetOutput().GetNumberOfPoints() == 0:
        sys.exit(f"VTK read nothing from {path}")
    if mode == "save":
        if ext == ".vtk":
            writer = vtk.vtkUnstructuredGridWriter()
            writer.SetFileTypeToBinary()
            writer.SetFileVersion(42)
        else:
            writer = vtk.vtkXMLUnstructuredGridWriter() if ext == ".vtu" else vtk.vtkXMLPolyDataWriter()
            writer.SetDataModeToBinary()
            writer.SetCompressorTypeToNone()
            writer.SetHeaderTypeToUInt64()
            writer.SetByteOrderToBigEndian()
        writer.SetInputData(reader.GetOutput())
        writer.SetFileName(out)
        start = time.perf_counter()
        written = writer.Write()
        seconds = time.perf_counter() - start
        if written != 1:
            sys.exit(f"VTK could not write {out}")
    print(json.dumps({"seconds": seconds, "base_kib": base_kib}))


# ---- measuring ----------------------------------------------------------------------------------

class Measure:
    def __init__(self):
        self.seconds = float("inf")
        self.own_seconds = None  # the project's own stages, the best of the runs
        self.peak_kib = 0
        self.base_kib = 0

    def add(self, seconds, peak_kib, own_seconds=None):
        if own_seconds is not None:
            self.own_seconds = own_seconds if self.own_seconds is None else min(self.own_seconds, own_seconds)
        self.seconds = min(self.seconds, seconds)
        self.peak_kib = max(self.peak_kib, peak_kib)


def run(argv):
    """Runs argv; gives its wall time, its peak resident KiB and its standard output."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdout=out, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        if child.returncode != 0:
            sys.exit(f"{shlex.join(argv)} failed ({child.returncode}):\n{err.read().decode(errors='replace')}")
        return seconds, usage.ru_maxrss, out.read().decode()


def reference(mode, path, out, m):
    _, peak_kib, text = run([sys.executable, __file__, "--reference", mode, str(path), str(out)])
    report = json.loads(text.strip().splitlines()[-1])
    m.add(report["seconds"], peak_kib)
    m.base_kib = max(m.base_kib, report["base_kib"])


def project(template, build, path, out, m):
    argv = [w.replace("{in}", str(path)).replace("{out}", str(out)).replace("{build}", str(build))
            for w in shlex.split(template)]
    seconds, peak_kib, _ = run(argv)
    m.add(seconds, peak_kib)


def bench_run(build, inputs, path, load, save, threads):
    """One iteration of road_bench's load and save of `path`; adds their times (and the
    project's own) to the two measures, leaving their peaks."""
    argv = [str(build / "bench" / "road_bench"), f"--benchmark_filter=BM_(Load|Save)/{path.name}/",
            "--benchmark_min_time=0.000001", "--benchmark_format=json"]
    argv += [f"--threads={threads}"] if threads else []
    _, _, text = run(argv + [str(inputs)])
    times = {}
    for b in json.loads(text)["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit(f"road_bench: {b['name']}: {b.get('error_message')}")
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        times[b["name"].split("/")[0]] = (b["real_time"] * scale, b["project_ms"] * 1e-3)
    if set(times) != {"BM_Load", "BM_Save"}:
        sys.exit(f"road_bench gave no load and save of {path.name}")
    load.add(times["BM_Load"][0], 0, times["BM_Load"][1])
    save.add(times["BM_Save"][0], 0, times["BM_Save"][1])


# ---- the table ---------------------------------------------------------------------------------

def mb(n_bytes):
    return f"{n_bytes / 1e6:.1f}"


def table(title, rows):
    own = all(p.own_seconds is not None for _, _, _, p in rows)
    head = ("file", "VTK s", "project s", "project/VTK") + (("own s", "own/VTK") if own else ()) + (
        "VTK peak MB", "project peak MB", "file MB")
    lines = [(name, f"{v.seconds:.3f}", f"{p.seconds:.3f}", f"{p.seconds / v.seconds:.2f}")
             + ((f"{p.own_seconds:.3f}", f"{p.own_seconds / v.seconds:.2f}") if own else ())
             + (mb(1024 * v.peak_kib), mb(1024 * p.peak_kib), mb(size)) for name, size, v, p in rows]
    widths = [max(len(r[i]) for r in [head] + lines) for i in range(len(head))]
    print(title)
    for r in [head] + lines:
        print("  ".join(c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))))
    base = ", ".join(f"{name} {mb(1024 * v.base_kib)}" for name, _, v, _ in rows)
    print(f"VTK process before reading, MB: {base}\n")


def main():
    top = Path(__file__).resolve().parent.parent
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", type=Path, default=top / "build" / "release", help="the release build folder")
    ap.add_argument("--inputs", type=Path, help="where the inputs are kept (default BUILD/bench-inputs)")
    ap.add_argument("--points", type=int, default=1000000, help="about how many points each mesh has")
    ap.add_argument("--runs", type=int, default=3, help="runs of each measurement; the best counts")
    ap.add_argument("--road", choices=sorted(ROADS), default="model", help="the default project commands")
    ap.add_argument("--timing", choices=("process", "bench"), default="process",
                    help="the project's time: the command's, or road_bench's")
    ap.add_argument("--threads", type=int, default=0, help="with --timing bench: road_bench's host threads")
    ap.add_argument("--load-cmd", help="the project's load (default: the road's)")
    ap.add_argument("--save-cmd", help="the project's save (default: the road's)")
    args = ap.parse_args()
    args.load_cmd = args.load_cmd or ROADS[args.road][0]
    args.save_cmd = args.save_cmd or ROADS[args.road][1]
    build = args.build.resolve()
    inputs = args.inputs or build / "bench-inputs"
    run([str(build / "bench" / "make_inputs"), str(inputs), str(args.points)])

    print(f"{os.cpu_count()} cores, load average {' '.join(f'{x:.1f}' for x in os.getloadavg())} at the start")
    loads, saves = [], []
    with tempfile.TemporaryDirectory() as tmp:
        for stem, ext in FILES:
            path = inputs / f"{stem}_{args.points}.{ext}"
            out = Path(tmp) / f"saved.{ext}"
            m = [Measure() for _ in range(4)]
            for r in range(args.runs):
                reference("load", path, out, m[0])
                if args.timing == "bench":
                    bench_run(build, inputs, path, m[1], m[3], args.threads)
                    if r == 0:
                        for template, measure in ((args.load_cmd, m[1]), (args.save_cmd, m[3])):
                            peak = Measure()
                            project(template, build, path, out, peak)
                            measure.peak_kib = peak.peak_kib
                else:
                    project(args.load_cmd, build, path, out, m[1])
                reference("save", path, out, m[2])
                if args.timing == "process":
                    project(args.save_cmd, build, path, out, m[3])
            size = path.stat().st_size
            loads.append((path.name, size, m[0], m[1]))
            saves.append((path.name, size, m[2], m[3]))
    print(f"load average {' '.join(f'{x:.1f}' for x in os.getloadavg())} at the end; a peak below this "
          f"process's own {mb(1024 * status_kib('VmHWM'))} MB reads as that\n")
    if args.timing == "bench":
        load_what = "road_bench BM_Load, peak `" + args.load_cmd + "`"
        save_what = "road_bench BM_Save, peak `" + args.save_cmd + "`"
    else:
        load_what, save_what = f"`{args.load_cmd}`", f"`{args.save_cmd}`"
    table(f"Loads (best of {args.runs}; VTK reader.Update(), project {load_what})", loads)
    table(f"Saves (best of {args.runs}; VTK writer.Write(), project {save_what})", saves)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "--reference":
        reference_child(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        main()
