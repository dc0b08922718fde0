#pragma once
// UT_ExtensionList: a list of file extensions (without their leading point) in the order they
// were added. UTgetGeoExtensions() is the host's one list of geometry file extensions.

#include <string>
#include <vector>

#include <SYS/SYS_Types.h>

class UT_ExtensionList {
 public:
  // Non-zero when `extension` is in the list (exact, case-sensitive); 0 for null.
  int findExtension(const char* extension) const;
  // Appends `extension`, also when it is already listed; null or empty is ignored.
  void addExtension(const char* extension);

  exint entries() const { return static_cast<exint>(extensions_.size()); }
  const char* getExtension(exint i) const { return extensions_.at(static_cast<std::size_t>(i)).c_str(); }
  void clear() { extensions_.clear(); }

 private:
  std::vector<std::string> extensions_;
};

UT_ExtensionList* UTgetGeoExtensions();
