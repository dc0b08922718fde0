# The XML VTK writer and the conversions between XML records and the model: data-array
# decoding and encoding, point and cell data, records to model and back, the serializer and
# element writers; piece loading and file import and export by extension.
list(APPEND SKELDA_SOURCES
  src/xml/decode.cpp
  src/xml/encode.cpp
  src/xml/attributes.cpp
  src/xml/to_model.cpp
  src/xml/from_model.cpp
  src/xml/se/serializer.cpp
  src/xml/write.cpp
  src/io/piece_loading.cpp
  src/io/file_io.cpp)
