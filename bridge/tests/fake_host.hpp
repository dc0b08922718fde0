#pragma once
// A stand-in for the host side of the bridge: a GU_Detail that records what the mesh side asks
// of it, and definitions of the bridge's host functions that work on it. The add functions
// walk every location of the lent mesh the way the host side does; the builds make their mesh
// from the container's arrays, or throw what the container says.

#include <cstdint>
#include <string>
#include <vector>

#include "brannoc/lib/bridge.hpp"

class GU_Detail {
 public:
  enum class Failure { None, StdException, Other };

  // What a build makes a mesh from.
  std::vector<double> coords;
  std::vector<std::uint64_t> polygons;  // counted: also the cells of the unstructured mesh
  std::vector<std::uint64_t> tets;
  std::vector<bridge::CellType> cell_types;
  // A build that fails throws a std::runtime_error with `message`, or an int.
  Failure failure = Failure::None;
  std::string message;

  // One entry per call of a host function: its name and the address of the mesh it was lent
  // (null for the builds).
  struct Call {
    std::string function;
    const void* mesh = nullptr;
    bool operator==(const Call&) const = default;
  };
  mutable std::vector<Call> calls;
  // What the add functions read, one line per attribute: "FACE Cd F32 3".
  std::vector<std::string> attributes;
};
