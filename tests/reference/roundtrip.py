#!/usr/bin/python3
"""Checks a file the project saved from a loaded mesh against the file it loaded, both read
with the reference VTK library.

    /usr/bin/python3 tests/reference/roundtrip.py [--via mesh|host] IN OUT

IN is a file the project read (".vtk", ".vtu", ".vtp", ".pvtu", ".pvtp"), OUT the file it
wrote (".vtk", ".vtu" or ".vtp"): with --via mesh (the default) `vtkmodel remesh IN OUT`,
which saves the loaded mesh itself; with --via host `vtkhost convert IN OUT`, which loads IN
into the host's geometry through the plug-in and saves that geometry. From the library's
reading of IN the check derives the mesh the project's load makes and what its save writes,
then compares OUT with that: data-set type, points, cells (types and ids, in order), and every
point and cell array (name, type, components, tuples, values). One row per check, OK or FAIL,
then PASS or FAIL.

Load (the first kind that gives a mesh; a parallel file's pieces are converted one by one in
piece order and joined):
  1. Not for ".vtp" and ".pvtp": unstructured grids give an unstructured mesh of their
     triangles (type 5, 3 ids) and tetrahedra (10, 4 ids), in order, when some piece has one;
     every point is kept.
  2. A polygon mesh, when it gets a face. Unstructured grids: a line of 2 ids, a triangle of
     3, a quad of 4 and a polygon make one face, a poly-line one 2-point face per segment,
     other cells none (a piece with such cells and no face is skipped). Poly data: every
     polygon, then every strip (one face of the strip's points), then every line as 2-point
     faces.
  3. A point cloud of the points that vertex cells name: unstructured grids the points of
     vertex cells of 1 id and of poly-vertex cells, in cell order (a piece with other cells
     only is skipped; no point at all gives nothing); poly data the points of the verts
     section, or every point when it has no vertex cell.
  4. Nothing (other data sets, or no kind fits): the save writes an empty point cloud.
Arrays: point data become vertex attributes (a cloud's taken through its point list), cell
data follow the kept cells and faces (a face takes the values of the VTK cell it came from;
poly-data cells are numbered verts, lines, polys, strips); clouds keep no cell data. An array
is imported when its kind and component count name an element type: the active scalars
(SCALARS items) with 1 to 4 components, vectors and normals with 3, tensors with 9, texture
coordinates with 1 to 4, any other array (a FIELD array in legacy files) with 1 to 16; not
colour scalars, lookup tables or data-set field data. Values keep their type, Bit arrays
become UInt8. Pieces join by name: an attribute missing from a piece, or of another type
there, is zero over that piece's elements.
Save: points as Float64; an unstructured mesh as an unstructured grid of its cells; a polygon
mesh as poly data (".vtk", ".vtp": the faces of 1 vertex as vertex cells, then those of 2 as
lines, then the others as polygons, each in face order) or as an unstructured grid (".vtu":
faces in order as Vertex 1, Line 3 or Polygon 7); faces without vertices are left out; cell
data follow the cells written. A point cloud as poly data of one verts cell naming every
point, or as an unstructured grid of one vertex cell per point. No data-set field data.

Via the host (the mesh goes into the host's geometry, and the save builds a mesh from that):
  H1. Points become the host's 32-bit float positions, every one of the mesh's points; OUT
      holds them as Float64, exactly the 32-bit values.
  H2. An unstructured mesh's triangles become 3-vertex polygons and its tetrahedra
      tetrahedra, a polygon mesh's faces polygons, in order; a point cloud is points only.
  H3. Vertex attributes become point attributes, cell and face attributes primitive
      attributes, face-vertex attributes vertex attributes. Only values of Int8, Int32, Int64,
      Float32 and Float64 with 1 to 16 components cross: unsigned and 16-bit integers (and so
      Bit arrays) and 3x3 tensors are left out. Names are made valid variable names (every
      byte but ASCII letters, digits and "_" as "_", a "_" before a leading digit). A name met
      twice in one class keeps the first attribute: one of the same type takes the later
      values in the components both have, one of another type is left out. A Float32 point
      array named "P" writes the positions, any other is left out.
  H4. The save builds its mesh from the host's primitives in order: ".vtk" and ".vtu" an
      unstructured mesh of the tetrahedra and 3-vertex polygons (other polygons are left
      out), ".vtp" a polygon mesh of every polygon (tetrahedra are left out); with no such
      primitive, a point cloud of every point with the point attributes. Then the save rules
      above. Primitive attributes follow the primitives kept; point attributes all points;
      vertex attributes never reach OUT (unstructured grids and XML files do not carry them).

Values: integers exact; floats at the precision of their type (Float32 within
2**-23 |e| + 1e-38, Float64 within 1e-15 |e| + 1e-300), as the points of IN's points type
(via the host, at Float64 precision after H1).

Exit status: 0 everything holds, 1 a difference, 2 a file could not be read.
Needs Debian's python3 with python3-vtk9 and python3-numpy.
"""
import html
import re
import sys
from pathlib import Path

