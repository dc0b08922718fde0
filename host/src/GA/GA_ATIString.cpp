#include <GA/GA_ATIString.h>

#include <limits>
#include <stdexcept>

#include <GA/GA_AIFSharedStringTuple.h>

namespace {
const GA_AIFSharedStringTuple theStringTuple;
}  // namespace

GA_ATIString::GA_ATIString(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
                           const UT_StringHolder& name, int tuple_size)
    : GA_Attribute(detail, owner, scope, name, tuple_size) {}

GA_ATIString::~GA_ATIString() = default;

const GA_AttributeType& GA_ATIString::theAttributeType() {
  static const GA_AttributeType type("string");
  return type;
}

const GA_AIFSharedStringTuple* GA_ATIString::getAIFSharedStringTuple() const { return &theStringTuple; }

void GA_ATIString::resizeSlots(GA_Size slots) {
  GA_Size count = 0;
  if (__builtin_mul_overflow(slots, static_cast<GA_Size>(getTupleSize()), &count)) {
    throw std::length_error("GA_ATIString: too many values");
  }
  handles_.resize(static_cast<std::size_t>(count), GA_INVALID_STRING_INDEX);
  slots_ = slots;
}

void GA_ATIString::setString(GA_Offset offset, const UT_StringHolder& value, int component) {
  checkElement(offset, component);
  GA_StringIndexType handle = GA_INVALID_STRING_INDEX;
  if (value.isstring()) {
    if (table_.size() >= static_cast<std::size_t>(std::numeric_limits<GA_StringIndexType>::max())) {
      throw std::length_error("GA_ATIString: string table full");
    }
    const auto [entry, inserted] =
        lookup_.try_emplace(value.toStdString(), static_cast<GA_StringIndexType>(table_.size()));
    if (inserted) table_.push_back(&entry->first);
    handle = entry->second;
  }
  handles_[static_cast<std::size_t>(offset * getTupleSize() + component)] = handle;
}

void GA_ATIString::removeUnusedStrings() {
  std::vector<uint8> used(table_.size(), 0);
  for (const GA_StringIndexType handle : handles_) {
    if (handle >= 0) used[static_cast<std::size_t>(handle)] = 1;
  }
  for (std::size_t handle = 0; handle < table_.size(); ++handle) {
    if (used[handle] || !table_[handle]) continue;
    lookup_.erase(*table_[handle]);
    table_[handle] = nullptr;
  }
}
