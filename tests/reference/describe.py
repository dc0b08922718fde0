#!/usr/bin/python3
"""Prints how the reference VTK library reads a file, as the JSON object the project's
`vtkmodel describe` prints (testdata/corpus/README.md, "The describe contract").

    /usr/bin/python3 tests/reference/describe.py FILE

The reader follows the extension: ".vtk" vtkDataSetReader with every attribute item and
field array read; ".vtu", ".vtp", ".vti", ".vts", ".vtr" the XML readers; ".pvtu", ".pvtp"
the parallel XML readers (every piece, appended in piece order). Floats are exact: a Float32
value (and Float32 points) as the shortest decimal that reads back as the same float32, any
other float as the shortest that reads back as the same double; NaN and infinities as the
strings "nan", "inf" and "-inf".

Exit status: 0 read cleanly; 1 read, but the library printed errors or warnings (listed
under "vtk_messages"); 2 not read (one object with "file" and "error").

Needs Debian's python3 with python3-vtk9 and python3-numpy.
"""
import json
import math
import re
import sys
from pathlib import Path

import numpy as np
from vtkmodules.util import numpy_support
from vtkmodules.vtkCommonCore import (VTK_BIT, VTK_CHAR, VTK_DOUBLE, VTK_FLOAT, VTK_ID_TYPE, VTK_INT,
                                      VTK_LONG, VTK_LONG_LONG, VTK_SHORT, VTK_SIGNED_CHAR,
                                      VTK_UNSIGNED_CHAR, VTK_UNSIGNED_INT, VTK_UNSIGNED_LONG,
                                      VTK_UNSIGNED_LONG_LONG, VTK_UNSIGNED_SHORT, vtkIdList,
                                      vtkLongArray, vtkOutputWindow, vtkStringOutputWindow)
from vtkmodules.vtkCommonDataModel import vtkDataSetAttributes
from vtkmodules.vtkIOLegacy import vtkDataSetReader
from vtkmodules.vtkIOXML import (vtkXMLImageDataReader, vtkXMLPolyDataReader,
                                 vtkXMLPPolyDataReader, vtkXMLPUnstructuredGridReader,
                                 vtkXMLRectilinearGridReader, vtkXMLStructuredGridReader,
                                 vtkXMLUnstructuredGridReader)

XML_READERS = {
    ".vtu": vtkXMLUnstructuredGridReader,
    ".vtp": vtkXMLPolyDataReader,
    ".vti": vtkXMLImageDataReader,
    ".vts": vtkXMLStructuredGridReader,
    ".vtr": vtkXMLRectilinearGridReader,
    ".pvtu": vtkXMLPUnstructuredGridReader,
    ".pvtp": vtkXMLPPolyDataReader,
}

_LONG_BITS = 8 * vtkLongArray().GetDataTypeSize()
# VTK's scalar types under their fixed-width names.
TYPE_NAMES = {
    VTK_BIT: "Bit",
    VTK_CHAR: "Int8",
    VTK_SIGNED_CHAR: "Int8",
    VTK_UNSIGNED_CHAR: "UInt8",
    VTK_SHORT: "Int16",
    VTK_UNSIGNED_SHORT: "UInt16",
    VTK_INT: "Int32",
    VTK_UNSIGNED_INT: "UInt32",
    VTK_LONG: f"Int{_LONG_BITS}",
    VTK_UNSIGNED_LONG: f"UInt{_LONG_BITS}",
    VTK_LONG_LONG: "Int64",
    VTK_UNSIGNED_LONG_LONG: "UInt64",
    VTK_ID_TYPE: "Int64",
    VTK_FLOAT: "Float32",
    VTK_DOUBLE: "Float64",
}

# The library's messages are collected instead of going to standard error.
_MESSAGES = vtkStringOutputWindow()
vtkOutputWindow.SetInstance(_MESSAGES)


class Unreadable(Exception):
    pass


