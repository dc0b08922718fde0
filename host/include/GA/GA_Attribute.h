#pragma once
// GA_Attribute: one named attribute of a detail, with one value tuple per element of its
// class (one element for a detail attribute). Its concrete type is told by getType(), which
// is one of GA_ATINumeric::theAttributeType(), GA_ATIString::theAttributeType() and
// GA_ElementGroup::theAttributeType(); values are reached through the interfaces its type
// offers (getAIFTuple for numbers, getAIFSharedStringTuple for strings) or through the typed
// handles.
//
// Values are kept in pages of GA_PAGE_SIZE elements by offset. A page is constant (one value
// for all its elements) until it is first written. Writes to separate pages may run on separate
// threads; two threads must not write one page: the stand-in stops the process when they do.
// There is no pointer to an attribute's values: they are read and written through the handles
// (GA_Handle.h) and the attribute interfaces.
//
// Element accessors are strict: an offset outside the class's offsets in use or a component
// outside the tuple throws std::out_of_range.

#include <UT/UT_StringHolder.h>
#include <GA/GA_Types.h>

class GA_AIFSharedStringTuple;
class GA_AIFTuple;
class GA_Detail;
class GA_IndexMap;

class GA_AttributeType {
 public:
  explicit GA_AttributeType(const char* name) : name_(name) {}
  GA_AttributeType(const GA_AttributeType&) = delete;
  GA_AttributeType& operator=(const GA_AttributeType&) = delete;

  const char* getTypeName() const { return name_; }

 private:
  const char* name_;
};

class GA_Attribute {
 public:
  GA_Attribute(const GA_Attribute&) = delete;
  GA_Attribute& operator=(const GA_Attribute&) = delete;
  virtual ~GA_Attribute();

  const UT_StringHolder& getName() const { return name_; }
  GA_AttributeOwner getOwner() const { return owner_; }
  GA_AttributeScope getScope() const { return scope_; }
  int getTupleSize() const { return tuple_size_; }
  GA_Detail& getDetail() const { return *detail_; }
  const GA_IndexMap& getIndexMap() const;

  virtual const GA_AttributeType& getType() const = 0;
  // The numeric tuple interface, or null when the attribute holds no numbers.
  virtual const GA_AIFTuple* getAIFTuple() const { return nullptr; }
  // The shared-string interface, or null when the attribute holds no strings.
  virtual const GA_AIFSharedStringTuple* getAIFSharedStringTuple() const { return nullptr; }

  // The number of element slots the attribute holds: its class's offsets in use.
  GA_Size getElementSlots() const { return slots_; }

 protected:
  GA_Attribute(GA_Detail& detail, GA_AttributeOwner owner, GA_AttributeScope scope,
               const UT_StringHolder& name, int tuple_size);

  // Throws std::out_of_range unless `offset` is a slot and `component` lies in the tuple.
  void checkElement(GA_Offset offset, int component) const {
    if (offset < 0 || offset >= slots_ || component < 0 || component >= tuple_size_) {
      throwOutOfRange(offset, component);
    }
  }
  // Throws std::out_of_range unless [start, start + n) are slots and `component` is valid.
  void checkBlock(GA_Offset start, GA_Size n, int component) const;
  [[noreturn]] void throwOutOfRange(GA_Offset offset, int component) const;

  // Grows the attribute to `slots` elements, the new ones holding the defaults, and sets
  // slots_. Called by the detail whenever its class grows.
  virtual void resizeSlots(GA_Size slots) = 0;

  GA_Size slots_ = 0;

 private:
  friend class GA_Detail;

  GA_Detail* detail_;
  GA_AttributeOwner owner_;
  GA_AttributeScope scope_;
  UT_StringHolder name_;
  int tuple_size_;
};
