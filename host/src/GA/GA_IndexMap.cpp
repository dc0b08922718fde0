#include <GA/GA_IndexMap.h>

#include <stdexcept>
#include <string>

#include <GA/GA_Detail.h>

GA_Offset GA_IndexMap::addElementBlock(GA_Size n) {
  if (n < 0) throw std::invalid_argument("GA_IndexMap::addElementBlock: negative count " + std::to_string(n));
  const GA_Offset first = offset_size_;
  const GA_Size size = offset_size_ + n;
  detail_->elementsAdded(owner_, size);
  if (!vacant_.empty()) vacant_.resize(static_cast<std::size_t>(size), 0);
  if (!isTrivialMap() && indices_compact_) {
    GA_Index index = indexSize();
    for (GA_Offset offset = first; offset < size; ++offset) {
      index_of_offset_.push_back(index++);
      offset_of_index_.push_back(offset);
    }
  }
  offset_size_ = size;
  return first;
}

GA_Index GA_IndexMap::indexFromOffset(GA_Offset offset) const {
  if (!isOffsetActive(offset)) return GA_INVALID_INDEX;
  if (isTrivialMap()) return offset;
  compactIndices();
  return index_of_offset_[static_cast<std::size_t>(offset)];
}

GA_Offset GA_IndexMap::offsetFromIndex(GA_Index index) const {
  if (index < 0 || index >= indexSize()) return GA_INVALID_OFFSET;
  if (isTrivialMap()) return index;
  compactIndices();
  return offset_of_index_[static_cast<std::size_t>(index)];
}

void GA_IndexMap::compactIndices() const {
  if (isTrivialMap() || indices_compact_) return;
  index_of_offset_.assign(static_cast<std::size_t>(offset_size_), GA_INVALID_INDEX);
  offset_of_index_.clear();
  offset_of_index_.reserve(static_cast<std::size_t>(indexSize()));
  for (GA_Offset offset = 0; offset < offset_size_; ++offset) {
    if (vacant_[static_cast<std::size_t>(offset)]) continue;
    index_of_offset_[static_cast<std::size_t>(offset)] = static_cast<GA_Index>(offset_of_index_.size());
    offset_of_index_.push_back(offset);
  }
  indices_compact_ = true;
}

void GA_IndexMap::destroyOffset(GA_Offset offset) {
  if (!isOffsetActive(offset)) {
    throw std::out_of_range(std::string("GA_Detail: no live ") + GAownerName(owner_) + " at offset " +
                            std::to_string(offset));
  }
  if (vacant_.empty()) vacant_.assign(static_cast<std::size_t>(offset_size_), 0);
  vacant_[static_cast<std::size_t>(offset)] = 1;
  ++vacant_count_;
  indices_compact_ = false;
}
