/*
 * Holds a bitmap text's string, colour and spacing, and pushes each change on to the characters.
 * The setters call the matching Update method first and store the value afterwards, so while an
 * update runs the setter has not yet replaced the old value and the two can still be compared.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class UIBitmapFontController;
class UIBitmapFontCrossFade;
namespace engine {
class CanvasGroup;
class ContentSizeFitter;
class VerticalLayoutGroup;
}  // namespace engine

// Text drawn as one UI image per character, a row object per line. Absent text (nullopt) is the
// "nothing" a caller may set.
class UIBitmapFont : public engine::Component {
public:
    // Starts as an empty string, not as nullopt, so a fresh text reads as set but empty.
    std::optional<std::string> _text = std::string();
    engine::vec4 _color{1.0f};
    engine::vec2 _spacing{0.0f};
    engine::Ref<UIBitmapFontController> fontController;
    int fontIndex = 0;
    engine::Ref<engine::VerticalLayoutGroup> layoutGroup;
    engine::Ref<engine::ContentSizeFitter> contentFilter;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<UIBitmapFontCrossFade> crossFade;
    static constexpr char charsToTrim[8] = {9, 13, 7, 8, 12, 11, 12, 10};

    const std::optional<std::string>& text() const { return _text; }
    // UpdateText must run before the move: in the reverse order it would be handed a moved-from
    // string.
    void setText(std::optional<std::string> value) {
        UpdateText(value, false);
        _text = std::move(value);
    }
    engine::vec4 color() const { return _color; }
    void setColor(engine::vec4 c) {
        UpdateColor(c);
        _color = c;
    }
    engine::vec2 spacing() const { return _spacing; }
    void setSpacing(engine::vec2 s) {
        UpdateSpacing(s);
        _spacing = s;
    }

    void UpdateText(const std::optional<std::string>& newText, bool forceUpdate);
    void UpdateColor(engine::vec4 newColor);
    void UpdateSpacing(engine::vec2 newSpacing);
    void CrossFadeColor(engine::vec4 targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void awake() override;

private:
    UIBitmapFontController* controller();
};
