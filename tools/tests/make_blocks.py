#!/usr/bin/python3
"""Writes, with the reference library, an unstructured grid whose arrays span many compressed
blocks, in a data mode, compressor, header type and byte order it can write.

    make_blocks.py DIR NAME    writes DIR/NAME, NAME being
                               blocks_<binary|appended_raw|appended_b64>_<zlib|lz4>_h<32|64>_<le|be>.vtu
"""
import os
import re
import sys

from vtkmodules.vtkCommonCore import vtkFloatArray, vtkPoints, vtkTypeInt64Array
from vtkmodules.vtkCommonDataModel import VTK_VERTEX, vtkCellArray, vtkUnstructuredGrid
from vtkmodules.vtkIOXML import vtkXMLUnstructuredGridWriter


def grid(n):
    points = vtkPoints()
    points.SetDataTypeToDouble()
    values = vtkFloatArray()
    values.SetName("wave")
    ids = vtkTypeInt64Array()
    ids.SetName("id")
    ids.SetNumberOfComponents(2)
    cells = vtkCellArray()
    for i in range(n):
        points.InsertNextPoint(i * 0.5, (i * 7919) % 1000 / 3.0, -i / 7.0)
        values.InsertNextValue(((i * 2654435761) % 4093) / 17.0)
        ids.InsertNextTuple2(i * 1000003, -i)
        cells.InsertNextCell(1)
        cells.InsertCellPoint(i)
    g = vtkUnstructuredGrid()
    g.SetPoints(points)
    g.SetCells(VTK_VERTEX, cells)
    g.GetPointData().AddArray(values)
    g.GetPointData().AddArray(ids)
    return g


def main():
    out, name = sys.argv[1:3]
    m = re.fullmatch(r"blocks_(binary|appended_raw|appended_b64)_(zlib|lz4)_h(32|64)_(le|be)\.vtu", name)
    if not m:
        print(f"not a name of this script's files: {name}", file=sys.stderr)
        return 2
    mode, compressor, header, order = m.groups()
    w = vtkXMLUnstructuredGridWriter()
    w.SetFileName(os.path.join(out, name))
    w.SetInputData(grid(20000))
    if mode == "binary":
        w.SetDataModeToBinary()
    else:
        w.SetDataModeToAppended()
        w.SetEncodeAppendedData(mode == "appended_b64")
    if compressor == "zlib":
        w.SetCompressorTypeToZLib()
    else:
        w.SetCompressorTypeToLZ4()
    w.SetBlockSize(4096)
    w.SetHeaderTypeToUInt32() if header == "32" else w.SetHeaderTypeToUInt64()
    w.SetByteOrderToLittleEndian() if order == "le" else w.SetByteOrderToBigEndian()
    return 0 if w.Write() else 1


if __name__ == "__main__":
    sys.exit(main())
