#pragma once
// GEO_Detail: the detail as the translator interface passes it. Every detail is a GU_Detail.

#include <UT/UT_StringHolder.h>
#include <GA/GA_Defaults.h>
#include <GA/GA_Detail.h>
#include <GA/GA_ReuseStrategy.h>

class GA_AttributeOptions;
class UT_Options;

class GEO_Detail : public GA_Detail {
 public:
  // Creates an attribute of `tuple_size` components (at least 1) of `storage` on the elements
  // of `owner`, with public or private scope: a GA_ATINumeric for GA_STORE_BOOL to
  // GA_STORE_REAL64, its elements set to `defaults`, or a GA_ATIString for GA_STORE_STRING, its
  // elements holding no string. The name must be a valid variable name (see
  // UT_String::forceValidVariableName). When the class already has an attribute of that name,
  // `reuse` decides (GA_ReuseStrategy). Returns the attribute, or null when the request is
  // refused. `create_args` and `attribute_options` are not read.
  GA_Attribute* addTuple(GA_Storage storage, GA_AttributeOwner owner, GA_AttributeScope scope,
                         const UT_StringHolder& name, int tuple_size, const GA_Defaults& defaults = GA_Defaults(0.0),
                         const UT_Options* create_args = nullptr, const GA_AttributeOptions* attribute_options = nullptr,
                         const GA_ReuseStrategy& reuse = GA_ReuseStrategy());

 protected:
  explicit GEO_Detail(GA_Storage p_storage = GA_STORE_REAL32) : GA_Detail(p_storage) {}
};
