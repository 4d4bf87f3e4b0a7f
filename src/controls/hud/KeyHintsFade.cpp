#include "controls/hud/KeyHintsFade.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "shared/DrivingFlags.h"

using namespace engine;

void KeyHintsFade::start() {
    CanvasGroup* group = getComponent<CanvasGroup>();
    if (!group) group = gameObject().addComponent<CanvasGroup>();
    // Hints never take a click from the controls around them.
    group->setBlocksRaycasts(false);
    group_ = group;
}

void KeyHintsFade::update() {
    if (!shared::DrivingFlags::inGame) return;
    driven_ += time().deltaTime;
    CanvasGroup* group = group_.get();
    if (!group) return;
    const float alpha = fadeSeconds > 0.0f ? std::clamp(1.0f - (driven_ - readableSeconds) / fadeSeconds, 0.0f, 1.0f)
                                           : (driven_ < readableSeconds ? 1.0f : 0.0f);
    group->setAlpha(alpha);
    // Gone for the rest of the drive; the next drive builds the HUD afresh.
    if (alpha <= 0.0f) gameObject().setActive(false);
}
