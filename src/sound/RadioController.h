#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioHandles.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace engine {
class Text;
}

// The cab radio: each press steps through the five genres and off, playing a song of the genre
// picked at random; the label names the station. It starts switched off.
class RadioController : public engine::Component {
public:
    static constexpr float kSongVolume = 0.7f;

    std::vector<std::string> musicTypes;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::AudioClipHandle _audioClip;
    engine::Ref<engine::Text> textRadio;
    int currentRadio = 0;

    // The station label of a `currentRadio` value ("OFF RADIO", "99,2 RADIO", ...).
    static const char* stationLabel(int radio);
    static std::string songPath(const std::string& genre, int n);

    void ChangeRadio();
    const std::string& station() const;

    void awake() override;
    void start() override;
    void update() override;
};
