/*
 * Fades a canvas group's alpha: CrossFadeAlpha fills the fields and starts ProcessFade, which
 * copies the numbers but keeps reading canvasGroup, so a later call with another group also
 * redirects a running fade.
 */
#pragma once

#include "platform/core/Component.h"

namespace engine {
class CanvasGroup;
}

// Fades a bitmap-font text's group transparency over time.
class UIBitmapFontCrossFade : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float startAlpha = 1.0f;
    float endAlpha = 1.0f;
    float duration = 0.0f;
    // Frame time sampled once as the fade starts; scaled fades advance by this fixed amount each
    // frame.
    float step = 0.0f;
    bool ignoreTimeScale = false;

    void CrossFadeAlpha(engine::CanvasGroup* group, float alpha, float fadeDuration, bool unscaled);
    engine::Sequence ProcessFade();
};