import numpy as np

sys.dont_write_bytecode = True  # the checkout stays as it is
sys.path.insert(0, str(Path(__file__).resolve().parent))
import describe  # noqa: E402
import legacy_items  # noqa: E402

VERTEX, POLY_VERTEX, LINE, POLY_LINE, TRIANGLE, POLYGON, QUAD, TETRA = 1, 2, 3, 4, 5, 7, 9, 10
TOLERANCE = {"Float32": (2.0 ** -23, 1e-38), "Float64": (1e-15, 1e-300)}


class Array:
    """One array as the project holds it: name, value type, components, tuples (rows)."""

    def __init__(self, name, type_name, components, rows, tensor=False):
        self.name, self.type, self.components, self.tensor = name, type_name, components, tensor
        self.rows = np.asarray(rows).reshape(-1, max(components, 1))

    def take(self, indices):
        rows = self.rows[np.asarray(indices, dtype=np.int64)] if len(indices) else self.rows[:0]
        return Array(self.name, self.type, self.components, rows, self.tensor)

    def zeros(self, n):
        return np.zeros((n, self.rows.shape[1]), dtype=self.rows.dtype)


class Piece:
    """A data set as the library reads it, with the arrays the project imports from it."""

    def __init__(self, path):
        data, _, self.messages = describe.read(path)
        self.path = path
        self.type = data.GetClassName()
        self.points_type = describe.TYPE_NAMES.get(data.GetPoints().GetDataType()) \
            if data.IsA("vtkPointSet") and data.GetPoints() is not None else None
        self.points = np.array([data.GetPoint(i) for i in range(data.GetNumberOfPoints())]).reshape(-1, 3)
        self.cells = describe.cells_of(data)
        self.num_verts = data.GetNumberOfVerts() if data.IsA("vtkPolyData") else 0
        self.point = self.arrays(data.GetPointData())
        self.cell = self.arrays(data.GetCellData())
        self.field = self.arrays(data.GetFieldData())

    @staticmethod
    def arrays(attributes):
        out = []
        for i in range(attributes.GetNumberOfArrays()):
            a = attributes.GetAbstractArray(i)
            if a is None or not a.IsA("vtkDataArray"):
                continue
            type_name = describe.TYPE_NAMES.get(a.GetDataType(), a.GetDataTypeAsString())
            out.append(Array(a.GetName(), type_name, a.GetNumberOfComponents(), describe.flat_values(a)))
        return out


# ---- which arrays the load imports ------------------------------------------------------

def xml_roles(path):
    """The role attributes (Scalars=, Vectors=, ...) of the PointData and CellData elements."""
    head = path.read_bytes()
    cut = head.find(b"<AppendedData")
    head = (head if cut < 0 else head[:cut]).decode("utf-8", "replace")
    roles = {}
    for section, tag in (("point", "PointData"), ("cell", "CellData")):
        m = re.search(r"<%s\b([^>]*)>" % tag, head)
        attributes = re.findall(r'(\w+)\s*=\s*"([^"]*)"', m.group(1)) if m else []
        roles[section] = {k: html.unescape(v) for k, v in attributes}
    return roles


