/*
 * Adds one slider row per volume setting from a small table that pairs the stored value with the
 * function that stores it. The values are read once, when the panel is built; after that the data
 * flows only from slider to setting.
 */
#include "content/sound/SoundSettingsRows.h"

#include <string>

#include "content/ui/SettingsPanels.h"
#include "shared/UIBuild.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "sound/SoundSettings.h"

using namespace engine;

namespace content::sound {

void buildSoundSettingsRows(GameObject& panel) {
    struct Row {
        const char* name;
        const char* title;
        float value;
        void (*store)(float);
    };
    const Row rows[] = {{"MusicVolume", "MUSIC", ::sound::musicVolume(), ::sound::setMusicVolume},
                        {"EffectsVolume", "EFFECTS", ::sound::effectsVolume(), ::sound::setEffectsVolume}};
    for (const Row& r : rows) {
        GameObject* row = content::ui::settings::addOptionsRow(panel, r.name, r.title);
        UIImage* track = shared::uibuild::panel(row, "Slider", {1.0f, 0.5f}, {-20, 0}, {220, 16}, {0.3f, 0.3f, 0.3f, 1});
        auto* slider = track->gameObject().addComponent<Slider>();
        slider->setRange(0.0f, 1.0f);
        // Set without notifying, and before the listener is added, so showing the stored volume
        // doesn't write it back.
        slider->setValueWithoutNotify(r.value);
        // Copies the function pointer, because the table and `r` are gone by the time the slider
        // is moved.
        slider->onValueChanged().addListener([store = r.store](float v) { store(v); });
    }
}

}  // namespace content::sound
