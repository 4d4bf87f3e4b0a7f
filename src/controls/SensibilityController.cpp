/*
 * Keeps a text label in step with a slider: start() subscribes to value changes, then refreshes
 * once so that the label is right before the slider first moves.
 */
#include "controls/SensibilityController.h"

#include <cmath>
#include <string>

#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace engine;

void SensibilityController::start() {
    if (Slider* s = slider.get()) {
        // Captured as a Ref, so that the listener can check the component still exists.
        Ref<SensibilityController> self = this;
        s->onValueChanged().addListener([self](float) {
            if (SensibilityController* c = self.get()) c->OnValueChange();
        });
    }
    OnValueChange();
}

void SensibilityController::OnValueChange() {
    Slider* s = slider.get();
    if (!s) return;
    sensibilityValue = std::floor(s->value());
    if (Text* t = getComponent<Text>()) t->setText(std::to_string(static_cast<int>(sensibilityValue)) + " %");
}