def xml_shape(array, roles):
    """How an XML array is imported ("tuple", "tensor") or None; its kind comes from the role
    naming it."""
    n = array.components
    is_role = lambda key: roles.get(key) == array.name  # noqa: E731
    if is_role("Scalars"):
        return "tuple" if 1 <= n <= 4 else None
    if (is_role("Vectors") or is_role("Normals")) and n == 3:
        return "tuple"
    if is_role("Tensors") and n == 9:
        return "tensor"
    if is_role("TCoords") and n < 4:
        return "tuple" if n >= 1 else None
    return "tuple" if 1 <= n <= 16 else None


def legacy_shape(item):
    """How the array of a legacy item is imported ("tuple", "tensor") or None."""
    if item is None:
        return None
    n = item.components
    if item.kind in ("SCALARS", "TEXTURE_COORDINATES"):
        return "tuple" if 1 <= n <= 4 else None
    if item.kind in ("VECTORS", "NORMALS"):
        return "tuple"
    if item.kind == "TENSORS":
        return "tensor"
    if item.kind == "FIELD" and item.field != "face_vertex_attributes":
        # That field holds a polygon mesh's face-vertex values, which the round trip does not check.
        return "tuple" if 1 <= n <= 16 else None
    return None  # colour scalars, 6-component tensors, ids


def keep_imported(piece):
    """Keeps the arrays the load imports, marked as tensors where they are; Bit becomes UInt8."""
    if piece.path.suffix.lower() == ".vtk":
        items = {(i.section, i.name): i for i in legacy_items.items(piece.path) if i.kind != "LOOKUP_TABLE"}
        shape = lambda section, a: legacy_shape(items.get((section, a.name)))  # noqa: E731
    else:
        roles = xml_roles(piece.path)
        shape = lambda section, a: xml_shape(a, roles[section])  # noqa: E731
    for section in ("point", "cell"):
        kept = []
        for a in getattr(piece, section):
            s = shape(section, a)
            if s is None:
                continue
            a.tensor = s == "tensor"
            if a.type == "Bit":
                a.type, a.rows = "UInt8", a.rows.astype(np.uint8)
            kept.append(a)
        setattr(piece, section, kept)


# ---- the load ---------------------------------------------------------------------------

class Mesh:
    def __init__(self, kind):
        self.kind = kind  # "mesh", "poly", "cloud" or "none"
        self.points = np.zeros((0, 3))
        self.cells = []  # mesh: (type, ids); poly: ids of each face
        self.point = []
        self.cell = []

    def num_elements(self):
        return len(self.cells)


def mesh_of_grid(piece):
    kept = [(c, t, ids) for c, (t, ids) in enumerate(piece.cells)
            if (t == TRIANGLE and len(ids) == 3) or (t == TETRA and len(ids) == 4)]
    m = Mesh("mesh")
    m.points = piece.points
    m.cells = [(t, ids) for _, t, ids in kept]
    m.point = piece.point if len(piece.points) else []
    m.cell = [a.take([c for c, _, _ in kept]) for a in piece.cell] if kept else []
    return m


def faces_of_grid(piece):
    faces, dropped = [], 0
    for c, (t, ids) in enumerate(piece.cells):
        n = len(ids)
        if (t == LINE and n == 2) or (t == TRIANGLE and n == 3) or (t == QUAD and n == 4) or t == POLYGON:
            faces.append((c, ids))
        elif t == POLY_LINE:
            faces += [(c, ids[k:k + 2]) for k in range(n - 1)]
        else:
            dropped += 1
    return None if not faces and dropped else faces


def faces_of_poly_data(piece):
    """Polygons, then strips, then line segments, each with its VTK cell number."""
    polys, strips, lines = [], [], []
    for c, (t, ids) in enumerate(piece.cells):
        if t in (TRIANGLE, QUAD, POLYGON):
            polys.append((c, ids))
        elif t == 6:
            strips.append((c, ids))
        elif t in (LINE, POLY_LINE):
            lines += [(c, ids[k:k + 2]) for k in range(len(ids) - 1)]
    return polys + strips + lines


