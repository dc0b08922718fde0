# Tests of the legacy codec, over the reference corpus too.
skelda_test(legacy_tests
  SOURCES tests/legacy_tokens_test.cpp tests/legacy_items_test.cpp tests/legacy_parser_test.cpp
    tests/legacy_writer_test.cpp tests/legacy_corpus_test.cpp
  DEPS skelda testsupport)
