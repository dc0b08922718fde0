/*
 * Edits the attribute lists of a load's pieces in place so that the arrays left can be joined into
 * one mesh, and warns of what it takes out. check_piece_arrays first drops what the target mesh
 * keeps no place for, then takes the point, cell and face-vertex sites in turn, removing arrays
 * without a shape before comparing same-named arrays across pieces. Both of those steps walk the
 * lists through remove_arrays_if, whose callback decides the fate of one array at a time. One
 * Warnings object spans the whole run, so a line given for one piece is not given again for
 * another.
 */
#include "mesh/src/io/vtk/piece_arrays.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "common/src/debug.hpp"
#include "common/src/warning.hpp"
#include "mesh/src/io/vtk/import_attributes.hpp"
#include "mesh/src/mesh/locations.hpp"

namespace polvane::io {

namespace {

namespace model = skelda::model;
using skelda::DataBuffer;

// Cell and FaceVertex share the cell data list; the name of the enclosing field tells them apart.
enum class Site : std::uint8_t { Point, Cell, FaceVertex };

const char* site_label(Site site) {
  switch (site) {
    case Site::Point: return "point";
    case Site::Cell: return "cell";
    case Site::FaceVertex: return "face-vertex";
  }
  return "";
}

// One array as the import at its site reads it.
struct SiteArray {
  std::string_view name;
  std::optional<ElementShape> shape;
  std::string why;  // without a shape: why
  // A reference into the piece, so assigning to it replaces the piece's values even through a
  // copied SiteArray.
  DataBuffer& data;
};

// Calls keep_or_drop(SiteArray) for each array that the import at `site` reads from `list`
// (the point data for Point, the cell data for Cell and FaceVertex), in order, and removes
// those for which it returns true.
template <class Drop>
void remove_arrays_if(std::vector<model::Attribute>& list, Site site, Drop&& drop) {
  std::erase_if(list, [&](model::Attribute& attribute) {
    if (auto* field = std::get_if<model::Field>(&attribute)) {
      const bool face_vertex = is_reserved_field(field->name);
      // A field that belongs to the other site is left untouched, as that site has its own pass.
      if (face_vertex != (site == Site::FaceVertex)) return false;
      std::erase_if(field->data_array, [&](skelda::FieldArray& array) {
        const auto shape = face_vertex ? face_vertex_import_shape(array.elem) : field_array_import_shape(array.elem);
        std::string why;
        if (!shape) why = face_vertex ? why_no_face_vertex_shape(array.elem) : why_no_field_array_shape(array.elem);
        return drop(SiteArray{array.name, shape, std::move(why), array.data});
      });
      // The field itself stays, even when all its arrays were removed.
      return false;
    }
    if (site == Site::FaceVertex) return false;
    auto& array = std::get<model::DataArray>(attribute);
    const auto shape = import_shape(array.elem);
    return drop(SiteArray{array.name, shape, shape ? std::string() : why_no_import_shape(array.elem), array.data});
  });
}

std::vector<model::Attribute>& list_of(skelda::Attributes& data, Site site) {
  return site == Site::Point ? data.point : data.cell;
}

class Warnings {
 public:
  void left_out(Site site, std::string_view name, std::string_view why) {
    std::string line = fmt::format("{}{} attribute {} is left out: {}", kArrayWarning, site_label(site),
                                   common::quoted(name), why);
    // The whole line is the key, so the same name left out for another reason still gets its own
    // line.
    if (given_.insert(line).second) common::warn(line);
  }

