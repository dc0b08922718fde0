#pragma once
// GA_AttributeDict: the attributes and groups of one element class, in the order they were
// created. Attribute names are unique within a class; group names are unique among its groups.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <UT/UT_StringHolder.h>
#include <GA/GA_Attribute.h>

class GA_AttributeDict {
 public:
  // Walks the dictionary in creation order, over one scope or over all.
  class iterator {
   public:
    bool atEnd() const { return pos_ >= dict_->attributes_.size(); }
    const GA_Attribute* attrib() const { return dict_->attributes_[pos_].get(); }
    iterator& operator++() {
      ++pos_;
      skip();
      return *this;
    }

   private:
    friend class GA_AttributeDict;
    iterator(const GA_AttributeDict& dict, GA_AttributeScope scope, bool all_scopes)
        : dict_(&dict), scope_(scope), all_scopes_(all_scopes) {
      skip();
    }
    void skip() {
      while (!all_scopes_ && !atEnd() && dict_->attributes_[pos_]->getScope() != scope_) ++pos_;
    }

    const GA_AttributeDict* dict_;
    std::size_t pos_ = 0;
    GA_AttributeScope scope_;
    bool all_scopes_;
  };

  GA_AttributeDict(const GA_AttributeDict&) = delete;
  GA_AttributeDict& operator=(const GA_AttributeDict&) = delete;
  ~GA_AttributeDict();

  GA_AttributeOwner getOwner() const { return owner_; }
  iterator begin(GA_AttributeScope scope) const { return iterator(*this, scope, false); }
  iterator begin() const { return iterator(*this, GA_SCOPE_INVALID, true); }
  // Attributes and groups of every scope.
  GA_Size entries() const { return static_cast<GA_Size>(attributes_.size()); }

  // The attribute of that name and scope (GA_SCOPE_GROUP looks among the groups), or null.
  const GA_Attribute* find(GA_AttributeScope scope, const UT_StringRef& name) const;
  GA_Attribute* find(GA_AttributeScope scope, const UT_StringRef& name) {
    return const_cast<GA_Attribute*>(static_cast<const GA_AttributeDict*>(this)->find(scope, name));
  }

 private:
  friend class GA_Detail;
  explicit GA_AttributeDict(GA_AttributeOwner owner) : owner_(owner) {}

  // The attribute or group of that name, of any scope.
  GA_Attribute* findAny(bool group, const std::string& name) const;
  GA_Attribute* insert(std::unique_ptr<GA_Attribute> attrib);
  void erase(const GA_Attribute* attrib);

  GA_AttributeOwner owner_;
  std::vector<std::unique_ptr<GA_Attribute>> attributes_;
  std::unordered_map<std::string, GA_Attribute*> names_;
  std::unordered_map<std::string, GA_Attribute*> groups_;
};
