#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/font/FontSet.h"

using namespace engine;
namespace fs = std::filesystem;

// Damaged font files are refused with an error naming them, or load and draw without reading
// outside their glyph bitmaps; the game never crashes on one.
TEST(DamagedFont, RefusedOrDrawnSafely) {
    Log::setPrintLevel(LogLevel::Off);
    const auto sources = FontSet::defaultSources();
    ASSERT_FALSE(sources.empty()) << "fontconfig finds the Latin font";
    std::ifstream in(sources.front().path, std::ios::binary);
    const std::vector<char> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 4096u);

    struct Case { const char* what; std::vector<char> bytes; bool mayLoad; };
    std::vector<Case> cases = {
        {"empty", {}, false},
        {"shorter than a header", std::vector<char>(good.begin(), good.begin() + 11), false},
        {"cut after the tables", std::vector<char>(good.begin(), good.begin() + 2000), true},
        {"not a font", std::vector<char>(5000, 'x'), false},
    };
    std::mt19937 rng(7);
    for (int n = 0; n < 4; ++n) {
        std::vector<char> flipped = good;
        for (int i = 0; i < 400; ++i) flipped[rng() % flipped.size()] = static_cast<char>(rng());
        cases.push_back({"bytes flipped", std::move(flipped), true});
    }
    const fs::path file = fs::temp_directory_path() / ("haulier-damaged-" + std::to_string(::getpid()) + ".ttf");
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        Log::clear();
        auto face = FontFace::load(file.string());
        if (!face) {
            EXPECT_TRUE(Log::contains(file.string())) << c.what << ": the error names the file";
            continue;
        }
        EXPECT_TRUE(c.mayLoad) << c.what;
        for (char32_t cp : {U'A', U'g', U'W', U'%', U'\u4E2D'}) {
            const int glyph = face->glyphIndex(cp);
            const GlyphBox box = face->box(glyph, 24.0f);
            if (box.width() <= 0 || box.height() <= 0 || box.width() > 512 || box.height() > 512) continue;
            std::vector<unsigned char> pixels(static_cast<std::size_t>(box.width() * box.height()));
            face->render(glyph, 24.0f, pixels.data(), box.width());
            (void)face->advance(glyph, 24.0f);
            (void)face->lineMetrics(24.0f);
        }
    }
    fs::remove(file);
}
