#pragma once
// GA_ReuseStrategy: what GEO_Detail::addTuple does when the class already has an attribute of
// the requested name. The default strategy, the only one, reuses it when its scope, kind
// (numeric or string) and storage are the requested ones, whatever its tuple size, and
// refuses the request (null) otherwise; the existing attribute is never replaced.

class GA_ReuseStrategy {
 public:
  GA_ReuseStrategy() = default;
};
