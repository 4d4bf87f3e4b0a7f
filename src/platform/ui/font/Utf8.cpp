/*
 * Converts between UTF-8 bytes and code points. decodeUtf8At decodes one step at a time and
 * decodeUtf8 repeats it to the end of the text. Each step moves pos forward by at least one byte,
 * whatever the input, so loops over it end. Surrogates and values past U+10FFFF become U+FFFD in
 * both directions.
 */
#include "platform/ui/font/Utf8.h"

namespace engine {

char32_t decodeUtf8At(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // pos must be inside the text, as this byte is read without a check.
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;  // continuation byte or 0xF8.. without a lead
        return kReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80) {
            // E4 B8 41 gives one U+FFFD for the first two bytes, then 41 is decoded as A.
            pos += static_cast<std::size_t>(i);  // resynchronise on the byte that broke the sequence
            return kReplacementCharacter;
        }
        // Each byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += static_cast<std::size_t>(length);
    // minimum catches overlong forms: C0 AF yields 0x2F, below 0x80. pos is already past the whole
    // sequence, so it gives a single U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacementCharacter;
    return cp;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(decodeUtf8At(text, pos));
    return out;
}

std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace engine
