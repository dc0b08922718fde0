# Mesh-to-VTK conversion: the attribute arrays and the converters of every mesh kind.
list(APPEND POLVANE_IO_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/export_attribute.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/io/vtk/mesh_to_vtk.cpp)
