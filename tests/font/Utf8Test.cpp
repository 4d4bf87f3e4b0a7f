/*
 * Checks the UTF-8 decoder against a table of sound and broken byte strings, then feeds the
 * encoder's output back through the decoder. Malformed input yields replacement characters instead
 * of a failure.
 */
#include <gtest/gtest.h>

#include "platform/ui/font/Utf8.h"

using engine::decodeUtf8;
using engine::encodeUtf8;

TEST(Utf8, DecodesGoodAndReplacesBadSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    const char32_t bad = engine::kReplacementCharacter;
    // One replacement stands for a whole rejected sequence: F4 90 80 80 gives one, not four. A
    // byte that cannot continue a sequence is decoded afresh, so E4 58 62 gives bad, X, b. The
    // literal for FF is split because an "a" right after it would be read as another hex digit.
    const Case cases[] = {
        {"ascii", "Go!", U"Go!"},
        {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
        {"three bytes", "\xE4\xB8\xAD\xE6\x96\x87", U"\u4E2D\u6587"},
        {"four bytes", "\xF0\x9F\x9A\x9A", U"\U0001F69A"},
        {"stray continuation", "a\x80z", {U'a', bad, U'z'}},
        {"truncated at the end", "a\xE4\xB8", {U'a', bad}},
        {"broken by ascii", "\xE4Xb", {bad, U'X', U'b'}},
        {"overlong", "\xC0\xAF", {bad}},
        {"surrogate", "\xED\xA0\x80", {bad}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {bad}},
        {"invalid lead", "\xFF" "a", {bad, U'a'}},
        {"empty", "", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(Utf8, EncodeRoundTrips) {
    // 0x7F is the last one-byte code point, 0x800 the first and 0xFFFF the last of three bytes.
    for (char32_t cp : {U'A', U'\u00E9', U'\u67CF', U'\U0001F69A', char32_t{0x7F}, char32_t{0x800}, char32_t{0xFFFF}}) {
        EXPECT_EQ(decodeUtf8(encodeUtf8(cp)), std::u32string(1, cp)) << static_cast<unsigned>(cp);
    }
}
