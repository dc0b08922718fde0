#pragma once
// The geometry bridge, its mesh side: everything the host side (bridge/src/mesh/host.hpp) calls of
// the mesh side, which calls nothing of the host. Meshes cross as opaque, move-only handles that own their mesh;
// arrays and texts lent for a call cross as std::span and std::string_view, and whatever the
// mesh side keeps it copies; results are new std::vectors and records owned by the caller.
//
// Save: the host side makes a mesh from flat arrays (make_pointcloud, make_polymesh,
// make_tetmesh, make_unstructured_mesh) and adds its attributes one at a time
// (add_attrib_i8 .. add_attrib_f64, add_attrib_str). A refused attribute costs one warning
// line on standard output and is never reported to the caller:
//   Warning: failed to add attribute "Cd" at VERTEX, with error: WrongSize { expected_size: 8, given_size: 6 }
//
// Load: the host side's add function of the mesh's kind reads positions and topology
// (get_point_coords, get_indices, ...), or takes them over from a mesh given away (take_faces,
// take_indices, release_positions), and walks each location with an AttribIter, reading every
// attribute through the export that its data_type names (get_data_i8 .. get_data_f64,
// get_data_str).
//
// Codes (AttribLocation, DataType, CellType, MeshTag, CookResultTag) are one byte and may hold
// any value; a value outside the list is treated as each operation says and prints in its
// numeric form, "AttribLocation(7)".
//
// Failures that reach the host side throw BridgeException with a fixed message: input that
// breaks a precondition of a constructor or an adder, AttribIter::next past the end ("Attribute
// not found"), MeshVariant::into_* of the wrong kind ("Mesh mismatch"). An AttribIter and an
// Attribute refer into their mesh: release them before the mesh is released or changed.
// A TupleVecStr holds references of its own to the mesh's shared strings and outlives it.
//
// The mesh model itself stays opaque here: its types are only declared.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/large_storage.hpp"
#include "common/src/result.hpp"

namespace polvane {
struct PointCloud;
struct PolyMesh;
struct TetMesh;
struct Mesh;
struct Attribute;
class AttributeMap;
class SharedString;
}  // namespace polvane

namespace bridge {

// ---- codes -------------------------------------------------------------------------------

enum class AttribLocation : std::uint8_t { VERTEX = 0, FACE = 1, CELL = 2, FACEVERTEX = 3, CELLVERTEX = 4 };
enum class DataType : std::uint8_t { I8 = 0, I32 = 1, I64 = 2, F32 = 3, F64 = 4, STR = 5, UNSUPPORTED = 6 };
enum class CellType : std::uint8_t { Triangle = 0, Tetrahedron = 1 };
enum class MeshTag : std::uint8_t { TetMesh = 0, PolyMesh = 1, PointCloud = 2, UnstructuredMesh = 3, None = 4 };
enum class CookResultTag : std::uint8_t { SUCCESS = 0, WARNING = 1, ERROR = 2 };

// The member's name ("FACEVERTEX"), or the enumeration's name and the value ("AttribLocation(7)").
void debug_fmt(common::DebugOut& o, AttribLocation v);
void debug_fmt(common::DebugOut& o, DataType v);
void debug_fmt(common::DebugOut& o, CellType v);
void debug_fmt(common::DebugOut& o, MeshTag v);
void debug_fmt(common::DebugOut& o, CookResultTag v);

// ---- records -----------------------------------------------------------------------------

// The values of one attribute: element after element, the components of each in order, so that
// component c of element e is vec[e * tuple_size + c]. tuple_size is 0 for an element type the
// bridge does not export.
template <class T>
struct TupleVec {
  std::vector<T> vec;
  std::uint64_t tuple_size = 0;
  bool operator==(const TupleVec&) const = default;
};
using TupleVecI8 = TupleVec<std::int8_t>;
using TupleVecI32 = TupleVec<std::int32_t>;
using TupleVecI64 = TupleVec<std::int64_t>;
using TupleVecF32 = TupleVec<float>;
using TupleVecF64 = TupleVec<double>;

// The values of one attribute laid out as a TupleVec's, in the mesh's own storage: valid while
// the mesh is unchanged.
template <class T>
struct TupleView {
  std::span<const T> vec;
  std::uint64_t tuple_size = 0;
};

// The five value types the bridge carries.
template <class T>
concept BridgeValue = std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::int32_t> ||
                      std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double>;

// "TupleVecI8 { vec: [1, -2], tuple_size: 1 }"
template <BridgeValue T>
void debug_fmt(common::DebugOut& o, const TupleVec<T>& v) {
  constexpr std::string_view kName = std::is_same_v<T, std::int8_t>    ? "TupleVecI8"
                                     : std::is_same_v<T, std::int32_t> ? "TupleVecI32"
                                     : std::is_same_v<T, std::int64_t> ? "TupleVecI64"
                                     : std::is_same_v<T, float>        ? "TupleVecF32"
                                                                       : "TupleVecF64";
  o.record(kName).field("vec", v.vec).field("tuple_size", v.tuple_size).finish();
}

// Declared for the host side; no operation makes or takes one.
struct CookResult {
  std::string message;
  CookResultTag tag = CookResultTag::SUCCESS;
  bool operator==(const CookResult&) const = default;
  SKELDA_DEBUG_RECORD(CookResult, message, tag)
};

// The one exception of the bridge: a failure handed to the host side, by its message.
class BridgeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- attribute handles -------------------------------------------------------------------

// The string values of one attribute, one shared string per component, element after element.
// Each entry holds its own reference, so the texts stay valid after the mesh is released.
class TupleVecStr {
 public:
  // No strings, tuple size 0.
  TupleVecStr();
  TupleVecStr(std::vector<polvane::SharedString> strings, std::uint64_t tuple_size);
  TupleVecStr(TupleVecStr&&) noexcept;
  TupleVecStr& operator=(TupleVecStr&&) noexcept;
  TupleVecStr(const TupleVecStr&) = delete;
  TupleVecStr& operator=(const TupleVecStr&) = delete;
  ~TupleVecStr();

