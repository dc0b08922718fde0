# Tests of the mesh-to-VTK conversion; the reference test writes files with Vtk::export_file.
skelda_test(io_export_tests
  SOURCES
    tests/io_export_attribute_test.cpp
    tests/io_export_mesh_test.cpp
    tests/io_export_reference_test.cpp
    tests/io_export_element_types_u8.cpp
    tests/io_export_element_types_i8.cpp
    tests/io_export_element_types_u16.cpp
    tests/io_export_element_types_i16.cpp
    tests/io_export_element_types_u32.cpp
    tests/io_export_element_types_i32.cpp
    tests/io_export_element_types_u64.cpp
    tests/io_export_element_types_i64.cpp
    tests/io_export_element_types_f32.cpp
    tests/io_export_element_types_f64.cpp
  DEPS polvane_io testsupport)