def messages_since(start):
    text = (_MESSAGES.GetOutput() or "")[start:]
    out = []
    for block in text.split("\n\n"):
        block = re.sub(r"\(0x[0-9a-fA-F]+\)", "", " ".join(block.split()))
        if block:
            out.append(block)
    return out


def read(path):
    """(data set, reader class name, messages) of `path` read by its extension."""
    ext = path.suffix.lower()
    if ext == ".vtk":
        reader = vtkDataSetReader()
        for item in ("Scalars", "Vectors", "Normals", "TCoords", "Tensors", "ColorScalars", "Fields"):
            getattr(reader, f"ReadAll{item}On")()
    elif ext in XML_READERS:
        reader = XML_READERS[ext]()
    else:
        raise Unreadable(f"no reader for the extension {ext!r}")
    if not path.is_file():
        raise Unreadable(f"no such file: {path.name}")
    start = len(_MESSAGES.GetOutput() or "")
    reader.SetFileName(str(path))
    reader.Update()
    messages = messages_since(start)
    data = reader.GetOutputDataObject(0)
    if data is None or not data.IsA("vtkDataSet"):
        raise Unreadable("the reader made no data set" + "".join(f"; {m}" for m in messages))
    return data, reader.GetClassName(), messages


# ---- values -------------------------------------------------------------------------------

def number(x, type_name):
    """A float for JSON: its repr is the shortest decimal of the value in its type."""
    x = float(x)
    if math.isnan(x):
        return "nan"
    if math.isinf(x):
        return "inf" if x > 0 else "-inf"
    if type_name == "Float32":
        return float(str(np.float32(x)))
    return x


def flat_values(array):
    """The values of a vtkDataArray, tuple after tuple, as a flat numpy array."""
    if array.GetDataType() == VTK_BIT:
        return np.array([array.GetValue(i) for i in range(array.GetNumberOfValues())], dtype=np.uint8)
    if array.GetNumberOfValues() == 0:
        return np.zeros(0)
    return numpy_support.vtk_to_numpy(array).reshape(-1)


def json_values(values, type_name):
    if type_name in ("Float32", "Float64"):
        return [number(v, type_name) for v in values.tolist()]
    return [int(v) for v in values.tolist()]


def roles_of(name, attributes):
    """The attribute roles (scalars, vectors, ...) the set gives the array called `name`."""
    out = []
    for role in range(vtkDataSetAttributes.NUM_ATTRIBUTES):
        active = attributes.GetAbstractAttribute(role)
        if active is not None and active.GetName() == name:
            out.append(vtkDataSetAttributes.GetAttributeTypeAsString(role).lower())
    return out


def describe_array(array, attributes=None):
    is_numeric = array.IsA("vtkDataArray")
    if is_numeric:
        type_name = TYPE_NAMES.get(array.GetDataType(), array.GetDataTypeAsString())
    elif array.IsA("vtkStringArray"):
        type_name = "String"
    else:
        type_name = array.GetClassName()
    out = {
        "name": array.GetName(),
        "type": type_name,
        "vtk_type": array.GetDataTypeAsString(),
        "components": array.GetNumberOfComponents(),
        "tuples": array.GetNumberOfTuples(),
    }
    if attributes is not None:
        out["roles"] = roles_of(array.GetName(), attributes)
    names = [array.GetComponentName(c) for c in range(array.GetNumberOfComponents())]
    if any(names):
        out["component_names"] = [n or "" for n in names]
    if is_numeric and array.GetLookupTable() is not None:
        table = array.GetLookupTable()
        colours = table.GetTable() if table.IsA("vtkLookupTable") else None
        out["lookup_table"] = {
            "class": table.GetClassName(),
            "num_colors": table.GetNumberOfTableValues() if colours is not None else None,
            "rgba_u8": flat_values(colours).tolist() if colours is not None else None,
        }
    if is_numeric:
        out["values"] = json_values(flat_values(array), type_name)
    elif type_name == "String":
        out["values"] = [array.GetValue(i) for i in range(array.GetNumberOfValues())]
    return out