def poly_of(piece):
    faces = faces_of_grid(piece) if piece.type == "vtkUnstructuredGrid" else faces_of_poly_data(piece)
    if faces is None:
        return None
    m = Mesh("poly")
    m.points = piece.points
    m.cells = [ids for _, ids in faces]
    m.point = piece.point
    m.cell = [a.take([c for c, _ in faces]) for a in piece.cell]
    return m


def cloud_of(piece):
    if piece.type == "vtkUnstructuredGrid":
        rows, dropped = [], 0
        for t, ids in piece.cells:
            if t == POLY_VERTEX or (t == VERTEX and len(ids) == 1):
                rows += ids
            else:
                dropped += 1
        if not rows and dropped:
            return None
    elif piece.num_verts:
        rows = [i for _, ids in piece.cells[:piece.num_verts] for i in ids]
    else:
        rows = list(range(len(piece.points)))
    m = Mesh("cloud")
    m.points = piece.points[np.asarray(rows, dtype=np.int64)] if rows else np.zeros((0, 3))
    m.point = [a.take(rows) for a in piece.point]
    return m


def merged(ours, a, theirs, o):
    """Attribute lists of a and o elements joined by name; zeros where a piece has none."""
    out = {x.name: x for x in ours}
    for y in theirs:
        x = out.get(y.name)
        if x is None:
            out[y.name] = Array(y.name, y.type, y.components, np.concatenate([y.zeros(a), y.rows]), y.tensor)
        elif (x.type, x.components, x.tensor) == (y.type, y.components, y.tensor):
            x.rows = np.concatenate([x.rows, y.rows])
    for x in out.values():
        if len(x.rows) < a + o:
            x.rows = np.concatenate([x.rows, x.zeros(a + o - len(x.rows))])
    return list(out.values())


def join(meshes, kind):
    joined = None
    for m in meshes:
        if m is None:
            continue
        if joined is None:
            joined = m
            continue
        shift = len(joined.points)
        joined.point = merged(joined.point, shift, m.point, len(m.points))
        joined.cell = merged(joined.cell, joined.num_elements(), m.cell, m.num_elements())
        joined.points = np.concatenate([joined.points, m.points])
        if kind == "mesh":
            joined.cells += [(t, [i + shift for i in ids]) for t, ids in m.cells]
        else:
            joined.cells += [[i + shift for i in ids] for ids in m.cells]
    return joined if joined is not None else Mesh(kind)


def load(pieces, extension):
    types = {p.type for p in pieces}
    if types == {"vtkUnstructuredGrid"} and extension not in (".vtp", ".pvtp"):
        m = join([mesh_of_grid(p) for p in pieces], "mesh")
        if m.cells:
            return m
    if types <= {"vtkUnstructuredGrid", "vtkPolyData"} and len(types) == 1:
        m = join([poly_of(p) for p in pieces], "poly")
        if m.cells:
            return m
        m = join([cloud_of(p) for p in pieces], "cloud")
        if types == {"vtkPolyData"} or len(m.points):
            return m
    return Mesh("none")


# ---- the host road ----------------------------------------------------------------------

HOST_TYPES = {"Int8", "Int32", "Int64", "Float32", "Float64"}


def host_name(name):
    """The name made a valid variable name, as the host's attributes take it (H3)."""
    out = "".join(c if c.isascii() and (c.isalnum() or c == "_") else "_" for c in name.encode("utf-8").decode("latin-1"))
    return "_" + out if out[:1].isdigit() else out


def host_class(arrays, positions=None):
    """The attributes one host class makes of a mesh location's arrays (H3). `positions`
    (point class only) is overwritten by a Float32 array named "P"."""
    out = {}
    for a in arrays:
        if a.type not in HOST_TYPES or a.tensor or not 1 <= a.components <= 16:
            continue
        name = host_name(a.name)
        if not name:
            continue
        if positions is not None and name == "P":
            if a.type == "Float32":
                n = min(a.components, 3)
                positions[:, :n] = a.rows[:, :n].astype(np.float32)
            continue
        first = out.get(name)
        if first is None:
            out[name] = Array(name, a.type, a.components, a.rows.copy())
        elif first.type == a.type:
            n = min(first.components, a.components)
            first.rows[:, :n] = a.rows[:, :n]
    return list(out.values())


