/*
 * Checks the text that numbers leave in a reused string: first a table of values with their
 * padding, base and decimal places, then a loop that rewrites one buffer a hundred times. The
 * table fixes the exact output, the loop that the string's storage stays where it is.
 */
#include <gtest/gtest.h>

#include <limits>

#include "toolkit/StringBuilderExtension.h"

using SB = StringBuilderExtension;

// For integers the arguments after the value are the pad width, the pad character and the base;
// for floats the first is the number of decimal places. The width counts digits only and the sign
// stands in front of the padding, so -42 at width 4 gives "-0042" and -7 padded with spaces gives
// "-  7".
TEST(StringBuilderExtension, WritesNumbersAsSpecified) {
    // The lambdas capture nothing, so they convert to plain function pointers, and each starts
    // from a string of its own.
    struct Case { const char* what; std::string (*write)(); const char* expected; };
    const Case cases[] = {
        {"unsigned 0", [] { std::string s; return SB::Concat(s, 0u); }, "0"},
        {"unsigned 0 pad 3", [] { std::string s; return SB::Concat(s, 0u, 3u); }, "000"},
        {"signed 0 pad 3", [] { std::string s; return SB::Concat(s, 0, 3u); }, "000"},
        {"42 pad 5", [] { std::string s; return SB::Concat(s, 42u, 5u, '0'); }, "00042"},
        {"255 base 16", [] { std::string s; return SB::Concat(s, 255u, 0u, '0', 16u); }, "FF"},
        {"5 base 2", [] { std::string s; return SB::Concat(s, 5u, 0u, '0', 2u); }, "101"},
        {"wider than the pad", [] { std::string s; return SB::Concat(s, 12345u, 2u); }, "12345"},
        {"largest unsigned", [] { std::string s; return SB::Concat(s, 4294967295u); }, "4294967295"},
        {"-42 pad 4", [] { std::string s; return SB::Concat(s, -42, 4u, '0'); }, "-0042"},
        {"-7 pad 3 spaces", [] { std::string s; return SB::Concat(s, -7, 3u, ' '); }, "-  7"},
        {"smallest signed", [] { std::string s; return SB::Concat(s, std::numeric_limits<std::int32_t>::min()); }, "-2147483648"},
        {"2.5 rounds up", [] { std::string s; return SB::Concat(s, 2.5f, 0u); }, "3"},
        {"-2.5 rounds away", [] { std::string s; return SB::Concat(s, -2.5f, 0u); }, "-3"},
        {"0.5 with 0 places", [] { std::string s; return SB::Concat(s, 0.5f, 0u); }, "1"},
        {"-0.5 with 0 places", [] { std::string s; return SB::Concat(s, -0.5f, 0u); }, "-1"},
        {"2.0 with 3 places", [] { std::string s; return SB::Concat(s, 2.0f, 3u); }, "2.000"},
        {"3.14159 with 2", [] { std::string s; return SB::Concat(s, 3.14159f, 2u); }, "3.14"},
        {"1.05 with 2", [] { std::string s; return SB::Concat(s, 1.05f, 2u); }, "1.05"},
        {"12.5 default places", [] { std::string s; return SB::Concat(s, 12.5f); }, "12.50000"},
        {"huge float does not overflow", [] { std::string s; return SB::Concat(s, 1e20f, 0u); }, "2147483647"},
        {"chained", [] { std::string s = "x="; SB::Concat(SB::Concat(s, 1u), -2); return s; }, "x=1-2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.write(), c.expected) << c.what;
}

TEST(StringBuilderExtension, ReusesTheBufferWithoutGrowing) {
    std::string sb;
    // The longest text below has 14 characters, so 64 leaves room and any move of the storage must
    // come from the code under test.
    sb.reserve(64);
    const char* storage = sb.data();
    const std::size_t capacity = sb.capacity();
    for (int frame = 0; frame < 100; ++frame) {
        SB::Clear(sb);
        SB::Concat(sb, 88.25f, 1u);
        sb += " km/h ";
        SB::Concat(sb, -frame, 3u);
    }
    // This is what the last round leaves, with frame 99: 88.25 rounds up to 88.3 at one place, and
    // -99 at width 3 becomes -099.
    EXPECT_EQ(sb, "88.3 km/h -099");
    EXPECT_EQ(sb.data(), storage) << "no new storage per number";
    SB::Clear(sb);
    EXPECT_TRUE(sb.empty());
    EXPECT_EQ(sb.capacity(), capacity);
}
