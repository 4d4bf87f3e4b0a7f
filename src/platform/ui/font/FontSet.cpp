#include "platform/ui/font/FontSet.h"

namespace engine {

std::vector<FontSource> FontSet::defaultSources() {
    return {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
    };
}

FontSet FontSet::load(const std::vector<FontSource>& sources) {
    FontSet set;
    for (const FontSource& source : sources) set.add(source);
    return set;
}

bool FontSet::add(const FontSource& source) {
    auto face = FontFace::load(source.path, source.faceIndex);
    if (!face) return false;  // FontFace::load logged why
    faces_.push_back(std::move(*face));
    return true;
}

GlyphRef FontSet::find(char32_t codePoint) const {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const int glyph = faces_[i].glyphIndex(codePoint);
        if (glyph != 0) return {static_cast<int>(i), glyph};
    }
    return {};
}

FontLineMetrics FontSet::lineMetrics(float pixelSize) const {
    if (faces_.empty()) return {0.8f * pixelSize, -0.2f * pixelSize, 0.0f};
    return faces_.front().lineMetrics(pixelSize);
}

}  // namespace engine
