/*
 * Holds what attributes of all kinds share: their detail, owner, scope, name and tuple size, and
 * the range check for block access with its error text.
 */
#include <GA/GA_Attribute.h>

#include <stdexcept>
#include <string>

#include <GA/GA_Detail.h>

GA_Attribute::GA_Attribute(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
                           const UT_StringHolder& name, int tuple_size)
    : detail_(&detail), owner_(owner), scope_(scope), name_(name), tuple_size_(tuple_size) {}

GA_Attribute::~GA_Attribute() = default;

const GA_IndexMap& GA_Attribute::getIndexMap() const { return detail_->getIndexMap(owner_); }

void GA_Attribute::checkBlock(GA_Offset start, GA_Size n, int component) const {
  // Compares with slots_ - n because start + n could overflow. With 10 slots, start 8 and n 3, 8
  // exceeds 7 and element 10, the last one asked for, is reported. An empty block may start at
  // slots_ itself.
  if (start < 0 || n < 0 || start > slots_ - n) throwOutOfRange(start < 0 ? start : start + n - 1, component);
  if (component < 0 || component >= tuple_size_) throwOutOfRange(start, component);
}

void GA_Attribute::throwOutOfRange(GA_Offset offset, int component) const {
  throw std::out_of_range(std::string(GAownerName(owner_)) + " attribute \"" + name_.toStdString() +
                          "\": element " + std::to_string(offset) + " component " + std::to_string(component) +
                          " outside its " + std::to_string(slots_) + " elements of " +
                          std::to_string(tuple_size_) + " components");
}
