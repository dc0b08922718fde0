# vtkhost: the stand-in host program, which loads the plug-in module like the host does. It
# finds the module beside itself. Included by tools/CMakeLists.txt.
add_executable(vtkhost ${CMAKE_CURRENT_LIST_DIR}/vtkhost.cpp)
target_link_libraries(vtkhost PRIVATE skelda_host skelda_host_dump common ${CMAKE_DL_LIBS} skelda_warnings)
target_compile_definitions(vtkhost PRIVATE VTKHOST_PLUGIN_NAME="$<TARGET_FILE_NAME:skelda_plugin>")
add_dependencies(vtkhost skelda_plugin)
