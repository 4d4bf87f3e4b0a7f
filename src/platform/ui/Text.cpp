/*
 * Measures a string and turns it into glyph quads, going back to the layout engine only when an
 * input has changed. preferredSize() and populate() each keep their own remembered inputs, because
 * one lays out unwrapped without a rect and the other in the element's real rect. The tint is
 * applied while quads are emitted, so a colour change or fade reuses the stored glyphs.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayoutEngine.h"

namespace engine {

TextStyle Text::style(float pixelsPerUnit) const {
    TextStyle s;
    s.size = fontSize_;
    // White, because populate() multiplies each glyph's colour by the graphic's own.
    s.colour = vec4(1.0f);
    // The anchor values run row by row, three to a row: value 5 gives column 2 (5 % 3) and row 1
    // (5 / 3). Reordering UIAnchor or either align enum would break this.
    const int a = static_cast<int>(alignment_);
    s.horizontal = static_cast<HorizontalAlign>(a % 3);
    s.vertical = static_cast<VerticalAlign>(a / 3);
    s.wrap = wrap_;
    s.lineSpacing = lineSpacing_;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

namespace {

// Floats are compared exactly: a tiny change of size or scale counts as a new style and forces a
// new layout.
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.colour == b.colour && a.horizontal == b.horizontal && a.vertical == b.vertical &&
           a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.pixelsPerUnit == b.pixelsPerUnit;
}

}  // namespace

bool Text::LayoutInputs::matches(const TextLayoutEngine& e, std::string_view t, const TextStyle& s,
                                 const TextRect& r) const {
    return valid && engine == &e && atlasVersion == e.layoutVersion() && text == t && sameStyle(style, s) &&
           rect.min == r.min && rect.size == r.size;
}

// The atlas version from before the layout: a layout that grew the atlas is redone next time.
void Text::LayoutInputs::remember(const TextLayoutEngine& e, std::uint32_t version, std::string_view t,
                                  const TextStyle& s, const TextRect& r) {
    engine = &e;
    atlasVersion = version;
    text.assign(t);
    style = s;
    rect = r;
    valid = true;
}

vec2 Text::preferredSize(UIBuildContext& context) const {
    // Unwrapped: a fitted label grows with its text rather than wrapping into its old width.
    TextStyle s = style(context.pixelsPerUnit);
    s.wrap = false;
    // measure() takes no rect, so an empty one stands in on both sides of the comparison.
    const TextRect none{};
    if (measureInputs_.matches(context.text, text_, s, none)) return measuredSize_;
    // Read before measuring, so that growth of the atlas during the call leaves the remembered
    // version behind.
    const std::uint32_t version = context.text.layoutVersion();
    measuredSize_ = context.text.measure(text_, s, 0.0f);
    measureInputs_.remember(context.text, version, text_, s, none);
    return measuredSize_;
}

void Text::populate(UIMeshBuilder& mesh, const RectTransform& rt, UIBuildContext& context) {
    const UIRect r = rt.rect();
    const TextStyle s = style(context.pixelsPerUnit);
    const TextRect rect{r.min, r.size};
    if (!layoutInputs_.matches(context.text, text_, s, rect)) {
        const std::uint32_t version = context.text.layoutVersion();
        context.text.layout(text_, s, rect, layout_);
        layoutInputs_.remember(context.text, version, text_, s, rect);
    }
    mesh.setTexture(context.text.texture());
    const vec4 c = drawColour();
    for (const GlyphQuad& g : layout_.quads) {
        // Atlas v runs down from the top row: the quad's top edge takes uvMin.y.
        const vec2 corners[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
        // Same corner order as above, from bottom-left round to top-left, so the two bottom
        // corners take uvMax.y.
        const vec2 uvs[4] = {{g.uvMin.x, g.uvMax.y}, g.uvMax, {g.uvMax.x, g.uvMin.y}, g.uvMin};
        mesh.quad(corners, uvs, c * g.colour);
    }
}

}  // namespace engine
