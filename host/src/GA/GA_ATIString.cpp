/*
 * Stores strings as handles into a table of shared, use-counted texts. Setting an element finds or
 * adds its text in lookup_, counts the new use, writes the handle and then releases the old one. A
 * text whose count reaches zero leaves lookup_, and its handle goes to holes_ for reuse.
 */
#include <GA/GA_ATIString.h>

#include <limits>
#include <stdexcept>

#include <GA/GA_AIFSharedStringTuple.h>

#include "GA_PageArray.h"

namespace {

const GA_AIFSharedStringTuple theStringTuple;

}  // namespace

GA_ATIString::GA_ATIString(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
                           const UT_StringHolder& name, int tuple_size)
    : GA_Attribute(detail, owner, scope, name, tuple_size),
      handles_(std::make_unique<GA_PageArray<GA_StringIndexType>>(tuple_size, getName().c_str())) {}

GA_ATIString::~GA_ATIString() = default;

const GA_AttributeType& GA_ATIString::theAttributeType() {
  static const GA_AttributeType type("string");
  return type;
}

const GA_AIFSharedStringTuple* GA_ATIString::getAIFSharedStringTuple() const { return &theStringTuple; }

void GA_ATIString::resizeSlots(GA_Size slots) {
  GA_Size count = 0;
  // Refuses a slots times components product that does not fit GA_Size before any storage grows.
  if (__builtin_mul_overflow(slots, static_cast<GA_Size>(getTupleSize()), &count)) {
    throw std::length_error("GA_ATIString: too many values");
  }
  // New elements start with the invalid handle, which stands for no text and counts no use.
  handles_->grow(slots_, slots, std::vector<GA_StringIndexType>(std::size_t(getTupleSize()), GA_INVALID_STRING_INDEX));
  slots_ = slots;
}

GA_StringIndexType GA_ATIString::getHandle(GA_Offset offset, int component) const {
  checkElement(offset, component);
  return handles_->get(offset, component);
}

void GA_ATIString::release(GA_StringIndexType handle) {
  // An element without a text holds a negative handle and has no table entry to count down.
  if (handle < 0) return;
  Entry& entry = table_[static_cast<std::size_t>(handle)];
  if (--entry.uses > 0) return;
  lookup_.erase(*entry.text);
  // The text pointer refers to the key just erased from lookup_, so it must be cleared; a null
  // text also marks the entry as a hole.
  entry.text = nullptr;
  holes_.insert(handle);
}

void GA_ATIString::setString(GA_Offset offset, const UT_StringHolder& value, int component) {
  checkElement(offset, component);
  const GA_StringIndexType old = handles_->get(offset, component);
  GA_StringIndexType handle = GA_INVALID_STRING_INDEX;
  // An empty value is never put in the table; the element gets the invalid handle.
  if (value.isstring()) {
    auto found = lookup_.find(value.toStdString());
    if (found == lookup_.end()) {
      if (holes_.empty() && table_.size() >= static_cast<std::size_t>(std::numeric_limits<GA_StringIndexType>::max())) {
        throw std::length_error("GA_ATIString: string table full");
      }
      const GA_StringIndexType fresh =
          holes_.empty() ? static_cast<GA_StringIndexType>(table_.size()) : *holes_.begin();
      found = lookup_.emplace(value.toStdString(), fresh).first;
      // holes_ is unchanged since fresh was chosen, so this takes the same branch as that choice
      // did. A hole is given up only after the insertion into lookup_ has succeeded.
      if (holes_.empty()) {
        table_.emplace_back();
      } else {
        holes_.erase(holes_.begin());
      }
      table_[static_cast<std::size_t>(fresh)].text = &found->first;
    }
    handle = found->second;
    ++table_[static_cast<std::size_t>(handle)].uses;
  }
  handles_->set(offset, component, handle);
  // The old handle is released after the new use is counted. Setting an element to the text it
  // already holds takes its count from 1 to 2 and back to 1; in the other order the entry would be
  // dropped in between.
  release(old);
}
