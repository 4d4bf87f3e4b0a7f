#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/ui/font/FontSet.h"
#include "platform/ui/font/GlyphAtlas.h"
#include "platform/ui/font/TextLayout.h"

using namespace engine;

namespace {

// Fonts are loaded once for the whole suite: the CJK face is several megabytes.
const FontSet& fonts() {
    static const FontSet set = FontSet::loadDefault();
    return set;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setPrintLevel(LogLevel::Off);
        Log::clear();
        ASSERT_EQ(fonts().size(), 2u) << "DejaVu Sans and WenQuanYi Micro Hei are needed";
    }
    void TearDown() override { Log::clear(); }

    TextLayout lay(std::string_view text, TextStyle style, TextRect rect = {{0, 0}, {400, 100}}) {
        TextLayout out;
        layoutText(text, style, rect, fonts(), atlas, out);
        return out;
    }

    GlyphAtlas atlas;
};

}  // namespace

TEST_F(TextLayoutTest, FallbackFaceDrawsWhatThePrimaryLacks) {
    EXPECT_EQ(fonts().find(U'A').face, 0);
    EXPECT_EQ(fonts().find(U'\u67CF').face, 1);    // 柏, only in the CJK face
    EXPECT_TRUE(fonts().find(U'\uE000').missing());  // private use: nobody has it
}

TEST_F(TextLayoutTest, LatinTextGivesOneQuadPerVisibleGlyph) {
    const TextLayout t = lay("Hello, Graz", {});
    EXPECT_EQ(t.quads.size(), 10u);  // the space draws nothing
    EXPECT_EQ(t.missingGlyphs, 0);
    ASSERT_EQ(t.lineWidths.size(), 1u);
    EXPECT_GT(t.lineWidths[0], 14.0f * 4);
    EXPECT_LT(t.lineWidths[0], 14.0f * 11);
    for (std::size_t i = 0; i < t.quads.size(); ++i) {
        const GlyphQuad& q = t.quads[i];
        EXPECT_GT(q.max.x - q.min.x, 0.0f) << i;
        EXPECT_GT(q.max.y - q.min.y, 0.0f) << i;
        EXPECT_LE(q.max.y, 100.0f) << i;  // inside the top of the rect
        EXPECT_LT(q.uvMin.x, q.uvMax.x) << i;
        if (i > 0) {
            EXPECT_GT(q.min.x, t.quads[i - 1].min.x) << i;
        }
    }
}

TEST_F(TextLayoutTest, ChineseTextUsesTheCjkFace) {
    const TextLayout t = lay("\xE6\xAC\xA2\xE8\xBF\x8E\xE6\x9D\xA5\xE5\x88\xB0\xE6\x9F\x8F\xE6\x9E\x97", {});  // 欢迎来到柏林
    ASSERT_EQ(t.quads.size(), 6u);
    EXPECT_EQ(t.missingGlyphs, 0);
    EXPECT_GT(t.lineWidths[0], 6 * 14.0f * 0.9f);  // ideographs are about one em wide
    for (const GlyphQuad& q : t.quads) EXPECT_GT(q.max.x - q.min.x, 5.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        float expectedOffset;    // as a fraction of the free width
        float expectedTopGap;    // as a fraction of the free height
    };
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Upper, 0.0f, 0.0f},
        {HorizontalAlign::Centre, VerticalAlign::Middle, 0.5f, 0.5f},
        {HorizontalAlign::Right, VerticalAlign::Lower, 1.0f, 1.0f},
        {HorizontalAlign::Centre, VerticalAlign::Upper, 0.5f, 0.0f},
    };
    const TextRect rect{{100, 50}, {300, 200}};
    for (const Case& c : cases) {
        TextStyle style;
        style.size = 20;
        style.horizontal = c.h;
        style.vertical = c.v;
        const TextLayout t = lay("Zurich\nVienna", style, rect);
        ASSERT_EQ(t.lineWidths.size(), 2u);
        for (int l = 0; l < 2; ++l) {
            EXPECT_NEAR(t.lineOffsets[l], (300.0f - t.lineWidths[l]) * c.expectedOffset, 1e-3f) << int(c.h) << " line " << l;
        }
        // The first glyph's top sits one (ascent - cap height) below the block's top whatever the alignment,
        // so compare it against the Upper-aligned case.
        const float freeHeight = 200.0f - t.size.y;
        TextStyle upper = style;
        upper.vertical = VerticalAlign::Upper;
        const TextLayout u = lay("Zurich\nVienna", upper, rect);
        EXPECT_NEAR(u.quads[0].max.y - t.quads[0].max.y, freeHeight * c.expectedTopGap, 1e-3f) << int(c.v);
        EXPECT_NEAR(t.quads[0].min.x - rect.min.x - t.lineOffsets[0], u.quads[0].min.x - rect.min.x - u.lineOffsets[0], 1e-3f);
    }
}

