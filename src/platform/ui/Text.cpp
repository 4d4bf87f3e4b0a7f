#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayoutEngine.h"

namespace engine {

TextStyle Text::style(float pixelsPerUnit) const {
    TextStyle s;
    s.size = fontSize_;
    s.colour = vec4(1.0f);
    const int a = static_cast<int>(alignment_);
    s.horizontal = static_cast<HorizontalAlign>(a % 3);
    s.vertical = static_cast<VerticalAlign>(a / 3);
    s.wrap = wrap_;
    s.lineSpacing = lineSpacing_;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

vec2 Text::preferredSize(UIBuildContext& context) const {
    // Unwrapped: a fitted label grows with its text rather than wrapping into its old width.
    TextStyle s = style(context.pixelsPerUnit);
    s.wrap = false;
    return context.text.measure(text_, s, 0.0f);
}

void Text::populate(UIMeshBuilder& mesh, const RectTransform& rt, UIBuildContext& context) {
    const UIRect r = rt.rect();
    context.text.layout(text_, style(context.pixelsPerUnit), TextRect{r.min, r.size}, layout_);
    mesh.setTexture(context.text.texture());
    const vec4 c = drawColour();
    for (const GlyphQuad& g : layout_.quads) {
        // Atlas v runs down from the top row: the quad's top edge takes uvMin.y.
        const vec2 corners[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
        const vec2 uvs[4] = {{g.uvMin.x, g.uvMax.y}, g.uvMax, {g.uvMax.x, g.uvMin.y}, g.uvMin};
        mesh.quad(corners, uvs, c * g.colour);
    }
}

}  // namespace engine
