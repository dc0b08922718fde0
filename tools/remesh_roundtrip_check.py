#!/usr/bin/python3
"""The reference round-trip check with the save rule of this project's mesh-to-VTK conversion.

    /usr/bin/python3 tools/remesh_roundtrip_check.py IN OUT [--via mesh|host] [--json]

Runs vtkref/roundtrip_check.py (found in $SKELDA_SHARED_DIR/vtkref, else in the shared folder
beside the checkout) with its save rule S1 for polygon meshes amended: a face of one vertex is
written as a vertex cell (type 1) and a face of two vertices as a line cell (type 3), never as
a polygon; a face without vertices has no cell. Poly data (".vtp", ".vtk") holds the cells in
VTK's section order: the one-vertex faces, then the two-vertex faces, then the polygons, each
in face order; an unstructured grid (".vtu") keeps the face order. Cell data follow the cells.
Everything else is the shared script's.
"""
import os
import sys
from pathlib import Path


def vtkref_dir():
    shared = os.environ.get("SKELDA_SHARED_DIR")
    if shared:
        return Path(shared) / "vtkref"
    return Path(__file__).resolve().parent.parent.parent / "shared" / "vtkref"


sys.path.insert(0, str(vtkref_dir()))
import roundtrip_check as rc  # noqa: E402

_face_types = rc.face_types
_expected_output = rc.expected_output


def face_types(n, ugrid=False):
    return {rc.VTK_VERTEX} if n == 1 else _face_types(n, ugrid)


def expected_output(m, out_ext, via):
    e = _expected_output(m, out_ext, via)
    if e.kind != "poly":
        return e
    sizes = [len(ids) for ids, _ in e.cells]
    if out_ext == ".vtu":
        rows = [k for k, n in enumerate(sizes) if n > 0]
    else:
        rows = [k for k, n in enumerate(sizes) if n == 1] + [k for k, n in enumerate(sizes) if n == 2] + \
            [k for k, n in enumerate(sizes) if n >= 3]
    if rows == list(range(len(sizes))):
        return e
    e.rules.append("S1 amended: faces of 1 and 2 vertices as vertex and line cells in VTK's order, "
                   "faces of none left out")
    e.cells = [e.cells[k] for k in rows]
    e.cell = [rc.gather(a, rows) for a in e.cell]
    e.alt_cell = e.strip_alt = None
    return e


rc.face_types = face_types
rc.expected_output = expected_output

if __name__ == "__main__":
    sys.exit(rc.main())
