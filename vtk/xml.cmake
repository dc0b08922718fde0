# The XML VTK reader: schema records, the tokenizer, the element readers.
list(APPEND SKELDA_SOURCES
  src/xml/text.cpp
  src/xml/reader.cpp
  src/xml/de.cpp
  src/xml/values.cpp
  src/xml/read.cpp
  src/xml/read_piece.cpp
  src/xml/read_array.cpp
  src/xml/read_parallel.cpp)
