# Tests of the legacy codec, and of the describe command over the reference corpus.
skelda_test(legacy_tests
  SOURCES tests/legacy_tokens_test.cpp tests/legacy_items_test.cpp tests/legacy_parser_test.cpp
    tests/legacy_writer_test.cpp tests/legacy_corpus_test.cpp
  DEPS skelda testsupport vtkmodel_describe)
if(TARGET legacy_tests)
  target_compile_definitions(legacy_tests PRIVATE VTKMODEL_PATH="$<TARGET_FILE:vtkmodel>")
  add_dependencies(legacy_tests vtkmodel)
endif()
