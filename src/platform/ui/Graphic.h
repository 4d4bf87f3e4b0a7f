#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UITypes.h"

namespace engine {

class RectTransform;
class TextLayoutEngine;

// Collects one graphic's quads in its local layout frame and puts them in the draw list.
class UIMeshBuilder {
public:
    UIMeshBuilder(UIDrawList& list, const mat4& toOutput, vec4 tint, TextureId texture, bool clipped, UIRect clip)
        : list_(list), toOutput_(toOutput), tint_(tint), texture_(texture), clipped_(clipped), clip_(clip) {}

    void setTexture(TextureId texture) { texture_ = texture; }
    // Axis-aligned quad; uvMin pairs with `min`.
    void quad(vec2 min, vec2 max, vec2 uvMin, vec2 uvMax, vec4 colour);
    // Any quad, corners bottom-left, bottom-right, top-right, top-left (or any convex order).
    void quad(const vec2 (&corners)[4], const vec2 (&uvs)[4], vec4 colour);
    std::size_t quadCount() const { return count_; }

private:
    UIDrawList& list_;
    const mat4& toOutput_;
    vec4 tint_;
    TextureId texture_;
    bool clipped_;
    UIRect clip_;
    std::size_t count_ = 0;
};

// What a graphic may need while it builds its quads.
struct UIBuildContext {
    TextLayoutEngine& text;
    float pixelsPerUnit = 1.0f;
};

// Something the UI draws: a colour, whether it catches the pointer, colour and alpha fades. The
// fade tint multiplies the colour, so fading never loses the colour that was set.
class Graphic : public Component {
public:
    ~Graphic() override;

    vec4 colour() const { return colour_; }
    void setColour(vec4 c) { colour_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on);
    // Grows whenever a graphic starts or stops catching the pointer.
    static std::uint64_t raycastTargetVersion();

    // Fades the tint towards `target` over `duration` seconds of scaled time, or of real time when
    // `ignoreTimeScale` (menus fade while the game is paused).
    void crossFadeColor(vec4 target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    vec4 fadeTint() const { return tint_; }
    bool fading() const { return fade_.active; }
    // colour × fade tint (not counting canvas groups).
    vec4 drawColour() const { return colour_ * tint_; }

    // Advances a running fade; the UI system calls it once a frame.
    void tickFade(float deltaTime, float unscaledDeltaTime);
    // Fades running on any graphic: with none, ticking them all would change nothing.
    static int runningFades();

    // The size the graphic wants in a layout (0 when it has no opinion).
    virtual vec2 preferredSize(UIBuildContext&) const { return vec2(0.0f); }
    virtual bool hasPreferredSize() const { return false; }
    virtual void populate(UIMeshBuilder& mesh, const RectTransform& rect, UIBuildContext& context) = 0;
    virtual TextureId mainTexture() const { return kWhiteTexture; }

private:
    struct Fade {
        bool active = false;
        vec4 from{1.0f}, to{1.0f};
        float elapsed = 0.0f, duration = 0.0f;
        bool ignoreTimeScale = false;
    };

    vec4 colour_{1.0f};
    vec4 tint_{1.0f};
    bool raycastTarget_ = true;
    void setFading(bool on);

    Fade fade_;
};

}  // namespace engine
