#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the code point starting at `pos` and moves `pos` past it. Malformed bytes (stray
// continuation bytes, truncated or overlong sequences, surrogates, values past U+10FFFF) give one
// U+FFFD each and decoding goes on with the next byte, so bad text shows boxes, never garbage.
char32_t decodeUtf8At(std::string_view text, std::size_t& pos);

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t codePoint);

}  // namespace engine