def describe_arrays(attributes, with_roles):
    out = []
    for i in range(attributes.GetNumberOfArrays()):
        array = attributes.GetAbstractArray(i)
        if array is not None:
            out.append(describe_array(array, attributes if with_roles else None))
    return out


# ---- geometry -----------------------------------------------------------------------------

def section_cells(cell_array):
    """The point ids of each cell of a vtkCellArray."""
    if cell_array is None or cell_array.GetNumberOfCells() == 0:
        return []
    offsets = numpy_support.vtk_to_numpy(cell_array.GetOffsetsArray()).tolist()
    ids = numpy_support.vtk_to_numpy(cell_array.GetConnectivityArray()).tolist()
    return [ids[offsets[k]:offsets[k + 1]] for k in range(len(offsets) - 1)]


def poly_cell_type(section, n):
    if section == "verts":
        return 1 if n == 1 else 2  # vertex, poly-vertex
    if section == "lines":
        return 3 if n == 2 else 4  # line, poly-line
    if section == "polys":
        return {3: 5, 4: 9}.get(n, 7)  # triangle, quad, polygon
    return 6  # triangle strip


def cells_of(data):
    """[type, [ids]] per cell in VTK's order. Poly-data cells are taken from the section
    arrays, not through the library's cell lookup, which cannot type a polygon of fewer
    than three points."""
    if data.IsA("vtkPolyData"):
        sections = (("verts", data.GetVerts()), ("lines", data.GetLines()), ("polys", data.GetPolys()),
                    ("strips", data.GetStrips()))
        return [[poly_cell_type(name, len(ids)), ids] for name, cells in sections for ids in section_cells(cells)]
    out = []
    ids = vtkIdList()
    for c in range(data.GetNumberOfCells()):
        data.GetCellPoints(c, ids)
        out.append([data.GetCellType(c), [ids.GetId(k) for k in range(ids.GetNumberOfIds())]])
    return out


def describe_data_set(data):
    explicit = data.IsA("vtkPointSet") and data.GetPoints() is not None
    points_type = TYPE_NAMES.get(data.GetPoints().GetDataType()) if explicit else None
    out = {"dataset_type": data.GetClassName(), "num_points": data.GetNumberOfPoints(), "points_type": points_type}
    if data.IsA("vtkImageData"):
        out["dimensions"] = list(data.GetDimensions())
        out["origin"] = [number(v, "Float64") for v in data.GetOrigin()]
        out["spacing"] = [number(v, "Float64") for v in data.GetSpacing()]
    elif data.IsA("vtkStructuredGrid"):
        out["dimensions"] = list(data.GetDimensions())
    elif data.IsA("vtkRectilinearGrid"):
        out["dimensions"] = list(data.GetDimensions())
        out["coordinates"] = [describe_array(a) for a in
                              (data.GetXCoordinates(), data.GetYCoordinates(), data.GetZCoordinates())]
    if explicit and data.GetNumberOfPoints() > 0:
        coords = numpy_support.vtk_to_numpy(data.GetPoints().GetData()).reshape(-1, 3).tolist()
    else:
        # Implicit points, computed by the library in double.
        coords = [list(data.GetPoint(i)) for i in range(data.GetNumberOfPoints())]
    out["points"] = [[number(v, points_type or "Float64") for v in p] for p in coords]
    out["num_cells"] = data.GetNumberOfCells()
    out["cells"] = cells_of(data)
    out["point_data"] = describe_arrays(data.GetPointData(), True)
    out["cell_data"] = describe_arrays(data.GetCellData(), True)
    out["field_data"] = describe_arrays(data.GetFieldData(), False)
    return out


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path = Path(argv[1])
    try:
        data, reader, messages = read(path)
    except Unreadable as exc:
        print(json.dumps({"file": path.name, "error": str(exc)}))
        return 2
    out = {"file": path.name, "reader": reader}
    out.update(describe_data_set(data))
    if messages:
        out["vtk_messages"] = messages
    print(json.dumps(out))
    return 1 if messages else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
