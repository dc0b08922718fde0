# The legacy codec: the reader in src/parser, the writer in src/writer.
list(APPEND SKELDA_SOURCES
  src/parser/tokens.cpp
  src/parser/header.cpp
  src/parser/value_block.cpp
  src/parser/items.cpp
  src/parser/attributes.cpp
  src/parser/data_set.cpp
  src/parser/legacy.cpp)
list(APPEND SKELDA_SOURCES
  src/writer/legacy.cpp)