TEST_F(TextLayoutTest, LineBreaks) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        bool wrap;
        std::size_t lines;
        std::size_t quads;
    };
    const Case cases[] = {
        {"explicit newline", "one\ntwo", 400, true, 2, 6},
        {"trailing newline makes an empty line", "one\n", 400, true, 2, 3},
        {"empty text is one empty line", "", 400, true, 1, 0},
        {"wraps at spaces", "aaa bbb ccc", 40, true, 3, 9},
        {"no wrap keeps one line", "aaa bbb ccc", 40, false, 1, 9},
        {"a long word breaks anywhere", "abcdefghijkl", 30, true, 4, 12},
        {"CJK wraps without spaces", "\xE6\xAC\xA2\xE8\xBF\x8E\xE6\x9D\xA5\xE5\x88\xB0", 30, true, 2, 4},
        {"CRLF is one break", "a\r\nb", 400, true, 2, 2},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.wrap = c.wrap;
        const TextLayout t = lay(c.text, style, {{0, 0}, {c.width, 300}});
        EXPECT_EQ(t.lineWidths.size(), c.lines) << c.name;
        EXPECT_EQ(t.quads.size(), c.quads) << c.name;
        for (std::size_t l = 0; c.wrap && l < t.lineWidths.size(); ++l) {
            if (c.lines > 1 && std::string_view(c.name).find("newline") == std::string_view::npos) {
                EXPECT_LE(t.lineWidths[l], c.width) << c.name << " line " << l;
            }
        }
        EXPECT_NEAR(t.size.y, t.lineHeight * static_cast<float>(c.lines), 1e-3f) << c.name;
        for (const GlyphQuad& q : t.quads) {
            // Each line sits one line height below the one before.
            EXPECT_LT(q.max.y, 300.0f - t.lineHeight * static_cast<float>(q.line) + 1e-3f) << c.name;
        }
    }
}

TEST_F(TextLayoutTest, ColourAndCanvasScale) {
    TextStyle style;
    style.colour = {1, 0.5f, 0, 1};
    style.pixelsPerUnit = 2.0f;
    const TextLayout crisp = lay("H", style);
    style.pixelsPerUnit = 1.0f;
    const TextLayout plain = lay("H", style);
    EXPECT_EQ(crisp.quads[0].colour, style.colour);
    // Baked at twice the pixels, the quad keeps about the same size in layout units.
    EXPECT_NEAR(crisp.quads[0].max.y - crisp.quads[0].min.y, plain.quads[0].max.y - plain.quads[0].min.y, 1.0f);
    EXPECT_EQ(atlas.glyph(fonts(), U'H', 28).height, static_cast<int>((crisp.quads[0].max.y - crisp.quads[0].min.y) * 2 + 0.5f));
}

TEST(FontFallback, MissingOrBrokenFontFilesGiveBoxesNotACrash) {
    Log::setPrintLevel(LogLevel::Off);
    Log::clear();
    const auto broken = std::filesystem::temp_directory_path() / "haulier_broken_font.ttf";
    std::ofstream(broken) << "not a font at all, just text";
    const FontSet set = FontSet::load({{"/nonexistent/Font.ttf", 0}, {broken.string(), 0}});
    std::filesystem::remove(broken);
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(Log::errorCount(), 2u);
    EXPECT_TRUE(Log::contains("/nonexistent/Font.ttf"));
    EXPECT_TRUE(Log::contains("haulier_broken_font.ttf"));

    GlyphAtlas atlas;
    TextLayout t;
    layoutText("Hi \xE4\xB8\xAD", {}, {{0, 0}, {200, 50}}, set, atlas, t);
    EXPECT_EQ(t.quads.size(), 3u);
    EXPECT_EQ(t.missingGlyphs, 3);
    EXPECT_GT(t.lineWidths[0], 0.0f);
    EXPECT_GT(t.lineHeight, 0.0f);
    Log::clear();
}

TEST(GlyphAtlasTest, GrowsWithoutMovingBakedGlyphs) {
    const FontSet set = FontSet::load({FontSet::defaultSources()[0]});
    GlyphAtlas atlas(AtlasFormat::Rgba8, 64, 64);
    const AtlasGlyph a = atlas.glyph(set, U'A', 24);
    const auto alphaSum = [&](const AtlasGlyph& g) {
        long sum = 0;
        for (int y = g.y; y < g.y + g.height; ++y) {
            for (int x = g.x; x < g.x + g.width; ++x) sum += atlas.pixels()[static_cast<std::size_t>((y * atlas.width() + x) * 4 + 3)];
        }
        return sum;
    };
    const long before = alphaSum(a);
    EXPECT_GT(before, 0);
    EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>((a.y * 64 + a.x) * 4)], 255);  // white under the alpha
    const auto version = atlas.layoutVersion();
    for (char32_t c = U'B'; c <= U'Z'; ++c) atlas.glyph(set, c, 24);
    EXPECT_GT(atlas.height(), 64);
    EXPECT_NE(atlas.layoutVersion(), version);
    EXPECT_EQ(alphaSum(a), before);
    EXPECT_EQ(atlas.glyph(set, U'A', 24).x, a.x);  // cached, not baked again
    EXPECT_EQ(atlas.glyphCount(), 26u);
}
