/*
 * Follows references from a model to its piece files, either for one piece or for all of them in
 * place. Relative paths are resolved first, then the file is entered in the LoadChain, read, and
 * searched for its own pieces while its guard is still alive. Nested files therefore see the files
 * around them, which is how cycles and excessive depth are caught. The chain also carries the
 * count of opened files and the allowance for repeated ones, so one chain has to serve a whole
 * load.
 */
#include "vtk/src/load/piece_loading.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/src/file.hpp"
#include "vtk/src/load/import.hpp"
#include "vtk/src/model/vtk.hpp"
#include "vtk/src/xml/model/data_set_type.hpp"

namespace skelda {

namespace {

namespace fs = std::filesystem;
using common::Err;
template <class T>
using Loading = common::Result<T, ModelError>;

ModelError failed_to_load() { return model_error::FailedToLoadPieceData{}; }

// The same name for every spelling of a file's path, as far as the file system tells.
fs::path identity(const std::string& path) {
  std::error_code ec;
  // Resolves symbolic links in the part of the path that exists and normalizes the rest, so
  // "d/../a.vtu" and "a.vtu" compare equal. The error_code overloads keep a file system error from
  // throwing; the fallbacks then only tidy the text of the path.
  fs::path p = fs::weakly_canonical(path, ec);
  if (!ec) return p;
  p = fs::absolute(path, ec);
  return ec ? fs::path(path).lexically_normal() : p.lexically_normal();
}

// The file `path` that `guard` entered, read; a file opened again in the load draws its values
// on the load's allowance, and fails the load (FailedToLoadPieceData) once that is spent.
common::Result<Vtk, ModelError> import_piece_file(const std::string& path, const LoadChain::Guard& guard,
                                                  const LoadChain& chain) {
  auto vtk = import_file(path, guard.allowance());
  // A spent allowance may surface as some other read error, so once the chain has hit a limit any
  // failure is reported as the load's own. Other errors pass through unchanged.
  if (!vtk && chain.limit_reached()) return Err{failed_to_load()};
  return SKELDA_TRY(std::move(vtk));
}

// Maps a piece record to the data set alternative that holds such pieces, so the templates below
// can pick it out of the DataSet variant.
template <class P> struct SetOf;
template <> struct SetOf<ImageDataPiece> { using type = model::data_set::ImageData; };
template <> struct SetOf<RectilinearGridPiece> { using type = model::data_set::RectilinearGrid; };
template <> struct SetOf<StructuredGridPiece> { using type = model::data_set::StructuredGrid; };
template <> struct SetOf<UnstructuredGridPiece> { using type = model::data_set::UnstructuredGrid; };
template <> struct SetOf<PolyDataPiece> { using type = model::data_set::PolyData; };

// Declared ahead because it and first_piece_of call each other: a piece can lead to a data set,
// whose first piece can lead to another file.
template <class P>
Loading<P> load_piece(model::Piece<P> piece, const std::optional<std::string>& base_path, LoadChain& chain);

template <class P>
Loading<P> first_piece_of(model::DataSet data_set, const std::optional<std::string>& base_path, LoadChain& chain) {
  auto* set = std::get_if<typename SetOf<P>::type>(&data_set);
  if (!set) return Err{ModelError(model_error::PieceDataMismatch{})};
  if (set->pieces.empty()) return Err{ModelError(model_error::MissingPieceData{})};
  return load_piece<P>(std::move(set->pieces.front()), base_path, chain);
}

template <class P>
Loading<P> load_piece(model::Piece<P> piece, const std::optional<std::string>& base_path, LoadChain& chain) {
  // An inline record is handed over without touching the chain. A Loaded data set opens no file
  // either, so its pieces keep the same base path.
  if (auto* in = std::get_if<model::piece::Inline<P>>(&piece)) return std::move(in->data).into_inner();
  if (auto* loaded = std::get_if<model::piece::Loaded>(&piece)) {
    return first_piece_of<P>(std::move(loaded->data_set).into_inner(), base_path, chain);
  }
  const std::string path = resolve_piece_path(std::get<model::piece::Source>(piece).path, base_path);
  // The guard has to live until the return: the nested call below may open further files, and this
  // one must still be on the chain for a cycle to be found. Its destructor then removes the file,
  // last in, first out.
  const auto guard = SKELDA_TRY(chain.enter(path));
  Vtk vtk = SKELDA_TRY(import_piece_file(path, guard, chain));
  // The file just read becomes the new base. With base "/d/a.pvtu", the piece "p/b.vtu" is
  // "/d/p/b.vtu", and a relative path inside that file starts from "/d/p".
  return first_piece_of<P>(std::move(vtk.data), path, chain);
}

// load_all_pieces with the chain of the files around it.
common::Result<void, ModelError> load_all(Vtk& vtk, LoadChain& chain) {
  // Works in two passes: the first turns each Source into a Loaded piece, the second splices
  // Loaded pieces into one flat list. As the list is replaced only after every file has loaded, an
  // early return leaves the remaining references as they were.
  return std::visit(
      [&](auto& set) -> common::Result<void, ModelError> {
        using Set = std::decay_t<decltype(set)>;
        // A bare field data set has no pieces, so there is nothing to load.
        if constexpr (std::is_same_v<Set, model::Field>) {
          return common::Ok;
        } else {
          for (auto& piece : set.pieces) {
            const auto* source = std::get_if<model::piece::Source>(&piece);
            if (!source) continue;
            const std::string path = resolve_piece_path(source->path, vtk.file_path);
            const auto guard = SKELDA_TRY(chain.enter(path));
            Vtk loaded = SKELDA_TRY(import_piece_file(path, guard, chain));
            // Recurses with the guard held, so the file's own references are resolved against its
            // path and are already flat when its pieces are spliced in below.
            SKELDA_TRY(load_all(loaded, chain));
            // A file of another kind would give no piece: the load fails instead of losing it.
            if (!std::holds_alternative<Set>(loaded.data)) return Err{ModelError(model_error::PieceDataMismatch{})};
            // Overwrites the Source that `source` points to, so the pointer must not be used after
            // this; the path was copied out beforehand.
            piece = model::piece::Loaded{common::Box<model::DataSet>(std::move(loaded.data))};
          }
          // Order is kept: an inline piece a, then a file holding b and c, then an inline piece d
          // become a, b, c, d.
          decltype(set.pieces) flat;
          for (auto& piece : set.pieces) {
            if (auto* loaded = std::get_if<model::piece::Loaded>(&piece)) {
              for (auto& p : std::get<Set>(*loaded->data_set).pieces) flat.push_back(std::move(p));
            } else {
              flat.push_back(std::move(piece));
            }
          }
          set.pieces = std::move(flat);
          set.meta.reset();
          return common::Ok;
        }
      },
      static_cast<model::DataSet::variant&>(vtk.data));
}

// The serial XML file of a piece record's kind, which a load reads cells first.
template <class P> struct SerialFile;
// Just these two kinds have a specialization, so cells-first reading compiles for no other record.
template <> struct SerialFile<UnstructuredGridPiece> {
  static constexpr std::string_view extension = "vtu";
  static constexpr xml::DataSetType type = xml::DataSetType::UnstructuredGrid;
};
template <> struct SerialFile<PolyDataPiece> {
  static constexpr std::string_view extension = "vtp";
  static constexpr xml::DataSetType type = xml::DataSetType::PolyData;
};

// The first piece of the serial XML file `path` of P's kind, cells first, as import_file and
// first_piece_of read it; a file opened again draws its bytes and values on `allowance`.
template <class P>
common::Result<CellsFirstPiece<P>, VtkError> first_piece_cells_first(const std::string& path, ValueAllowance* allowance) {
  auto bytes = common::read_file(path);
  if (!bytes) return Err{XmlError(std::move(bytes).error())};
  // The whole file is charged, not only its decoded values, because its bytes stay in memory for
  // as long as the deferred arrays do.
  if (allowance && !allowance->take(bytes->size())) return Err{failed_to_load()};
  auto held = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes).value());
  xml::CellsFirst model = SKELDA_TRY(xml::parse_xml_cells_first(std::move(held), allowance));
  // Parallel documents and other data sets come back with nothing held back.
  if (!model.rest || xml::serial_data_set_type(model.vtk.data) != SerialFile<P>::type) {
    // The same error import_file gives for a document that does not fit its extension. Passing
    // this test is also what lets the std::get below assume P's data set.
    return Err{XmlError(xml_error::TypeExtensionMismatch{})};
  }
  auto& pieces = std::get<typename SetOf<P>::type>(model.vtk.data).pieces;
  if (pieces.empty()) return Err{ModelError(model_error::MissingPieceData{})};
  // It must be the front piece, since the deferred arrays returned with it are looked up as piece
  // 0.
  P record = std::move(std::get<model::piece::Inline<P>>(pieces.front()).data.get());
  return CellsFirstPiece<P>{std::move(record), std::move(model.rest)};
}

}  // namespace

