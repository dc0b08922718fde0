#!/usr/bin/python3
"""Writes, with the reference library, unstructured grids whose arrays span many compressed
blocks, in every data mode, compressor, header type and byte order it can write.

    xml_convert_make_blocks.py DIR    prints the names of the files written into DIR
"""
import os
import sys

import vtk


def grid(n):
    points = vtk.vtkPoints()
    points.SetDataTypeToDouble()
    values = vtk.vtkFloatArray()
    values.SetName("wave")
    ids = vtk.vtkTypeInt64Array()
    ids.SetName("id")
    ids.SetNumberOfComponents(2)
    cells = vtk.vtkCellArray()
    for i in range(n):
        points.InsertNextPoint(i * 0.5, (i * 7919) % 1000 / 3.0, -i / 7.0)
        values.InsertNextValue(((i * 2654435761) % 4093) / 17.0)
        ids.InsertNextTuple2(i * 1000003, -i)
        cells.InsertNextCell(1)
        cells.InsertCellPoint(i)
    g = vtk.vtkUnstructuredGrid()
    g.SetPoints(points)
    g.SetCells(vtk.VTK_VERTEX, cells)
    g.GetPointData().AddArray(values)
    g.GetPointData().AddArray(ids)
    return g


def main():
    out = sys.argv[1]
    g = grid(20000)
    for mode in ("binary", "appended_raw", "appended_b64"):
        for compressor in ("zlib", "lz4"):
            for header in (32, 64):
                for order in ("le", "be"):
                    name = f"blocks_{mode}_{compressor}_h{header}_{order}.vtu"
                    w = vtk.vtkXMLUnstructuredGridWriter()
                    w.SetFileName(os.path.join(out, name))
                    w.SetInputData(g)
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
                    w.SetHeaderTypeToUInt32() if header == 32 else w.SetHeaderTypeToUInt64()
                    w.SetByteOrderToLittleEndian() if order == "le" else w.SetByteOrderToBigEndian()
                    if not w.Write():
                        return 1
                    print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