  // Elements times tuple_size.
  std::uint64_t len() const;
  std::uint64_t tuple_size() const { return tuple_size_; }
  // The text of entry i, valid while this lives. Throws std::out_of_range for i >= len().
  std::string_view get_str(std::uint64_t i) const;

 private:
  std::vector<polvane::SharedString> strings_;
  std::uint64_t tuple_size_ = 0;
};

// One attribute of a mesh: its name (a copy of its own, which a move of the handle leaves in
// place) and a reference to the attribute in the mesh, or no attribute.
class Attribute {
 public:
  // No attribute: data_type UNSUPPORTED, every export empty with tuple size 0.
  Attribute() = default;
  Attribute(std::string name, const polvane::Attribute& attribute);
  Attribute(Attribute&&) noexcept = default;
  Attribute& operator=(Attribute&&) noexcept = default;
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;

  // The name, valid until the handle that holds it (this one, or one it was moved into) is
  // released; empty for no attribute.
  std::string_view name() const { return name_ ? std::string_view(*name_) : std::string_view(); }
  // The element type as the host side sees it: single values and tuples of 2 to 16 values of
  // i8, i32, i64, f32 or f64, the shared string (STR), or UNSUPPORTED.
  DataType data_type() const;

  // The values of a direct attribute whose element type is a single value or a tuple of the
  // export's own value type, copied bit for bit; otherwise an empty vec. tuple_size always
  // tells the shape of the element type: 1 to 16, 1 for strings, 0 where data_type is
  // UNSUPPORTED. Never fails.
  TupleVecI8 get_data_i8() const;
  TupleVecI32 get_data_i32() const;
  TupleVecI64 get_data_i64() const;
  TupleVecF32 get_data_f32() const;
  TupleVecF64 get_data_f64() const;
  // What get_data of V gives, as a view of the attribute's own values (V among the bridge's
  // five value types).
  template <class V>
  TupleView<V> data_view() const;
  // One reference per element to its shared string, tuple size 1; for every other element
  // type no strings and the tuple size of the numeric exports. Never fails.
  TupleVecStr get_data_str() const;

 private:
  // On the heap: a short name's characters sit inside its std::string, which a move of the
  // handle would move.
  std::unique_ptr<const std::string> name_;
  const polvane::Attribute* attribute_ = nullptr;
};

// A walk over the attributes of one location of one mesh, with a look-ahead of one entry. Once
// past the last entry it stays at the end.
class AttribIter {
 public:
  // An iterator that yields nothing.
  AttribIter() = default;
  // A walk over `map`, which must outlive the iterator unchanged.
  explicit AttribIter(const polvane::AttributeMap& map) : map_(&map) {}
  AttribIter(AttribIter&&) noexcept = default;
  AttribIter& operator=(AttribIter&&) noexcept = default;
  AttribIter(const AttribIter&) = delete;
  AttribIter& operator=(const AttribIter&) = delete;

  // True when an entry remains; repeated calls give the same answer and consume nothing.
  bool has_next();
  // The next entry. Throws BridgeException("Attribute not found") when none is left.
  Attribute next();

 private:
  enum class Slot : std::uint8_t { Empty, Entry, End };
  // Moves the cursor to the next entry; false once past the last.
  bool advance();

