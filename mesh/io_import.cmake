# The VTK-to-mesh conversions: the typed attribute import (its instances one value type per
# source file), its dispatch, the conversions to the three mesh kinds and their load order.
list(APPEND POLVANE_IO_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/import_array.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/import_attributes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/import_piece.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/point_cloud_import.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/polymesh_import.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/unstructured_mesh_import.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/load_order.cpp)
foreach(type u8 i8 u16 i16 u32 i32 u64 i64 f32 f64)
  list(APPEND POLVANE_IO_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/import_values_${type}.cpp)
endforeach()
