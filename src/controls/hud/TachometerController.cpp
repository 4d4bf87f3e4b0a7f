/*
 * Polls the truck's engine speed while enabled and shows it as a whole number and as a needle
 * angle. One rounded figure feeds both, so the text and the needle cannot disagree.
 */
#include "controls/hud/TachometerController.h"

#include <cmath>
#include <string>

#include "controls/hud/GPSReadouts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "sound/VXSoundManager.h"

using namespace engine;

// The first reading comes without delay, so the dial does not wait out an interval.
void TachometerController::onEnable() { invokeRepeating(&TachometerController::DoUpdate, 0.0f, 0.05f); }

void TachometerController::onDisable() { cancelInvoke(); }

void TachometerController::DoUpdate() {
    // Each truck brings its own sound manager: look again once the old one is gone.
    if (!target.get()) target = engine::world().findObjectOfType<VXSoundManager>();
    VXSoundManager* sound = target.get();
    if (!sound) return;
    currentRMP = sound->engineRPM;
    // The sign is dropped before rounding: -812.6 is shown as 813.
    const long shown = std::lround(std::abs(currentRMP));
    if (Text* t = textRMP.get()) t->setText(std::to_string(shown));
    if (UIImage* needle = imageNeedle.get()) {
        const float angle = controls::hud::tachometerNeedleDegrees(static_cast<float>(shown), maxDisplayedRMP, needleOffset);
        needle->transform().setLocalRotation(math::fromEuler(vec3(0.0f, 0.0f, angle)));
    }
}
