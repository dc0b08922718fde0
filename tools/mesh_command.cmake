# vtkmodel mesh: the mesh a load makes of a VTK file, as JSON (mesh_command.hpp). Included by
# tools/CMakeLists.txt after the vtkmodel target.
skelda_library(vtkmodel_mesh SOURCES ${CMAKE_CURRENT_LIST_DIR}/mesh_command.cpp DEPS vtkmodel_describe polvane_io)
target_link_libraries(vtkmodel PRIVATE vtkmodel_mesh)
skelda_test(mesh_command_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/mesh_command_test.cpp DEPS vtkmodel_mesh)
