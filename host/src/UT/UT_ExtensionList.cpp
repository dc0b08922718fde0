/*
 * Looks extensions up by exact, case-sensitive text; a null query finds nothing, null or empty
 * additions are ignored, and duplicates are kept.
 */
#include <UT/UT_ExtensionList.h>

#include <algorithm>

int UT_ExtensionList::findExtension(const char* extension) const {
  if (!extension) return 0;
  return std::find(extensions_.begin(), extensions_.end(), extension) != extensions_.end() ? 1 : 0;
}

void UT_ExtensionList::addExtension(const char* extension) {
  if (extension && *extension) extensions_.emplace_back(extension);
}

UT_ExtensionList* UTgetGeoExtensions() {
  static UT_ExtensionList extensions;
  return &extensions;
}
