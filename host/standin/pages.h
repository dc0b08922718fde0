#pragma once
// What the stand-in's paged storage holds, for its tests: the host shows pages only through its
// page handles.

#include <GA/GA_Attribute.h>

namespace standin {

// The pages of a numeric attribute (0 for any other attribute).
GA_Size pageCount(const GA_Attribute& attrib);
// Whether page `page` of a numeric attribute is still constant. Throws std::out_of_range for
// another attribute or a page it does not have.
bool isPageConstant(const GA_Attribute& attrib, GA_Size page);

}  // namespace standin
