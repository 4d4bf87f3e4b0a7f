#include "content/sound/SoundSettingsRows.h"

#include <string>

#include "content/ui/UIBuild.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "sound/SoundSettings.h"

using namespace engine;

namespace content {

void buildSoundSettingsRows(GameObject& panel) {
    struct Row {
        const char* name;
        const char* title;
        float y;
        float value;
        void (*store)(float);
    };
    const Row rows[] = {{"MusicVolume", "MUSIC", -70, sound::musicVolume(), sound::setMusicVolume},
                        {"EffectsVolume", "EFFECTS", -115, sound::effectsVolume(), sound::setEffectsVolume}};
    for (const Row& r : rows) {
        uibuild::label(&panel, std::string(r.name) + "Title", r.title, 18, {0.5f, 0.5f}, {-170, r.y}, {180, 30});
        UIImage* track = uibuild::panel(&panel, r.name, {0.5f, 0.5f}, {60, r.y}, {280, 16}, {0.3f, 0.3f, 0.3f, 1});
        auto* slider = track->gameObject().addComponent<Slider>();
        slider->setRange(0.0f, 1.0f);
        slider->setValueWithoutNotify(r.value);
        slider->onValueChanged().addListener([store = r.store](float v) { store(v); });
    }
}

}  // namespace content
