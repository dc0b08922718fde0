#!/usr/bin/python3
"""Checks the benchmark inputs (bench/inputs.hpp) with the reference VTK library.

    /usr/bin/python3 bench/check_inputs.py DIR [POINTS]

Reads the three files that make_inputs wrote into DIR for POINTS (default 1000000) and fails
unless:
- every array the reference readers give equals the values rebuilt here from the generator's
  formulas (bit for bit), and the .vtu and .vtk hold the same grid;
- the tetrahedra are positive, fill the block exactly (their volumes sum to the cubes') and
  meet face to face;
- the .vtk is byte for byte what vtkUnstructuredGridWriter (binary, file version 4.2) writes
  for the grid read from the .vtu;
- the .vtu has the layout vtkXMLUnstructuredGridWriter gives the same grid (appended raw
  zlib, UInt64 headers, 32 KiB blocks): the same document attributes, arrays and block counts;
- the .vtp is inline Base64, uncompressed, big-endian with UInt64 headers.
Prints "ok" and exits 0 when everything holds; otherwise prints each failure and exits 1.
"""
import re
import struct
import sys
import tempfile
from pathlib import Path

import numpy as np
import vtk
from vtk.util import numpy_support as ns

SURFACE_KEYS = 1 << 40
problems = []


def check(ok, what):
    if not ok:
        problems.append(what)


def same(got, want, what):
    check(got.dtype == want.dtype and got.shape == want.shape and np.array_equal(got, want),
          f"{what}: {got.dtype}{got.shape} differs from the expected {want.dtype}{want.shape}")


