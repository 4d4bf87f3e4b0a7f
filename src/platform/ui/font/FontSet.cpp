/*
 * Builds an ordered list of font faces and answers which of them draws a code point.
 * defaultSources asks fontconfig for a Latin face and a Chinese one, load passes each source to
 * add, and find later walks the faces in that order. A face that cannot be loaded is skipped, so a
 * position in faces_ need not equal the position of its source. GlyphRef carries the position in
 * faces_, which stays right because faces are only appended.
 */
#include "platform/ui/font/FontSet.h"

#include <fontconfig/fontconfig.h>

#include "platform/core/Log.h"

namespace engine {

namespace {

// The installed face fontconfig picks for a pattern, or nothing.
std::optional<FontSource> match(const char* pattern, char32_t mustCover) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!p) return std::nullopt;
    FcCharSet* cover = FcCharSetCreate();
    FcCharSetAddChar(cover, static_cast<FcChar32>(mustCover));
    FcPatternAddCharSet(p, FC_CHARSET, cover);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, p, &result);
    std::optional<FontSource> source;
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    int index = 0;
    // FcFontMatch returns the nearest face even when it lacks what was asked for, so the face's
    // own charset is checked for the character before it is accepted.
    if (found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(found, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, mustCover)) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // The file string belongs to found, so the path is copied into source before the pattern
        // is destroyed below.
        source = FontSource{reinterpret_cast<const char*>(file), index};
    }
    if (found) FcPatternDestroy(found);
    FcCharSetDestroy(cover);
    FcPatternDestroy(p);
    return source;
}

}  // namespace

std::vector<FontSource> FontSet::defaultSources() {
    std::vector<FontSource> sources;
    if (!FcInit()) {
        Log::error("Font: fontconfig cannot read its configuration; texts show boxes");
        return sources;
    }
    // The text's own font, then one that has the Chinese city names.
    if (auto latin = match("DejaVu Sans:lang=en", U'A')) sources.push_back(*latin);
    else Log::error("Font: no installed sans-serif font has Latin letters (install fonts-dejavu-core)");
    if (auto cjk = match("WenQuanYi Micro Hei:lang=zh-cn", U'\u4E2D')) {
        // One file may win both matches; it is then listed once.
        if (sources.empty() || cjk->path != sources.front().path) sources.push_back(*cjk);
    } else {
        Log::error("Font: no installed font has Chinese characters (install fonts-wqy-microhei)");
    }
    for (const FontSource& f : sources) Log::info("Font: " + f.path + " (face " + std::to_string(f.faceIndex) + ")");
    FcFini();  // the faces are found; fontconfig's caches are not needed again
    return sources;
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
        // Index 0 means this face lacks the character, so the search goes on to the next face.
        if (glyph != 0) return {static_cast<int>(i), glyph};
    }
    return {};
}

FontLineMetrics FontSet::lineMetrics(float pixelSize) const {
    if (faces_.empty()) return {0.8f * pixelSize, -0.2f * pixelSize, 0.0f};
    return faces_.front().lineMetrics(pixelSize);
}

}  // namespace engine
