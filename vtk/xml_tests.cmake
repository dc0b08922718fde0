# Tests of the XML VTK reader.
skelda_test(vtk_xml_tests
  SOURCES tests/xml_corpus_test.cpp tests/xml_reader_test.cpp tests/xml_values_test.cpp tests/xml_elements_test.cpp
  DEPS skelda testsupport)