  const polvane::AttributeMap* map_ = nullptr;
  std::size_t cursor_ = 0;  // the entry the next advance takes
  std::size_t entry_ = 0;   // the entry in the slot
  Slot slot_ = Slot::Empty;
  bool at_end_ = false;
};

// ---- mesh handles ------------------------------------------------------------------------

namespace detail {

// What every mesh handle offers. M is the mesh model's kind that the handle owns.
template <class M>
class MeshHandle {
 public:
  explicit MeshHandle(M mesh);
  MeshHandle(MeshHandle&&) noexcept;
  MeshHandle& operator=(MeshHandle&&) noexcept;
  MeshHandle(const MeshHandle&) = delete;
  MeshHandle& operator=(const MeshHandle&) = delete;
  ~MeshHandle();

  // x, y and z of each vertex, in vertex order.
  std::vector<double> get_point_coords() const;
  // The same without a copy: the mesh's own positions, valid while the handle and its mesh are
  // unchanged.
  std::span<const std::array<double, 3>> point_positions() const;
  // Frees the positions of a mesh given away, once the host holds them; the mesh then has none.
  void release_positions();
  // The attributes of `location`; an iterator that yields nothing for a location this kind
  // of mesh does not have.
  AttribIter attrib_iter(AttribLocation location) const;

  // Adds the values as a direct attribute of tuple_size (1 to 16) components at `location`,
  // one element per tuple_size values. Warns on standard output, adding nothing, for another
  // tuple size and when the mesh refuses it (element count, then name); returns without a
  // word for a location this kind of mesh does not have. Throws BridgeException when the number of values is not a
  // multiple of tuple_size.
  void add_attrib_i8(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                     std::span<const std::int8_t> values);
  void add_attrib_i32(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const std::int32_t> values);
  void add_attrib_i64(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const std::int64_t> values);
  void add_attrib_f32(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const float> values);
  void add_attrib_f64(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const double> values);
  // Adds a string attribute (tuple_size 1 only; others are warned): element i takes
  // the text table[indices[i]], or the empty text for a negative index; equal texts are stored
  // once per mesh. Warns on standard output, adding nothing, for a location this kind of mesh
  // does not have, fewer indices than elements, a taken name or an index past the table. A
  // point cloud, which cannot hold strings, always warns.
  void add_attrib_str(AttribLocation location, std::string_view name, std::uint64_t tuple_size,
                      std::span<const std::string_view> table, std::span<const std::int64_t> indices);

  // The mesh itself, for the mesh side (conversions to and from VTK).
  const M& mesh() const;
  M& mesh();

