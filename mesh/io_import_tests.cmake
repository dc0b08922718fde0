# Tests of the VTK-to-mesh conversions.
skelda_test(io_import_tests
  SOURCES
    tests/io_import_array_test.cpp
    tests/io_import_corpus_test.cpp
    tests/io_import_dispatch_test.cpp
    tests/io_import_mesh_test.cpp
  DEPS polvane_io testsupport)
