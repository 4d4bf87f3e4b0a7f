#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

// The garage music on one process-wide source: played once when the garage starts, stopped when a
// mission starts. Without a source the calls do nothing.
class MenuSFX : public engine::Component {
public:
    static inline const char* kClip = "Menu_background";

    static engine::Ref<engine::AudioSource> sfxsource;
    static bool isPlaying;
    static void PlaySFX();
    static void StopPlaySFX();

    void awake() override;
    void update() override;
};
