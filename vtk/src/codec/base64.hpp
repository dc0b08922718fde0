#pragma once
// Standard Base64 (RFC 4648 alphabet, padded), table driven: the decoder turns four
// characters into three bytes with four table lookups and one check.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/src/result.hpp"
#include "vtk/src/model/codec_errors.hpp"

namespace skelda::codec {

enum class Base64Mode : std::uint8_t {
  Strict,             // the last character's unused bits must be zero
  AllowTrailingBits,  // non-zero unused bits in the last character are ignored
};

// The decoded length of `n` characters of padded Base64 (before padding is taken off).
constexpr std::size_t base64_decoded_bound(std::size_t n) { return n / 4 * 3; }
// The decoded length of padded Base64 `text` whose length is a multiple of four: 3 bytes per
// group of four characters, less the padding.
constexpr std::size_t base64_decoded_len(std::string_view text) {
  const std::size_t pad = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  return text.size() / 4 * 3 - pad;
}
// The encoded length of `n` bytes: 4 * ceil(n / 3).
constexpr std::size_t base64_encoded_len(std::size_t n) { return (n + 2) / 3 * 4; }

// Characters per chunk when a long text is decoded on several threads.
constexpr std::size_t kBase64ChunkChars = std::size_t{1} << 18;

// How the decoder goes through the groups of a text: four table lookups per group, or AVX2
// blocks of 32 characters with table lookups for the rest. Both give the same results.
enum class Base64Path : std::uint8_t { Scalar, Avx2 };

// Whether this machine runs `path`: Scalar always, Avx2 on x86-64 processors that have AVX2.
bool base64_path_supported(Base64Path path);
// The fastest path this machine runs, found once per process.
Base64Path base64_fastest_path();

// Decodes `text` (no whitespace allowed; length a multiple of four; "=" only as the last one
// or two characters) and appends the bytes to `out`, on the fastest path. On failure `out` is
// left as it was.
common::Result<void, Base64DecodeError> base64_decode_append(std::string_view text, std::vector<std::uint8_t>& out,
                                                             Base64Mode mode = Base64Mode::Strict);
// The same on `path`, which the machine must support (else common::InternalError is thrown).
common::Result<void, Base64DecodeError> base64_decode_append(std::string_view text, std::vector<std::uint8_t>& out,
                                                             Base64Mode mode, Base64Path path);
// Decodes `text` as base64_decode_append does into `out`, which must be its decoded length
// (base64_decoded_len; else common::InternalError is thrown), and writes nothing beyond it. A
// long text is decoded in chunks on several threads, with the same bytes and the same error
// (the first in text order) as on one. On failure the content of `out` is unspecified.
common::Result<void, Base64DecodeError> base64_decode_into(std::string_view text, std::span<std::uint8_t> out,
                                                           Base64Mode mode = Base64Mode::Strict);
common::Result<void, Base64DecodeError> base64_decode_into(std::string_view text, std::span<std::uint8_t> out,
                                                           Base64Mode mode, Base64Path path);
common::Result<std::vector<std::uint8_t>, Base64DecodeError> base64_decode(std::string_view text,
                                                                           Base64Mode mode = Base64Mode::Strict);

// Writes the padded Base64 text of `bytes` at `dst`, base64_encoded_len(bytes.size()) characters.
void base64_encode_to(std::span<const std::uint8_t> bytes, char* dst);
// Appends the padded Base64 text of `bytes` to `out`.
void base64_encode_append(std::span<const std::uint8_t> bytes, std::string& out);
std::string base64_encode(std::span<const std::uint8_t> bytes);

}  // namespace skelda::codec