def via_host(m, extension):
    """The mesh the save builds from the host's geometry after m was loaded into it (H1-H4)."""
    if m.kind == "none":
        return m
    points = m.points.astype(np.float32)
    point = host_class(m.point, points if len(points) else None)
    cell = host_class(m.cell) if m.kind in ("mesh", "poly") else []
    # The host's primitives, in order: (tetrahedron?, point ids).
    if m.kind == "mesh":
        primitives = [(t == TETRA, ids) for t, ids in m.cells]
    elif m.kind == "poly":
        primitives = [(False, ids) for ids in m.cells]
    else:
        primitives = []
    if extension in (".vtk", ".vtu"):
        rows = [k for k, (tet, ids) in enumerate(primitives) if tet or len(ids) == 3]
        out = Mesh("mesh")
        out.cells = [(TETRA if primitives[k][0] else TRIANGLE, primitives[k][1]) for k in rows]
    else:
        rows = [k for k, (tet, _) in enumerate(primitives) if not tet]
        out = Mesh("poly")
        out.cells = [primitives[k][1] for k in rows]
    if not rows:
        out = Mesh("cloud")
    out.points = points.astype(np.float64)
    out.point = point
    out.cell = [a.take(rows) for a in cell] if rows else []
    return out


# ---- the save ---------------------------------------------------------------------------

def saved(m, extension):
    """(data-set type, cells as [type, ids], point arrays, cell arrays) that OUT must hold."""
    grid = extension == ".vtu"
    if m.kind == "mesh":
        return "vtkUnstructuredGrid", [[t, ids] for t, ids in m.cells], m.point, m.cell
    if m.kind == "poly":
        sizes = [len(ids) for ids in m.cells]
        if grid:
            rows = [k for k, n in enumerate(sizes) if n > 0]
            cells = [[{1: VERTEX, 2: LINE}.get(sizes[k], POLYGON), m.cells[k]] for k in rows]
        else:
            rows = [k for k, n in enumerate(sizes) if n == 1] + [k for k, n in enumerate(sizes) if n == 2] + \
                [k for k, n in enumerate(sizes) if n >= 3]
            cells = [[describe.poly_cell_type({1: "verts", 2: "lines"}.get(sizes[k], "polys"), sizes[k]),
                      m.cells[k]] for k in rows]
        return ("vtkUnstructuredGrid" if grid else "vtkPolyData"), cells, m.point, [a.take(rows) for a in m.cell]
    points = m.points if m.kind == "cloud" else np.zeros((0, 3))
    point = m.point if m.kind == "cloud" else []
    n = len(points)
    if grid:
        return "vtkUnstructuredGrid", [[VERTEX, [i]] for i in range(n)], point, []
    return "vtkPolyData", [[describe.poly_cell_type("verts", n), list(range(n))]], point, []


# ---- the comparison ---------------------------------------------------------------------

class Report:
    def __init__(self):
        self.rows = []

    def add(self, ok, check, detail):
        self.rows.append(("OK" if ok else "FAIL", check, detail))

    def failed(self):
        return any(status == "FAIL" for status, _, _ in self.rows)

    def render(self):
        width = max([5] + [len(check) for _, check, _ in self.rows])
        return "\n".join(f"{status:6} {check:{width}} {detail}" for status, check, detail in self.rows)


def differences(expected, got, type_name):
    """How many values differ, and the first, at the precision of `type_name`."""
    if type_name in TOLERANCE:
        e, g = expected.astype(np.float64), got.astype(np.float64)
        rel, absolute = TOLERANCE[type_name]
        with np.errstate(invalid="ignore"):
            ok = (np.abs(g - e) <= rel * np.abs(e) + absolute) | (e == g) | (np.isnan(e) & np.isnan(g))
    else:
        ok = np.array([int(x) == int(y) for x, y in zip(expected.ravel().tolist(), got.ravel().tolist())],
                      dtype=bool).reshape(expected.shape)
    bad = np.argwhere(~ok)
    if not len(bad):
        return ""
    t, c = bad[0][0], bad[0][1]
    return f"{len(bad)} value(s) differ; first at tuple {t} component {c}: {expected[t][c]} expected, {got[t][c]} found"


