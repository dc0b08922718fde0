/*
 * Translates between offsets, which stay with an element, and indices, which number the live
 * elements without gaps. Until an element is destroyed or reordered the two are equal and no
 * tables are needed. After that, order_ maps index to offset and index_of_offset_ maps back.
 * Destroying only marks the offset and sets stale_; the next table lookup or block append drops
 * the marked offsets through compact().
 */
#include <GA/GA_IndexMap.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include <GA/GA_Detail.h>

GA_Offset GA_IndexMap::addElementBlock(GA_Size n) {
  if (n < 0) throw std::invalid_argument("GA_IndexMap::addElementBlock: negative count " + std::to_string(n));
  const GA_Offset first = offset_size_;
  const GA_Size size = offset_size_ + n;
  // The detail hears of the new size before this map changes, so an exception from it leaves
  // offset_size_ as it was.
  detail_->elementsAdded(owner_, size);
  if (!vacant_.empty()) vacant_.resize(static_cast<std::size_t>(size), 0);
  if (!isTrivialMap()) {
    // Compacting first keeps destroyed offsets out of order_.size(), which supplies the new
    // indices. With offsets 0 to 3 and 1 destroyed, order_ becomes {0, 2, 3} and a new offset 4
    // gets index 3. offset_size_ must still hold the old size here, because compact() sizes
    // index_of_offset_ by it and the push_back below has to land at `first`.
    compact();
    for (GA_Offset offset = first; offset < size; ++offset) {
      index_of_offset_.push_back(static_cast<GA_Index>(order_.size()));
      order_.push_back(offset);
    }
  }
  offset_size_ = size;
  return first;
}

void GA_IndexMap::startTables() {
  if (!isTrivialMap()) return;
  order_.resize(static_cast<std::size_t>(offset_size_));
  std::iota(order_.begin(), order_.end(), GA_Offset{0});
  index_of_offset_.assign(order_.begin(), order_.end());
}

void GA_IndexMap::destroyOffset(GA_Offset offset) {
  if (!isOffsetActive(offset)) {
    throw std::out_of_range(std::string("GA_Detail: no live ") + GAownerName(owner_) + " at offset " +
                            std::to_string(offset));
  }
  // The identity tables must exist before the element goes, since removing it ends the equality of
  // offset and index.
  startTables();
  if (vacant_.empty()) vacant_.assign(static_cast<std::size_t>(offset_size_), 0);
  vacant_[static_cast<std::size_t>(offset)] = 1;
  ++vacant_count_;
  // The release store pairs with the acquire load in compact(): a thread that sees the flag also
  // sees the vacancy mark.
  stale_.store(true, std::memory_order_release);
}

void GA_IndexMap::reorder(const GA_OffsetList& order) {
  if (order.size() != indexSize()) {
    throw std::invalid_argument("GA_IndexMap::reorder: " + std::to_string(order.size()) + " offsets for " +
                                std::to_string(indexSize()) + " elements");
  }
  // The right length, live offsets and no repeats together make `order` a permutation of the live
  // elements. With three live elements, {2, 0, 0} fails at its third entry. All of this is checked
  // before a member changes, so a rejected order leaves the map intact.
  std::vector<uint8> seen(static_cast<std::size_t>(offset_size_), 0);
  for (const GA_Offset offset : order.offsets()) {
    if (!isOffsetActive(offset) || seen[static_cast<std::size_t>(offset)]) {
      throw std::invalid_argument("GA_IndexMap::reorder: offset " + std::to_string(offset) +
                                  " is not a live element named once");
    }
    seen[static_cast<std::size_t>(offset)] = 1;
  }
  order_ = order.offsets();
  index_of_offset_.assign(static_cast<std::size_t>(offset_size_), GA_INVALID_INDEX);
  for (std::size_t i = 0; i < order_.size(); ++i) index_of_offset_[static_cast<std::size_t>(order_[i])] = GA_Index(i);
  reordered_ = true;
  // The new order names live offsets only, so a pending compaction has nothing left to remove.
  stale_.store(false, std::memory_order_release);
}

// Runs inside const lookups, so several readers may arrive together. The first test spares them
// the mutex when the tables are current; the second, under the lock, stops a waiting thread from
// repeating finished work. The flag is cleared last, so its release publishes complete tables.
void GA_IndexMap::compact() const {
  if (!stale_.load(std::memory_order_acquire)) return;
  const std::lock_guard lock(compacting_);
  if (!stale_.load(std::memory_order_relaxed)) return;
  std::erase_if(order_, [&](GA_Offset offset) { return vacant_[static_cast<std::size_t>(offset)] != 0; });
  index_of_offset_.assign(static_cast<std::size_t>(offset_size_), GA_INVALID_INDEX);
  for (std::size_t i = 0; i < order_.size(); ++i) index_of_offset_[static_cast<std::size_t>(order_[i])] = GA_Index(i);
  stale_.store(false, std::memory_order_release);
}

// A destroyed offset yields GA_INVALID_INDEX; the offset itself is not range checked.
GA_Index GA_IndexMap::tableIndex(GA_Offset offset) const {
  compact();
  return index_of_offset_[static_cast<std::size_t>(offset)];
}

GA_Offset GA_IndexMap::tableOffset(GA_Index index) const {
  compact();
  return order_[static_cast<std::size_t>(index)];
}