template <class P>
common::Result<CellsFirstPiece<P>, ModelError> load_piece_cells_first(model::Piece<P> piece, LoadChain& chain) {
  const auto* source = std::get_if<model::piece::Source>(&piece);
  const std::string path = source ? resolve_piece_path(source->path, chain.base_path()) : std::string();
  // A ".pvtu" or ".vtk" file, or a path without an extension, takes the ordinary route and comes
  // back whole, with a null `rest`. The chain must not be entered before this branch:
  // load_piece_data enters the file itself and would find it already being loaded.
  if (source == nullptr || path_extension(path) != SerialFile<P>::extension) {
    return CellsFirstPiece<P>{SKELDA_TRY(load_piece_data(std::move(piece), chain)), nullptr};
  }
  // Covers the read only. The file leaves the chain on return, while `rest` may go on holding its
  // bytes.
  const auto guard = SKELDA_TRY(chain.enter(path));
  auto read = first_piece_cells_first<P>(path, guard.allowance());
  if (!read && chain.limit_reached()) return Err{failed_to_load()};
  return SKELDA_TRY(std::move(read));
}

// The template's body is in this source file, so callers elsewhere can link only against the kinds
// instantiated here.
template common::Result<CellsFirstPiece<UnstructuredGridPiece>, ModelError> load_piece_cells_first(
    model::Piece<UnstructuredGridPiece>, LoadChain&);