 private:
  std::set<std::string> given_;
};

// Removes what the mesh keeps no place for (check 1).
void remove_unkept(std::span<skelda::Attributes* const> pieces, const KeptArrays& kept,
                   std::span<const std::string> unread_cell_arrays, Warnings& warnings) {
  const std::string no_cells = fmt::format("a {} keeps no cell attributes", kept.mesh);
  const std::string no_corners = fmt::format("a {} keeps no face-vertex attributes", kept.mesh);
  const std::string in_cell_data_only = fmt::format("the field {} carries face-vertex attributes in cell data only",
                                                    common::quoted(special_attribute_names()[0]));
  const auto leave_out = [&](const model::Field& field, Site site, std::string_view why) {
    // One line per array, not per field, given while the field's names still exist.
    for (const skelda::FieldArray& array : field.data_array) warnings.left_out(site, array.name, why);
  };
  for (skelda::Attributes* piece : pieces) {
    if (piece == nullptr) continue;
    std::erase_if(piece->point, [&](const model::Attribute& attribute) {
      const auto* field = std::get_if<model::Field>(&attribute);
      if (field == nullptr || !is_reserved_field(field->name)) return false;
      leave_out(*field, Site::Point, in_cell_data_only);
      return true;
    });
    std::erase_if(piece->cell, [&](const model::Attribute& attribute) {
      if (const auto* field = std::get_if<model::Field>(&attribute)) {
        const bool face_vertex = is_reserved_field(field->name);
        // The two kinds are judged separately: with cell_data false and face_vertex true, the
        // reserved field stays while other fields and plain arrays go.
        if (face_vertex ? kept.face_vertex : kept.cell_data) return false;
        leave_out(*field, face_vertex ? Site::FaceVertex : Site::Cell, face_vertex ? no_corners : no_cells);
        return true;
      }
      if (kept.cell_data) return false;
      warnings.left_out(Site::Cell, std::get<model::DataArray>(attribute).name, no_cells);
      return true;
    });
  }
  // These arrays were not decoded, so there is nothing to erase and only the line is given.
  for (const std::string& name : unread_cell_arrays) warnings.left_out(Site::Cell, name, no_cells);
}

// Bit arrays import as u8.
model::ScalarType import_type(model::ScalarType type) {
  return type == model::ScalarType::Bit ? model::ScalarType::U8 : type;
}

// Powers of two, which every floating type holds exactly: the bounds of an integer type.
template <class F, class I>
F lowest_of() {
  // digits leaves out the sign bit: a signed 8-bit type has 7, giving -128, the lowest value
  // itself.
  return std::is_signed_v<I> ? -std::ldexp(F(1), std::numeric_limits<I>::digits) : F(0);
}
template <class F, class I>
F past_max_of() {
  // An exclusive bound, 256 for an unsigned 8-bit type. The maximum itself would not do: 2^63 - 1
  // rounds up to 2^63 as a double, and a test with <= would then let 2^63 through.
  return std::ldexp(F(1), std::numeric_limits<I>::digits);
}

// `v` as a To when that is exactly its value (any NaN as a NaN); none otherwise. Out-of-range
// values are caught before a conversion whose result would be undefined.
template <class To, class From>
std::optional<To> exactly(From v) {
  if constexpr (std::is_integral_v<From> && std::is_integral_v<To>) {
    if (!std::in_range<To>(v)) return std::nullopt;
    return static_cast<To>(v);
  } else if constexpr (std::is_integral_v<To>) {
    // The range test is negated so that NaN, which fails every comparison, is refused too. For an
    // unsigned 8-bit target 300.0 fails the range and 2.5 the truncation.
    if (!(v >= lowest_of<From, To>() && v < past_max_of<From, To>()) || std::trunc(v) != v) return std::nullopt;
    return static_cast<To>(v);
  } else if constexpr (std::is_integral_v<From>) {
    const To t = static_cast<To>(v);  // rounded to a nearby value
    // The range is tested before casting back: the largest 64-bit unsigned value rounds to 2^64 as
    // a double, which does not fit the integer type again. In range, 16777217 becomes 16777216 as
    // a 32-bit float, and the comparison refuses it.
    if (!(t >= lowest_of<To, From>() && t < past_max_of<To, From>()) || static_cast<From>(t) != v) return std::nullopt;
    return t;
  } else {
    // Infinities and NaN skip the round trip below, where a NaN would compare unequal to itself.
    if (!std::isfinite(v)) return static_cast<To>(v);
    // The magnitude is tested first, since casting 1e300 to a 32-bit float is undefined. Then 0.5
    // survives the round trip from double to float, and 0.1 does not.
    if (std::fabs(v) > std::numeric_limits<To>::max() || static_cast<From>(static_cast<To>(v)) != v) return std::nullopt;
    return static_cast<To>(v);
  }
}

// `data` as values of `to` (not Bit) when every value converts exactly; none otherwise.
std::optional<DataBuffer> converted_exactly(const DataBuffer& data, model::ScalarType to) {
  DataBuffer out = DataBuffer::empty(to);
  // Carries failure out of the visitors, whose return leaves only the lambda.
  bool exact = true;
  std::visit(
      [&]<class To>(skelda::Values<To>& into) {
        if constexpr (std::is_same_v<To, skelda::Bit>) {
          exact = false;
        } else {
          std::visit(
              [&]<class E>(const skelda::Values<E>& from) {
                using From = std::conditional_t<std::is_same_v<E, skelda::Bit>, std::uint8_t, E>;
                into.reserve(from.size());
                for (const E value : from) {
                  // Bits are read as 0 or 1, so a bit array can follow a first array of a floating
                  // type.
                  const auto converted = exactly<To>(static_cast<From>(value));
                  if (!converted) {
                    exact = false;
                    return;
                  }
                  into.push_back(*converted);
                }
              },
              static_cast<const skelda::BufferStorage&>(data));
        }
      },
      static_cast<skelda::BufferStorage&>(out));
  if (!exact) return std::nullopt;
  return out;
}

std::string shape_text(ElementShape shape) {
  if (shape.tensor) return "a 3x3 tensor";
  return fmt::format("{} component{}", shape.components, shape.components == 1 ? "" : "s");
}

// Removes the arrays without a shape from each piece's list at `site`.
void remove_unshaped(std::span<skelda::Attributes* const> pieces, Site site, Warnings& warnings) {
  for (skelda::Attributes* piece : pieces) {
    if (piece == nullptr) continue;
    remove_arrays_if(list_of(*piece, site), site, [&](const SiteArray& array) {
      if (array.shape) return false;
      warnings.left_out(site, array.name, array.why);
      return true;
    });
  }
}

// Where a name's value type and shape were set.
struct FirstArray {
  ElementShape shape;
  model::ScalarType type;
  std::size_t piece;
};

// Makes the arrays of each name at `site` agree with the first one (check 2).
void reconcile(std::span<skelda::Attributes* const> pieces, Site site, Warnings& warnings) {
  // Per site, so point data and cell data of one name never affect each other. The first pass
  // records, converts or condemns; the second removes the condemned names.
  std::map<std::string, FirstArray, std::less<>> first;
  // Keeps the order of discovery for the warnings, while the set below serves the lookups.
  std::vector<std::pair<std::string, std::string>> left_out;  // name, why
  std::set<std::string, std::less<>> left_out_names;
  const auto leave_out = [&](std::string_view name, std::string why) {
    left_out_names.emplace(name);
    left_out.emplace_back(name, std::move(why));
  };
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // A null piece still counts in i, so the piece numbers in the warnings follow the caller's
    // order.
    if (pieces[i] == nullptr) continue;
    std::set<std::string_view> met;  // a later array of a name in one piece is not imported
    remove_arrays_if(list_of(*pieces[i], site), site, [&](SiteArray array) {
      // A name already condemned is skipped, so it gets one reason only: that of the first piece
      // to disagree.
      if (!array.shape || !met.insert(array.name).second || left_out_names.contains(array.name)) return false;
      const model::ScalarType type = import_type(array.data.scalar_type());
      // try_emplace leaves an existing entry alone, so later pieces are compared with the first
      // holder and not with their predecessor.
      const auto [at, fresh] = first.try_emplace(std::string(array.name), FirstArray{*array.shape, type, i});
      const FirstArray& earlier = at->second;
      if (fresh) return false;
      if (earlier.shape != *array.shape) {
        // Reads, for example, "piece 2 gives it 1 component, piece 0 3 components".
        leave_out(array.name, fmt::format("piece {} gives it {}, piece {} {}", i, shape_text(*array.shape),
                                          earlier.piece, shape_text(earlier.shape)));
      } else if (earlier.type != type) {
        if (auto converted = converted_exactly(array.data, earlier.type)) {
          array.data = std::move(*converted);
        } else {
          leave_out(array.name, fmt::format("its {} values in piece {} do not all convert exactly to the {} values of "
                                            "piece {}",
                                            model::legacy_name(type), i, model::legacy_name(earlier.type), earlier.piece));
        }
      }
      // Nothing is erased during this pass. Erasing would shift later arrays and their names, to
      // which the views in `met` point, and earlier pieces would keep theirs anyway.
      return false;
    });
  }
  if (left_out.empty()) return;
  // Goes back over all pieces: when pieces 0 and 1 agree and piece 2 does not, the arrays of 0 and
  // 1 must go as well.
  for (skelda::Attributes* piece : pieces) {
    if (piece == nullptr) continue;
    remove_arrays_if(list_of(*piece, site), site,
                     [&](const SiteArray& array) { return left_out_names.contains(array.name); });
  }
  for (const auto& [name, why] : left_out) warnings.left_out(site, name, why);
}

}  // namespace

void check_piece_arrays(std::span<skelda::Attributes* const> pieces, const KeptArrays& kept,
                        std::span<const std::string> unread_cell_arrays) {
  Warnings warnings;
  // Runs first so that an array without a place is not also reported for its shape or type.
  remove_unkept(pieces, kept, unread_cell_arrays, warnings);
  for (const Site site : {Site::Point, Site::Cell, Site::FaceVertex}) {
    remove_unshaped(pieces, site, warnings);
    reconcile(pieces, site, warnings);
  }
}

}  // namespace polvane::io
