# vtkmodel remesh: a file loaded into a mesh and saved again (remesh_command.hpp). Included by
# tools/CMakeLists.txt after mesh_command.cmake.
skelda_library(vtkmodel_remesh SOURCES ${CMAKE_CURRENT_LIST_DIR}/remesh_command.cpp DEPS vtkmodel_mesh)
target_link_libraries(vtkmodel PRIVATE vtkmodel_remesh)
skelda_test(remesh_command_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/remesh_command_test.cpp
  DEPS vtkmodel_remesh testsupport)
