#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {

// Opacity and input switches for a whole subtree. Nested groups multiply their alpha and combine
// their switches, up to a group that ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on);

    // Combined effect of the enabled groups on `object` and above it.
    static float effectiveAlpha(const GameObject& object);
    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);
    // Grows whenever a group's interactable or ignore-parents switch changes; with the world's
    // structure version it tells when allowsInteraction may answer differently.
    static std::uint64_t interactionVersion();

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
