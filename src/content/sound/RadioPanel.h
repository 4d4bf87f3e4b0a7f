#pragma once

namespace engine {
class GameObject;
}

namespace content::sound {

// The driving HUD's radio: the panel "Radio" (station label "TextRadio", the station button
// "ButtonRadio" and the radio's own source) and the button "ButtonRadioPanel" that slides the
// panel out of sight and back.
void buildRadioPanel(engine::GameObject& hud);

}  // namespace content::sound
