#pragma once
// The one UTF-8 rule of the project: well-formed sequences only, no overlong forms, no
// surrogates, nothing past U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// Decodes the sequence that starts at text[i] (i < text.size()) into `c` and returns its
// length; 0 when the bytes there are no well-formed sequence (`c` is then unspecified).
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& c);

// True when `text` is well-formed UTF-8; a long text (base64 arrays) is checked on several
// threads.
bool is_utf8(std::string_view text);

// `text` with U+FFFD for each maximal part that starts no well-formed sequence: the longest
// start of a well-formed sequence there, or one byte.
std::string lossy_utf8(std::string_view text);

}  // namespace common
