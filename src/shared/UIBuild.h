#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UITypes.h"

namespace engine {
class GameObject;
class RectTransform;
class Button;
class Text;
class UIImage;
}  // namespace engine

// Small builders for the game's screens: a canvas, panels, labels and buttons laid out by anchor.
namespace shared::uibuild {

inline constexpr engine::vec2 kReference{1280.0f, 720.0f};

struct Look {
    engine::vec4 panel{0.06f, 0.08f, 0.11f, 0.82f};
    engine::vec4 button{0.95f, 0.62f, 0.12f, 1.0f};
    engine::vec4 buttonText{0.08f, 0.08f, 0.08f, 1.0f};
    engine::vec4 text{0.96f, 0.96f, 0.94f, 1.0f};
};
const Look& look();

// A screen-space canvas (with the scene's event system when there is none yet).
engine::GameObject* canvas(const std::string& name, int sortOrder = 0);
// A child rectangle placed by its centre relative to an anchor point of its parent.
engine::RectTransform* rect(engine::GameObject* parent, const std::string& name, engine::vec2 anchor,
                            engine::vec2 position, engine::vec2 size);
// A rectangle that fills its parent, inset on every side.
engine::RectTransform* fill(engine::GameObject* parent, const std::string& name, float inset = 0.0f);
engine::UIImage* panel(engine::GameObject* parent, const std::string& name, engine::vec2 anchor, engine::vec2 position,
                       engine::vec2 size, engine::vec4 colour);
engine::Text* label(engine::GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                    engine::vec2 anchor, engine::vec2 position, engine::vec2 size,
                    engine::UIAnchor alignment = engine::UIAnchor::MiddleCentre);
// A button with a text child named "Text".
engine::Button* button(engine::GameObject* parent, const std::string& name, const std::string& text,
                       engine::vec2 anchor, engine::vec2 position, engine::vec2 size,
                       std::function<void()> onClick = {});

}  // namespace shared::uibuild
