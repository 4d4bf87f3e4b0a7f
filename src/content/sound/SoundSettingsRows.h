#pragma once

namespace engine {
class GameObject;
}

namespace content::sound {

// Two rows on the options panel: "MusicVolume" and "EffectsVolume", sliders 0 ... 1 that show and
// store the player's sound settings.
void buildSoundSettingsRows(engine::GameObject& panel);

}  // namespace content::sound