def compare_arrays(report, section, expected, got):
    found = {a.name: a for a in got}
    for e in expected:
        label = f"{section} {e.name!r}"
        g = found.pop(e.name, None)
        if g is None:
            report.add(False, label, f"missing ({e.type} x{e.components}, {len(e.rows)} tuples)")
            continue
        problems = []
        if g.type != e.type:
            problems.append(f"type {g.type} instead of {e.type}")
        if g.components != e.components:
            problems.append(f"{g.components} components instead of {e.components}")
        if len(g.rows) != len(e.rows):
            problems.append(f"{len(g.rows)} tuples instead of {len(e.rows)}")
        if not problems:
            problems = [p for p in [differences(e.rows, g.rows, e.type)] if p]
        report.add(not problems, label, "; ".join(problems) or f"{e.type} x{e.components}, {len(e.rows)} tuples")
    for name, g in found.items():
        report.add(False, f"{section} {name!r}", f"extra array ({g.type} x{g.components})")


def piece_paths(path):
    if path.suffix.lower() not in (".pvtu", ".pvtp"):
        return [path]
    text = path.read_text(encoding="utf-8", errors="replace")
    sources = [re.search(r'\bSource\s*=\s*"([^"]*)"', m.group(1)) for m in re.finditer(r"<Piece\b([^>]*)>", text)]
    return [path.parent / html.unescape(s.group(1)) for s in sources if s]


def check(in_path, out_path, via="mesh"):
    report = Report()
    try:
        pieces = [Piece(p) for p in piece_paths(in_path)]
        for p in pieces:
            keep_imported(p)
        out = Piece(out_path)
    except (describe.Unreadable, legacy_items.LegacyScanError) as exc:
        report.add(False, "read", str(exc))
        return report, 2
    mesh = load(pieces, in_path.suffix.lower())
    points_type = pieces[0].points_type if pieces and pieces[0].points_type else "Float64"
    if via == "host":
        mesh = via_host(mesh, out_path.suffix.lower())
        points_type = "Float64"
    data_set_type, cells, point, cell = saved(mesh, out_path.suffix.lower())
    report.add(not out.messages, "messages", " | ".join(out.messages) or "none")
    report.add(out.type == data_set_type, "data set", f"{out.type} ({mesh.kind} loaded, {data_set_type} expected)")
    report.add(out.points_type == "Float64", "points type", f"{out.points_type}")
    points = mesh.points if mesh.kind != "none" else np.zeros((0, 3))
    if len(out.points) != len(points):
        report.add(False, "points", f"{len(out.points)} points instead of {len(points)}")
    else:
        problem = differences(points, out.points, points_type)
        report.add(not problem, "points", problem or f"{len(points)} points at {points_type} precision")
    if out.cells == cells:
        report.add(True, "cells", f"{len(cells)} cells, types and ids exact")
    else:
        first = next((k for k, (a, b) in enumerate(zip(out.cells, cells)) if a != b), min(len(out.cells), len(cells)))
        report.add(False, "cells", f"{len(out.cells)} cells instead of {len(cells)}; first difference at cell {first}: "
                   f"{out.cells[first] if first < len(out.cells) else None} instead of "
                   f"{cells[first] if first < len(cells) else None}")
    compare_arrays(report, "point", point, out.point)
    compare_arrays(report, "cell", cell, out.cell)
    report.add(not out.field, "field data", ", ".join(a.name for a in out.field) or "none")
    return report, 1 if report.failed() else 0


def main(argv):
    via = "mesh"
    if len(argv) == 5 and argv[1] == "--via" and argv[2] in ("mesh", "host"):
        via, argv = argv[2], argv[:1] + argv[3:]
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    report, status = check(Path(argv[1]), Path(argv[2]), via)
    print(report.render())
    print("PASS" if status == 0 else "FAIL")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