 private:
  std::unique_ptr<M> mesh_;
};

// "PolyMesh(PolyMesh { .. })": the handle's name and the debug form of its mesh.
template <class M>
void debug_fmt(common::DebugOut& o, const MeshHandle<M>& handle);

extern template class MeshHandle<polvane::PointCloud>;
extern template class MeshHandle<polvane::PolyMesh>;
extern template class MeshHandle<polvane::TetMesh>;
extern template class MeshHandle<polvane::Mesh>;

}  // namespace detail

// Points with vertex attributes only; no string attributes.
class PointCloud : public detail::MeshHandle<polvane::PointCloud> {
 public:
  using MeshHandle::MeshHandle;
};

// Polygons of any size; locations VERTEX, FACE and FACEVERTEX.
class PolyMesh : public detail::MeshHandle<polvane::PolyMesh> {
 public:
  using MeshHandle::MeshHandle;
  // The polygons in counted form: per polygon its vertex count, then its vertex indices.
  std::vector<std::uint64_t> get_indices() const;
  std::uint64_t num_faces() const;
  // The polygons without a copy: the vertex indices of all polygons back to back, and after a
  // leading 0 the end of each polygon's run of them. Valid while the handle and its mesh are
  // unchanged.
  std::span<const std::uint64_t> face_indices() const;
  std::span<const std::uint64_t> face_offsets() const;
  // The two lists moved out of the mesh, which then has no polygons (its attributes stay), for
  // a mesh given away.
  struct FaceLists {
    common::LargeVector<std::uint64_t> indices;
    common::LargeVector<std::uint64_t> offsets;
  };
  FaceLists take_faces();
};

// Tetrahedra; locations VERTEX, CELL and CELLVERTEX.
class TetMesh : public detail::MeshHandle<polvane::TetMesh> {
 public:
  using MeshHandle::MeshHandle;
  // Four vertex indices per tetrahedron.
  std::vector<std::uint64_t> get_indices() const;
  std::uint64_t num_cells() const;
};

// Triangles and tetrahedra in clumps of consecutive cells of one vertex count; locations
// VERTEX, CELL and CELLVERTEX.
class UnstructuredMesh : public detail::MeshHandle<polvane::Mesh> {
 public:
  using MeshHandle::MeshHandle;
  // The vertex indices of all cells, clump after clump.
  std::vector<std::uint64_t> get_indices() const;
  // The same without a copy, valid while the handle and its mesh are unchanged.
  std::span<const std::uint64_t> indices() const;
  // The same moved out of the mesh, whose clumps stay, for a mesh given away.
  common::LargeVector<std::uint64_t> take_indices();
  std::uint64_t num_cells() const;
  // Per clump: its cells, the vertices of each of its cells (0 for a clump without cells),
  // and its type. Clump k takes get_cell_counts()[k] * get_cell_sizes()[k] indices.
  std::vector<std::uint64_t> get_cell_counts() const;
  std::vector<std::uint64_t> get_cell_sizes() const;
  std::vector<CellType> get_cell_types() const;
};

// ---- construction ------------------------------------------------------------------------
// Each copies what it keeps. Coordinates are x, y and z per vertex; their count must be a
// multiple of 3. Vertex indices are stored as given, unchecked.

PointCloud make_pointcloud(std::span<const double> coords);
// Polygons in counted form: per polygon its vertex count n, then its n vertex indices. A count
// running past the end of the list throws.
PolyMesh make_polymesh(std::span<const double> coords, std::span<const std::uint64_t> polygons);
// The same, the list's storage taken over for the mesh's vertex indices instead of copied (a
// template, so that a braced list picks the copying form).
PolyMesh make_polymesh_taking(std::span<const double> coords, common::LargeVector<std::uint64_t>&& polygons);
template <std::same_as<common::LargeVector<std::uint64_t>> List>
PolyMesh make_polymesh(std::span<const double> coords, List&& polygons) {
  return make_polymesh_taking(coords, std::move(polygons));
}
// Four vertex indices per tetrahedron; a count that is not a multiple of 4 throws.
TetMesh make_tetmesh(std::span<const double> coords, std::span<const std::uint64_t> tets);
// Cells in counted form, with one type per cell. Maximal runs of cells of one vertex count
// become clumps, each of the type of its first cell (Triangle, or Tetrahedron for any other
// code); the other cells' types are not read. A missing type for the first cell of a clump
// throws.
UnstructuredMesh make_unstructured_mesh(std::span<const double> coords, std::span<const std::uint64_t> cells,
                                        std::span<const CellType> types);
// The same, the list's storage taken over for the mesh's vertex indices instead of copied.
UnstructuredMesh make_unstructured_mesh_taking(std::span<const double> coords,
                                               common::LargeVector<std::uint64_t>&& cells,
                                               std::span<const CellType> types);
template <std::same_as<common::LargeVector<std::uint64_t>> List>
UnstructuredMesh make_unstructured_mesh(std::span<const double> coords, List&& cells,
                                        std::span<const CellType> types) {
  return make_unstructured_mesh_taking(coords, std::move(cells), types);
}

// ---- mesh variant ------------------------------------------------------------------------

// The member of a MeshVariant that holds no mesh.
struct NoMesh {
  bool operator==(const NoMesh&) const = default;
  friend void debug_fmt(common::DebugOut& o, const NoMesh&) { o.unit("None"); }
};

// One mesh of any kind, or none; index() is the MeshTag.
class MeshVariant : public std::variant<TetMesh, PolyMesh, PointCloud, UnstructuredMesh, NoMesh> {
 public:
  using variant::variant;
  MeshVariant() : variant(NoMesh{}) {}

  static MeshVariant from(TetMesh mesh) { return MeshVariant(std::move(mesh)); }
  static MeshVariant from(PolyMesh mesh) { return MeshVariant(std::move(mesh)); }
  static MeshVariant from(PointCloud mesh) { return MeshVariant(std::move(mesh)); }
  static MeshVariant from(UnstructuredMesh mesh) { return MeshVariant(std::move(mesh)); }

  MeshTag tag() const { return static_cast<MeshTag>(index()); }
  bool is_tetmesh() const { return tag() == MeshTag::TetMesh; }
  bool is_polymesh() const { return tag() == MeshTag::PolyMesh; }
  bool is_pointcloud() const { return tag() == MeshTag::PointCloud; }
  bool is_unstructured_mesh() const { return tag() == MeshTag::UnstructuredMesh; }

  // The mesh, moved out. Throws BridgeException("Mesh mismatch") for another kind or none.
  TetMesh into_tetmesh() &&;
  PolyMesh into_polymesh() &&;
  PointCloud into_pointcloud() &&;
  UnstructuredMesh into_unstructured_mesh() &&;
};

}  // namespace bridge
