# Tests of the XML conversions and writer, piece loading and file import and export, over the
# reference corpus too.
skelda_test(xml_convert_tests
  SOURCES tests/xml_convert_decode_test.cpp tests/xml_convert_arrays_test.cpp tests/xml_convert_writer_test.cpp
    tests/xml_convert_model_test.cpp tests/piece_loading_test.cpp tests/file_io_test.cpp
  DEPS skelda testsupport)
skelda_test(xml_convert_corpus_tests
  SOURCES tests/xml_convert_corpus_test.cpp
  DEPS skelda testsupport)
