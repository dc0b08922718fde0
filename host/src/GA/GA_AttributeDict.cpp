/*
 * Owns the attributes of one owner class and finds them by name. Groups have a name table of their
 * own, so a group and another attribute may share a name, while public and private attributes draw
 * on one table.
 */
#include <GA/GA_AttributeDict.h>

GA_AttributeDict::~GA_AttributeDict() = default;

const GA_Attribute* GA_AttributeDict::find(GA_AttributeScope scope, const UT_StringRef& name) const {
  const GA_Attribute* attrib = findAny(scope == GA_SCOPE_GROUP, name.toStdString());
  return attrib && attrib->getScope() == scope ? attrib : nullptr;
}

GA_Attribute* GA_AttributeDict::findAny(bool group, const std::string& name) const {
  const auto& names = group ? groups_ : names_;
  const auto found = names.find(name);
  return found == names.end() ? nullptr : found->second;
}

GA_Attribute* GA_AttributeDict::insert(std::unique_ptr<GA_Attribute> attrib) {
  GA_Attribute* added = attrib.get();
  auto& names = added->getScope() == GA_SCOPE_GROUP ? groups_ : names_;
  attributes_.push_back(std::move(attrib));
  // An existing name is not replaced by emplace, so callers look for it with findAny first.
  names.emplace(added->getName().toStdString(), added);
  return added;
}

void GA_AttributeDict::erase(const GA_Attribute* attrib) {
  auto& names = attrib->getScope() == GA_SCOPE_GROUP ? groups_ : names_;
  // The name is read from the attribute, so this must come before the erase below destroys it.
  names.erase(attrib->getName().toStdString());
  std::erase_if(attributes_, [&](const std::unique_ptr<GA_Attribute>& a) { return a.get() == attrib; });
}
