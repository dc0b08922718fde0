// make_inputs DIR [POINTS]: writes the benchmark inputs for meshes of about POINTS points each
// (default a million) into DIR, keeping those already there, and prints their paths.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "inputs.hpp"

int main(int argc, char** argv) {
  // An option is not taken for a folder ("--help" would become one).
  if (argc < 2 || argc > 3 || argv[1][0] == '-') {
    std::cerr << "usage: make_inputs DIR [POINTS]\n";
    return 2;
  }
  std::uint64_t points = bench::kFullPoints;
  if (argc == 3) {
    char* end = nullptr;
    points = std::strtoull(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || points == 0) {
      std::cerr << "make_inputs: POINTS must be a positive whole number, not \"" << argv[2] << "\"\n";
      return 2;
    }
  }
  try {
    const bench::InputFiles files = bench::ensure_inputs(argv[1], points);
    std::cout << files.tets_vtu.string() << '\n'
              << files.tets_vtk.string() << '\n'
              << files.surface_vtp.string() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "make_inputs: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
