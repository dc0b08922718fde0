# Tests of the mesh-to-VTK conversion; the reference test writes files with Vtk::export_file.
skelda_test(io_export_tests
  SOURCES
    tests/io_export_attribute_test.cpp
    tests/io_export_mesh_test.cpp
    tests/io_export_reference_test.cpp
  DEPS polvane_io testsupport)
