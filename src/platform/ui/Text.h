#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/font/TextLayout.h"

namespace engine {

// A string drawn in the rect with the UI's text engine (TrueType glyphs, or the monospace
// stand-in when no font is loaded).
class Text : public Graphic {
public:
    Text() { setRaycastTarget(false); }

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    UIAnchor alignment() const { return alignment_; }
    void setAlignment(UIAnchor a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s) { lineSpacing_ = s; }

    // The glyphs of the last build, in layout units of the element's local frame.
    const TextLayout& lastLayout() const { return layout_; }

    vec2 preferredSize(UIBuildContext& context) const override;
    bool hasPreferredSize() const override { return true; }
    void populate(UIMeshBuilder& mesh, const RectTransform& rect, UIBuildContext& context) override;

private:
    // What a layout was made from; an unchanged label is not laid out again (most of the HUD
    // changes a few times a second at most, and headless runs draw nothing).
    struct LayoutInputs {
        const TextLayoutEngine* engine = nullptr;
        std::uint32_t atlasVersion = 0;
        std::string text;
        TextStyle style;
        TextRect rect;
        bool valid = false;

        bool matches(const TextLayoutEngine& e, std::string_view t, const TextStyle& s, const TextRect& r) const;
        void remember(const TextLayoutEngine& e, std::uint32_t version, std::string_view t, const TextStyle& s,
                      const TextRect& r);
    };

    TextStyle style(float pixelsPerUnit) const;

    std::string text_;
    float fontSize_ = 14.0f;
    UIAnchor alignment_ = UIAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    TextLayout layout_;
    LayoutInputs layoutInputs_;
    mutable LayoutInputs measureInputs_;
    mutable vec2 measuredSize_{0.0f};
};

}  // namespace engine
