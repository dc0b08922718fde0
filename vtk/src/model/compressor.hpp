#pragma once
// The compressor setting of XML VTK files; `None` when the file names none. It lives with the
// model because the model's errors name it (MissingCompressionLibrary).

#include <cstdint>
#include <string_view>

#include "common/src/debug.hpp"

namespace skelda::xml {

enum class Compressor : std::uint8_t { LZ4 = 0, ZLib = 1, LZMA = 2, None = 3 };

// "LZ4", "ZLib", "LZMA", "None".
constexpr std::string_view compressor_name(Compressor c) {
  switch (c) {
    case Compressor::LZ4: return "LZ4";
    case Compressor::ZLib: return "ZLib";
    case Compressor::LZMA: return "LZMA";
    case Compressor::None: return "None";
  }
  return "None";
}

inline void debug_fmt(common::DebugOut& o, Compressor c) { o.raw(compressor_name(c)); }

}  // namespace skelda::xml
