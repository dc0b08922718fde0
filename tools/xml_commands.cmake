# The vtkmodel commands over every file the model reads: describe of XML and parallel files
# (pieces appended), convert and info.
skelda_library(vtkmodel_xml SOURCES describe_parallel.cpp convert_command.cpp info_command.cpp DEPS vtkmodel_describe)
target_link_libraries(vtkmodel PRIVATE vtkmodel_xml)
