#pragma once
// GA_OffsetList: an owned list of element offsets. GA_OffsetListRef: a view of one, such as a
// primitive's vertex list, which is either one run of consecutive offsets (trivial) or any list.
// A view is valid until its list changes.

#include <cstddef>
#include <stdexcept>
#include <vector>

#include <GA/GA_Types.h>

class GA_OffsetList {
 public:
  GA_OffsetList() = default;
  GA_OffsetList(std::vector<GA_Offset> offsets) : offsets_(std::move(offsets)) {}

  GA_Size size() const { return static_cast<GA_Size>(offsets_.size()); }
  GA_Size entries() const { return size(); }
  bool isEmpty() const { return offsets_.empty(); }
  GA_Offset get(GA_Size i) const { return offsets_.at(static_cast<std::size_t>(i)); }
  GA_Offset operator()(GA_Size i) const { return get(i); }
  void append(GA_Offset offset) { offsets_.push_back(offset); }
  void clear() { offsets_.clear(); }
  const std::vector<GA_Offset>& offsets() const { return offsets_; }

 private:
  std::vector<GA_Offset> offsets_;
};

class GA_OffsetListRef {
 public:
  GA_OffsetListRef() = default;
  // The run [start, start + size).
  GA_OffsetListRef(GA_Offset start, GA_Size size) : start_(start), size_(size) {}
  // The `size` offsets at `list`.
  GA_OffsetListRef(const GA_Offset* list, GA_Size size) : list_(list), size_(size) {}
  GA_OffsetListRef(const GA_OffsetList& list) : list_(list.offsets().data()), size_(list.size()) {}

  GA_Size size() const { return size_; }
  GA_Size entries() const { return size_; }
  bool isEmpty() const { return size_ == 0; }
  // Offset i; throws std::out_of_range unless 0 <= i < size().
  GA_Offset get(GA_Size i) const {
    if (i < 0 || i >= size_) throw std::out_of_range("GA_OffsetListRef: entry outside the list");
    return list_ ? list_[i] : start_ + i;
  }
  GA_Offset operator()(GA_Size i) const { return get(i); }
  // Whether the list is one run of consecutive offsets, and its first offset.
  bool isTrivial() const { return list_ == nullptr; }
  GA_Offset trivialStart() const { return list_ ? (size_ > 0 ? list_[0] : GA_INVALID_OFFSET) : start_; }

 private:
  const GA_Offset* list_ = nullptr;
  GA_Offset start_ = 0;
  GA_Size size_ = 0;
};
