/*
 * Puts the radio on the driving HUD as two cooperating parts. The panel object carries the audio
 * source and the RadioController, and its button asks that controller for a station change. The
 * slide animation sits on the HUD itself and moves the panel when the second button is clicked.
 * Both buttons reach their component through a Ref, so a click after its destruction is ignored.
 */
#include "content/sound/RadioPanel.h"

#include "shared/UIBuild.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "sound/PanelRadioAnimation.h"
#include "sound/RadioController.h"

using namespace engine;

namespace content::sound {

void buildRadioPanel(GameObject& hud) {
    const vec4 dark{0.06f, 0.08f, 0.11f, 0.86f};
    // Under the fuel gauge, at the left edge.
    UIImage* panel = shared::uibuild::panel(&hud, "Radio", {0.0f, 1.0f}, {100, -150}, {300, 50}, dark);
    GameObject* radio = &panel->gameObject();
    // Shows station 0 from the start, before the first station change has written to the label.
    Text* label = shared::uibuild::label(radio, "TextRadio", RadioController::stationLabel(0), 20, {0.0f, 0.5f}, {10, 0},
                                 {170, 44});
    auto* source = radio->addComponent<AudioSource>();
    auto* controller = radio->addComponent<RadioController>();
    // The controller gets the source on its own object, so the radio doesn't share one with the
    // truck's sounds.
    controller->_audioSource = source;
    controller->textRadio = label;
    Ref<RadioController> ref = controller;
    shared::uibuild::button(radio, "ButtonRadio", "RADIO", {1.0f, 0.5f}, {-5, 0}, {100, 40}, [ref] {
        if (RadioController* r = ref.get()) r->ChangeRadio();
    });

    // Slides the panel off to the left and back; the button itself stays where it is.
    auto* slide = hud.addComponent<PanelRadioAnimation>();
    slide->Panel = panel->gameObject().getComponent<RectTransform>();
    slide->ToMove = -400.0f;  // off the left edge
    Ref<PanelRadioAnimation> slideRef = slide;
    shared::uibuild::button(&hud, "ButtonRadioPanel", "FM", {0.0f, 1.0f}, {20, -150}, {70, 50}, [slideRef] {
        if (PanelRadioAnimation* p = slideRef.get()) p->Clicked();
    });
}

}  // namespace content::sound
