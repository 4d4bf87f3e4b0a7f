#pragma once

#include "platform/core/Component.h"
#include "toolkit/VXRecGamePlay.h"

// The record button: recording is never available in this build, so it hides or greys itself out.
class VXRecGamePlayButton : public engine::Component {
public:
    enum class ButtonStyle : int { HIDE_BUTTON = 0, DISABLE_BUTTON = 1 };

    VXRecGamePlayPosition cameraPosition = VXRecGamePlayPosition::TOP_LEFT;
    ButtonStyle ifRecodingNotSupported = ButtonStyle::HIDE_BUTTON;

    void UpdateButtonState(bool recordingAvailable);
    void StartRecording();

    void onEnable() override;
    void onDisable() override;

private:
    int subscription_ = 0;
};