def splitmix64(x):
    with np.errstate(over="ignore"):
        x = x + np.uint64(0x9E3779B97F4A7C15)
        x = (x ^ (x >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        x = (x ^ (x >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
    return x ^ (x >> np.uint64(31))


def jitter(keys):
    u = (splitmix64(keys.astype(np.uint64)) >> np.uint64(11)).astype(np.float64) * 2.0 ** -53
    return (u - 0.5) * 0.25


def expected_tets(n):
    p = np.arange(n ** 3, dtype=np.uint64)
    ijk = np.stack([p % n, p // n % n, p // (n * n)], axis=1).astype(np.float64)
    keys = 3 * p[:, None] + np.arange(3, dtype=np.uint64)[None, :]
    x = ijk + jitter(keys)
    d = x - (n - 1) * 0.5
    temperature = (d[:, 0] * d[:, 0] + d[:, 1] * d[:, 1] + d[:, 2] * d[:, 2]).astype(np.float32)
    velocity = np.stack([-d[:, 1], d[:, 0], 0.5 * d[:, 2]], axis=1).astype(np.float32)
    m = n - 1
    k, j, i = (a.ravel() for a in np.meshgrid(np.arange(m), np.arange(m), np.arange(m), indexing="ij"))
    material = np.repeat((i * 4 // m + 4 * (j * 4 // m) + 16 * (k * 4 // m)).astype(np.int32), 5)
    return {"points": x, "temperature": temperature, "velocity": velocity, "material": material}


def check_tetrahedra(conn, n, what):
    """Positive tetrahedra of the unjittered block that fill it exactly and meet face to face."""
    m = n - 1
    c = conn.astype(np.int64)
    lattice = np.stack([c % n, c // n % n, c // (n * n)], axis=2)  # tets x 4 x 3
    spread = lattice.max(axis=1) - lattice.min(axis=1)
    check(bool((spread <= 1).all()), f"{what}: a tetrahedron spans more than one cube")
    e = lattice[:, 1:, :] - lattice[:, :1, :]
    six_volumes = np.linalg.det(e.astype(np.float64))
    check(bool((six_volumes > 0.5).all()), f"{what}: a tetrahedron is not positive")
    check(abs(six_volumes.sum() / 6 - m ** 3) < 1e-6 * m ** 3, f"{what}: the volumes do not add up to the block's")
    faces = np.sort(np.concatenate([c[:, [1, 2, 3]], c[:, [0, 2, 3]], c[:, [0, 1, 3]], c[:, [0, 1, 2]]]), axis=1)
    _, counts = np.unique(faces, axis=0, return_counts=True)
    check(bool((counts <= 2).all()) and int((counts == 1).sum()) == 12 * m * m,
          f"{what}: the tetrahedra do not meet face to face")


def expected_surface(m):
    side = m + 1
    p = np.arange(side * side, dtype=np.uint64)
    x = (p % side).astype(np.float64) + jitter(SURFACE_KEYS + 2 * p)
    y = (p // side).astype(np.float64) + jitter(SURFACE_KEYS + 2 * p + 1)
    c = m * 0.5
    a = 1.0 / m
    dx = x - c
    dy = y - c
    gx = 2.0 * a * dx
    gy = -2.0 * a * dy
    length = np.sqrt(gx * gx + gy * gy + 1.0)
    points = np.stack([x, y, (dx * dx - dy * dy) * a], axis=1).astype(np.float32)
    normals = np.stack([-gx / length, -gy / length, 1.0 / length], axis=1).astype(np.float32)
    j, i = (a.ravel() for a in np.meshgrid(np.arange(m), np.arange(m), indexing="ij"))
    q = i + side * j
    triangles = np.stack([q, q + 1, q + side + 1, q, q + side + 1, q + side], axis=1).reshape(-1, 3)
    return {"points": points, "N": normals, "triangles": triangles}


def read(reader_class, path):
    reader = reader_class()
    reader.SetFileName(str(path))
    reader.Update()
    return reader.GetOutput()


def array(data, name):
    a = data.GetArray(name)
    return None if a is None else ns.vtk_to_numpy(a)


def grid_arrays(grid):
    pd, cd = grid.GetPointData(), grid.GetCellData()
    return {
        "points": ns.vtk_to_numpy(grid.GetPoints().GetData()),
        "temperature": array(pd, "temperature"),
        "velocity": array(pd, "velocity"),
        "material": array(cd, "material"),
        "connectivity": ns.vtk_to_numpy(grid.GetCells().GetConnectivityArray()),
        "offsets": ns.vtk_to_numpy(grid.GetCells().GetOffsetsArray()),
        "types": ns.vtk_to_numpy(grid.GetCellTypesArray()),
        "active": (pd.GetScalars() and pd.GetScalars().GetName(), pd.GetVectors() and pd.GetVectors().GetName(),
                   cd.GetScalars() and cd.GetScalars().GetName()),
    }


def check_grid(got, want, n, what):
    for name, values in want.items():
        if got[name] is None:
            problems.append(f"{what}: no array {name}")
        else:
            same(got[name], values, f"{what} {name}")
    cells = want["material"].size
    same(got["offsets"], np.arange(0, 4 * cells + 1, 4, dtype=got["offsets"].dtype), f"{what} offsets")
    same(got["types"], np.full(cells, vtk.VTK_TETRA, dtype=np.uint8), f"{what} types")
    check(got["active"] == ("temperature", "velocity", "material"), f"{what}: active attributes {got['active']}")
    check_tetrahedra(got["connectivity"].reshape(-1, 4), n, what)


ATTRIBUTES = re.compile(rb'(\w+)="([^"]*)"')


def xml_head(text):
    """The document's attributes, each DataArray's (less the ranges) and the data sections' own."""
    root = dict(ATTRIBUTES.findall(re.search(rb"<VTKFile([^>]*)>", text).group(1)))
    arrays = [{k: v for k, v in ATTRIBUTES.findall(tag) if k not in (b"RangeMin", b"RangeMax")}
              for tag in re.findall(rb"<DataArray([^>]*?)/?>", text)]
    sections = re.findall(rb"<(PointData|CellData)([^>]*)>", text)
    return root, arrays, sections


def appended_layout(path):
    """xml_head of an appended file with each array's offset replaced by its first three header words."""
    head, _, appended = path.read_bytes().partition(b'<AppendedData encoding="raw">')
    appended = appended[appended.index(b"_") + 1:]
    root, arrays, sections = xml_head(head)
    for a in arrays:
        a[b"blocks"] = struct.unpack_from("<3Q", appended, int(a.pop(b"offset")))
    return root, arrays, sections


def check_tets(vtu, legacy, n):
    want = expected_tets(n)
    grid = read(vtk.vtkXMLUnstructuredGridReader, vtu)
    from_vtu = grid_arrays(grid)
    check_grid(from_vtu, want, n, vtu.name)
    from_vtk = grid_arrays(read(vtk.vtkUnstructuredGridReader, legacy))
    check_grid(from_vtk, want, n, legacy.name)
    same(from_vtk["connectivity"], from_vtu["connectivity"], f"{legacy.name} connectivity against the .vtu's")

    with tempfile.TemporaryDirectory() as tmp:
        rewritten = Path(tmp) / "rewritten.vtk"
        w = vtk.vtkUnstructuredGridWriter()
        w.SetInputData(grid)
        w.SetFileName(str(rewritten))
        w.SetFileTypeToBinary()
        w.SetFileVersion(42)
        w.Write()
        check(rewritten.read_bytes() == legacy.read_bytes(), f"{legacy.name} is not what the reference writer writes")

        rewritten = Path(tmp) / "rewritten.vtu"
        w = vtk.vtkXMLUnstructuredGridWriter()
        w.SetInputData(grid)
        w.SetFileName(str(rewritten))
        w.SetDataModeToAppended()
        w.EncodeAppendedDataOff()
        w.SetCompressorTypeToZLib()
        w.SetHeaderTypeToUInt64()
        w.Write()
        check(appended_layout(rewritten) == appended_layout(vtu),
              f"{vtu.name} is not laid out as the reference writer lays it out")


def check_surface(vtp, m):
    want = expected_surface(m)
    surface = read(vtk.vtkXMLPolyDataReader, vtp)
    same(ns.vtk_to_numpy(surface.GetPoints().GetData()), want["points"], f"{vtp.name} points")
    normals = surface.GetPointData().GetNormals()
    check(normals is not None and normals.GetName() == "N", f"{vtp.name}: no normals N")
    if normals is not None:
        same(ns.vtk_to_numpy(normals), want["N"], f"{vtp.name} N")
    polys = surface.GetPolys()
    same(ns.vtk_to_numpy(polys.GetConnectivityArray()).reshape(-1, 3).astype(np.int64), want["triangles"],
         f"{vtp.name} triangles")
    offsets = ns.vtk_to_numpy(polys.GetOffsetsArray())
    same(offsets, np.arange(0, offsets.size * 3, 3, dtype=offsets.dtype), f"{vtp.name} offsets")
    check(surface.GetNumberOfCells() == polys.GetNumberOfCells(), f"{vtp.name}: cells other than polygons")
    root, arrays, _ = xml_head(vtp.read_bytes())
    check(root.get(b"byte_order") == b"BigEndian" and root.get(b"header_type") == b"UInt64" and
          b"compressor" not in root, f"{vtp.name}: document attributes {root}")
    check(all(a.get(b"format") == b"binary" for a in arrays), f"{vtp.name}: an array not inline binary")


def main():
    folder = Path(sys.argv[1])
    points = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    name = f"{{}}_{points}.{{}}"
    check_tets(folder / name.format("tets", "vtu"), folder / name.format("tets", "vtk"),
               max(2, round(points ** (1 / 3))))
    check_surface(folder / name.format("surface", "vtp"), max(1, round(points ** 0.5)))
    for p in problems:
        print(p)
    if not problems:
        print("ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
