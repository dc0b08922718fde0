# Shared build helpers of the project. Every package declares its targets with the functions
# below, its source paths relative to its own folder. Target names carry the project's prefix
# ("skelda_..."), so that the project can be built as a subproject of another.

# Headers sit beside their sources and are included by their path from the source root
# ("vtk/src/model/vtk.hpp"), so that a reader and every tool find them in the tree.
set(SKELDA_INCLUDE_DIR ${skelda_SOURCE_DIR})

# Warnings for the project's own code only.
add_library(skelda_warnings INTERFACE)
target_compile_options(skelda_warnings INTERFACE -Wall -Wextra -Werror -Wnon-virtual-dtor)

# skelda_library(NAME SOURCES ... DEPS ...): a static library.
function(skelda_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${SKELDA_INCLUDE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE skelda_warnings)
endfunction()

# skelda_executable(NAME [OUTPUT_NAME file] SOURCES ... DEPS ...): a program, by default
# called after its target.
function(skelda_executable name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SKELDA_INCLUDE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} skelda_warnings)
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
endfunction()

# skelda_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, registered with CTest;
# nothing without SKELDA_TESTS.
function(skelda_test name)
  if(NOT SKELDA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${SKELDA_INCLUDE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main skelda_warnings)
  target_compile_definitions(${name} PRIVATE
    SKELDA_SOURCE_DIR="${skelda_SOURCE_DIR}"
    SKELDA_BINARY_DIR="${skelda_BINARY_DIR}")
  # The tests' own code is compiled for a cheap build (half the time of -O3); the libraries
  # they test keep the configuration's optimisation.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-Og>)
  include(GoogleTest)
  # Each test is labelled with its executable, so that a run can pick executables by label.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS ${name})
endfunction()
