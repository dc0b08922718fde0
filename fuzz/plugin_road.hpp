#pragma once
// What the plug-in's fuzz targets share: silenced warnings, bytes loaded into a detail and a
// detail saved to bytes through a translator as the host does it, and a walk over a detail.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include <GU/GU_Detail.h>
#include <UT/UT_IStream.h>
#include "host/standin/dump.h"

#include "common/src/warning.hpp"
#include "plugin/src/translators.hpp"
#include "threads.hpp"

namespace fuzzing {

// The loads' and saves' warnings would flood the fuzzer's output.
class QuietWarnings {
 public:
  QuietWarnings() : scope_([](std::string_view) {}) {}

 private:
  common::ScopedWarningSink scope_;
};

// The translator's load of `size` bytes at `data` into `detail`, from a stream over bytes.
template <class Translator>
bool load(GU_Detail& detail, const std::uint8_t* data, std::size_t size) {
  UT_IStream stream(reinterpret_cast<const char*>(data), static_cast<exint>(size));
  Translator translator;
  return translator.loadFromStream(&detail, stream).success();
}

// The translator's save of `detail`, or false.
template <class Translator>
bool save(const GU_Detail& detail, std::string& file) {
  std::ostringstream out;
  Translator translator;
  if (!translator.saveToStream(&detail, out).success()) return false;
  file = std::move(out).str();
  return true;
}

// Reads every element and attribute value of the detail.
inline void walk(const GU_Detail& detail) {
  std::ostringstream out;
  standin::dumpDetail(detail, out);
}

// A load target's whole run: the bytes loaded through the translator, the detail walked.
template <class Translator>
int load_and_walk(const std::uint8_t* data, std::size_t size) {
  const QuietWarnings quiet;
  GU_Detail detail;
  if (load<Translator>(detail, data, size)) walk(detail);
  return 0;
}

}  // namespace fuzzing
