#pragma once
// The chain of one load of piece files (implemented with the piece loading, in
// piece_loading.cpp): what bounds the files a load opens, inside each other and in all.

#include <cstddef>
#include <filesystem>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/src/result.hpp"
#include "vtk/src/model/errors.hpp"
#include "vtk/src/model/value_allowance.hpp"

namespace skelda {

// The most files one load may open inside each other (a parallel file, its pieces, theirs...).
inline constexpr std::size_t kMaxPieceFileDepth = 32;
// The most piece files one load opens in all, counting a file each time it is named: files that
// name each other's siblings many times over would otherwise be loaded without end.
inline constexpr std::size_t kMaxPieceFiles = 16384;
// The most bytes that the files one load opens again (a piece file named a second time, by any
// path or link) read and decode in all. A file's first opening decodes on its own budget,
// bounded by its bytes; one named again adds none, so naming one file many times cannot
// multiply what a load holds.
inline constexpr std::uint64_t kRepeatedFileValueBytes = std::uint64_t{64} << 20;

// One load of the pieces of a model: the files being loaded, outermost first, so that a file
// that names itself (directly or through others) or too deep a chain ends the load instead of
// the stack; and the count of files opened, which bounds the whole load. Every piece a reader,
// writer or conversion loads for one model goes through the same chain.
class LoadChain {
 public:
  // The chain of a model read from `base_path` (none: a model of no file), the base of its
  // relative piece paths.
  explicit LoadChain(const std::optional<std::string>& base_path);
  LoadChain(const LoadChain&) = delete;
  LoadChain& operator=(const LoadChain&) = delete;

  const std::optional<std::string>& base_path() const { return base_path_; }
  // The load has opened the most files it may: it refused a file for the count, or the files it
  // opened again for the values they decode.
  bool limit_reached() const { return limit_reached_ || repeated_values_.refused(); }

  // The chain with a file added for as long as the guard lives.
  class Guard {
   public:
    Guard(LoadChain& chain, bool repeated) : chain_(&chain), repeated_(repeated) {}
    Guard(Guard&& other) noexcept : chain_(std::exchange(other.chain_, nullptr)), repeated_(other.repeated_) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (chain_) chain_->files_.pop_back();
    }
    // What the file may decode: none for its first opening in the load (its own budget bounds
    // it), the load's ValueAllowance when it was opened before.
    ValueAllowance* allowance() const { return repeated_ ? &chain_->repeated_values_ : nullptr; }

   private:
    LoadChain* chain_;
    bool repeated_;
  };

  // Adds the file `path` before it is opened; FailedToLoadPieceData when it is being loaded
  // already, when the chain is kMaxPieceFileDepth files deep, or when the load has opened
  // kMaxPieceFiles files.
  common::Result<Guard, ModelError> enter(const std::string& path);

 private:
  std::optional<std::string> base_path_;
  std::vector<std::filesystem::path> files_;
  // The files opened so far: device and inode, so that links to one file are one file.
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen_;
  ValueAllowance repeated_values_{kRepeatedFileValueBytes};
  std::size_t opened_ = 0;
  bool limit_reached_ = false;
};

}  // namespace skelda
