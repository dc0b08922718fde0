#pragma once
// GA_Defaults: the values new elements of a numeric attribute receive, per component. A
// component beyond the given values takes the last one; with no values every component is 0.

#include <vector>

#include <SYS/SYS_Types.h>

class GA_Defaults {
 public:
  GA_Defaults() = default;
  explicit GA_Defaults(fpreal64 value) : reals_{value} {}
  explicit GA_Defaults(int32 value) : integers_{value}, is_integer_(true) {}
  explicit GA_Defaults(int64 value) : integers_{value}, is_integer_(true) {}
  GA_Defaults(const fpreal64* values, int count) : reals_(values, values + count) {}
  GA_Defaults(const int64* values, int count) : integers_(values, values + count), is_integer_(true) {}

  // True when the values were given as integers; integer storages then take them exactly.
  bool isInteger() const { return is_integer_; }
  fpreal64 getF(int component) const;
  int64 getI(int component) const;

 private:
  std::vector<fpreal64> reals_;
  std::vector<int64> integers_;
  bool is_integer_ = false;
};
