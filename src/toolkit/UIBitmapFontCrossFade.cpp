#include "toolkit/UIBitmapFontCrossFade.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

using namespace engine;

void UIBitmapFontCrossFade::CrossFadeAlpha(CanvasGroup* group, float alpha, float fadeDuration, bool unscaled) {
    canvasGroup = group;
    duration = fadeDuration;
    endAlpha = alpha;
    ignoreTimeScale = unscaled;
    step = time().deltaTime;
    startAlpha = group ? group->alpha() : 1.0f;
    startSequence(ProcessFade());
}

Sequence UIBitmapFontCrossFade::ProcessFade() {
    // Each fade keeps its own values: a later fade does not change a running one.
    const float from = startAlpha, to = endAlpha, length = duration, frameStep = step;
    const bool unscaled = ignoreTimeScale;
    float count = 0.0f;
    while (count <= length) {
        if (CanvasGroup* g = canvasGroup.get())
            g->setAlpha(from + (to - from) * std::clamp(length > 0.0f ? count / length : 1.0f, 0.0f, 1.0f));
        if (unscaled) {
            count += time().unscaledDeltaTime;
            co_await nextFrame();
        } else {
            // A fade started with the game paused has no step and holds its start value.
            if (frameStep <= 0.0f) co_return;
            count += frameStep;
            co_await endOfFrame();
        }
    }
    if (CanvasGroup* g = canvasGroup.get()) g->setAlpha(to);
    co_await nextFrame();
}
