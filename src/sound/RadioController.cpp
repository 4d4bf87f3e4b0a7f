/*
 * Steps a radio through a list of genres whose entry 0 means off. awake fills the list, start
 * relies on its size, and ChangeRadio does the switching, while update keeps a playing station at
 * the current music volume.
 */
#include "sound/RadioController.h"

#include <array>

#include "platform/audio/AudioEngineSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "sound/SoundSettings.h"

using namespace engine;

namespace {
// Indexed by currentRadio, as musicTypes is, so both lists need the same length and order.
constexpr std::array<const char*, 6> kLabels = {"OFF RADIO", "99,2 RADIO", "100,7 RADIO", "106,5 RADIO", "140,3 RADIO", "157,2 RADIO"};
constexpr int kSongsPerGenre = 4;
}  // namespace

const char* RadioController::stationLabel(int radio) {
    return radio >= 0 && radio < static_cast<int>(kLabels.size()) ? kLabels[static_cast<std::size_t>(radio)] : kLabels[0];
}

std::string RadioController::songPath(const std::string& genre, int n) {
    return "Radio/Playlists/" + genre + "/" + std::to_string(n);
}

void RadioController::awake() { musicTypes = {"OFF", "Classic", "Country", "Pop", "Rap", "Rock"}; }

void RadioController::start() {
    // Starting on the last index makes ChangeRadio wrap to 0, which stops the source and sets the
    // off label by the normal path.
    currentRadio = static_cast<int>(musicTypes.size()) - 1;
    ChangeRadio();
}

void RadioController::ChangeRadio() {
    AudioSource* source = _audioSource.get();
    const int last = static_cast<int>(musicTypes.size()) - 1;
    if (currentRadio < last) {
        ++currentRadio;
        if (source) source->stop();
        const int n = Engine::current().random().range(0, kSongsPerGenre);
        Log::info("radio: song " + std::to_string(n));
        // Index 2 with song 3 gives "Radio/Playlists/Country/3".
        const std::string path = songPath(musicTypes[static_cast<std::size_t>(currentRadio)], n);
        AudioEngineSystem* audio = AudioEngineSystem::current();
        _audioClip = audio ? audio->clip(path) : AudioClipHandle{};
        // A missing song leaves this station silent; the label still changes.
        if (source && _audioClip) {
            source->setLoop(false);
            source->setClip(_audioClip);
            // Songs sit below the full music level: a setting of 0.5 gives 0.7 x 0.5 = 0.35.
            source->setVolume(kSongVolume * sound::musicVolume());
            source->play();
        }
    } else {
        currentRadio = 0;
        if (source) source->stop();
    }
    if (Text* t = textRadio.get()) t->setText(stationLabel(currentRadio));
}

const std::string& RadioController::station() const {
    // Static because the method returns a reference, which must outlive the call; it also answers
    // while the list is still empty, before awake.
    static const std::string off = "OFF";
    if (currentRadio < 0 || currentRadio >= static_cast<int>(musicTypes.size())) return off;
    return musicTypes[static_cast<std::size_t>(currentRadio)];
}

void RadioController::update() {
    if (AudioSource* s = _audioSource.get(); s && currentRadio > 0) s->setVolume(kSongVolume * sound::musicVolume());
}