template common::Result<CellsFirstPiece<PolyDataPiece>, ModelError> load_piece_cells_first(model::Piece<PolyDataPiece>,
                                                                                           LoadChain&);

LoadChain::LoadChain(const std::optional<std::string>& base_path) : base_path_(base_path) {
  // The model's own file takes the first place, so a piece that names it is refused as a cycle. It
  // also counts towards the depth: with a base, 31 more files fit inside each other before the
  // limit of 32.
  if (base_path) files_.push_back(identity(*base_path));
}

common::Result<LoadChain::Guard, ModelError> LoadChain::enter(const std::string& path) {
  fs::path id = identity(path);
  for (const fs::path& f : files_) {
    // Just the files open at this moment are compared. Two sibling pieces may name the same file,
    // because the first has left the chain by the time the second enters.
    if (f == id) return Err{failed_to_load()};
  }
  if (files_.size() >= kMaxPieceFileDepth) return Err{failed_to_load()};
  // Unlike the depth, this count never goes down when a guard ends. The flag stays set as well, so
  // callers can tell that the load as a whole has run out.
  if (opened_ >= kMaxPieceFiles) {
    limit_reached_ = true;
    return Err{failed_to_load()};
  }
  // Once a repeated file has been refused its values, no further file is opened, not even one that
  // is new to the load.
  if (repeated_values_.refused()) return Err{failed_to_load()};
  ++opened_;
  // Pushed only after every check has passed, since the guard returned below pops exactly one
  // entry.
  files_.push_back(std::move(id));
  struct stat st {};
  // The insertion fails when the device and inode are already in the set. A hard link therefore
  // counts as repeated although its path differs from the first one. When stat fails, the file is
  // treated as a first opening.
  const bool repeated = ::stat(path.c_str(), &st) == 0 &&
                        !seen_.emplace(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)).second;
  return Guard(*this, repeated);
}

std::string resolve_piece_path(std::string_view piece_path, const std::optional<std::string>& base_path) {
  const auto is_separator = [](char c) { return c == '/' || c == '\\'; };
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // Both separators and drive letters count on every platform: "\x.vtu" and "C:/x.vtu" are rooted,
  // while "C:x.vtu" is relative.
  const bool rooted = (!piece_path.empty() && is_separator(piece_path[0])) ||
                      (piece_path.size() >= 3 && is_letter(piece_path[0]) && piece_path[1] == ':' &&
                       is_separator(piece_path[2]));
  if (rooted || !base_path) return std::string(piece_path);
  // A base without a directory adds nothing: "a.pvtu" with "p.vtu" gives "p.vtu".
  return (fs::path(*base_path).parent_path() / fs::path(piece_path)).string();
}

template <class P>
common::Result<P, ModelError> load_piece_data(model::Piece<P> piece, const std::optional<std::string>& base_path) {
  // The new chain starts with a fresh count and allowance, so calling this form once per piece
  // bounds each piece separately, not their sum.
  LoadChain chain(base_path);
  return load_piece<P>(std::move(piece), chain.base_path(), chain);
}

template <class P>
common::Result<P, ModelError> load_piece_data(model::Piece<P> piece, LoadChain& chain) {
  return load_piece<P>(std::move(piece), chain.base_path(), chain);
}

template <class P>
common::Result<P, ModelError> from_data_set(model::DataSet data_set, const std::optional<std::string>& base_path) {
  LoadChain chain(base_path);
  // Entering the data set here rather than at a piece adds the check of its kind and of an empty
  // piece list before anything is opened.
  return first_piece_of<P>(std::move(data_set), base_path, chain);
}

// Instantiates the three public templates for one record type. A new kind of piece needs a line
// below as well as a SetOf specialization.
#define SKELDA_PIECE_RECORD(P)                                                                                   \
  template common::Result<P, ModelError> load_piece_data(model::Piece<P>, const std::optional<std::string>&);   \
  template common::Result<P, ModelError> load_piece_data(model::Piece<P>, LoadChain&);                          \
  template common::Result<P, ModelError> from_data_set(model::DataSet, const std::optional<std::string>&);
SKELDA_PIECE_RECORD(ImageDataPiece)
SKELDA_PIECE_RECORD(RectilinearGridPiece)
SKELDA_PIECE_RECORD(StructuredGridPiece)
SKELDA_PIECE_RECORD(UnstructuredGridPiece)
SKELDA_PIECE_RECORD(PolyDataPiece)
#undef SKELDA_PIECE_RECORD

common::Result<void, ModelError> load_all_pieces(Vtk& vtk) {
  // Seeded with the model's own path, the same one load_all resolves the outermost pieces against.
  LoadChain chain(vtk.file_path);
  return load_all(vtk, chain);
}

}  // namespace skelda
