#include "truck/DieselControl.h"

#include <algorithm>

#include "shared/DrivingFlags.h"
#include "platform/ui/RectTransform.h"
#include "truck/RefuelOffer.h"

using namespace engine;


void DieselControl::awake() {
    canLostDiesel = false;
    isOnFillTank = false;
    fuelRectUI = getComponent<RectTransform>();
    rectTransform = fuelRectUI;
    diesel = maxWidth * 99.0f / 100.0f;
    setWidth(diesel);
}

void DieselControl::setWidth(float width) {
    width_ = width;
    if (RectTransform* r = rectTransform.get()) r->setSizeDelta({width, r->sizeDelta().y});
}

float DieselControl::barWidth() const { return width_; }

float DieselControl::fuel() const { return maxWidth > 0.0f ? std::clamp(width_ / maxWidth, 0.0f, 1.0f) : 0.0f; }

void DieselControl::DieselController() {
    driving_ = true;
    if (filling_) stopSequence(fill_);
    filling_ = false;
    canAccelerate = true;
    isOnFillTank = false;
    diesel = 0.0f;
    elapsedTime = 0.0f;
    lostDieselRate = 1.0f / 45.0f;
    // The full tank shows at once, not only from the first frame of throttle.
    setWidth(maxWidth);
}

void DieselControl::StartFillTank() {
    if (filling_) stopSequence(fill_);
    filling_ = true;
    fill_ = startSequence(FillTank());
}

Sequence DieselControl::FillTank() {
    canAccelerate = false;
    isOnFillTank = true;
    diesel = maxWidth * 100.0f / 100.0f;
    lostDieselRate = 40.0f;
    while (width_ < maxWidth - 1.0f) co_await nextFrame();
    filling_ = false;  // the sequence ends here: DieselController must not stop it from inside
    DieselController();
}

bool DieselControl::takeOutOfFuel() {
    if (width_ > 0.0f || diesel > 0.0f) return false;
    stopAllSequences();
    filling_ = false;
    diesel = maxWidth;
    return true;
}

void DieselControl::update() {
    // A scene that does not hand the gauge to the gameplay controller still starts the drive full.
    if (shared::DrivingFlags::inGame && !driving_) DieselController();
    if (takeOutOfFuel()) {
        showRefuelOffer();
        return;
    }
    if (!canLostDiesel && !isOnFillTank) return;
    // An empty tank waits for its fill: the gauge rule would otherwise jump the bar to full.
    if (!canAccelerate && !isOnFillTank) return;
    elapsedTime += lostDieselRate * time().deltaTime;
    const float t = fuelDuration > 0.0f ? std::clamp(elapsedTime / fuelDuration, 0.0f, 1.0f) : 1.0f;
    setWidth(maxWidth + (diesel - maxWidth) * t);
}
