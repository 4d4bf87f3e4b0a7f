/*
 * Declares the recorder component and the screen positions for its camera picture. The
 * availability queries answer false, so a caller that asks first never reaches a recording.
 */
#pragma once

#include "platform/core/Component.h"

// The numbers run anticlockwise around the screen edge from the top left corner.
enum class VXRecGamePlayPosition : int {
    TOP_LEFT = 0, MIDDLE_LEFT = 1, BOTTOM_LEFT = 2, BOTTOM_CENTER = 3, BOTTOM_RIGHT = 4, MIDDLE_RIGHT = 5,
    TOP_RIGHT = 6, TOP_CENTER = 7,
};

// Gameplay recording: no platform of this build can record, so every operation is a no-op.
class VXRecGamePlay : public engine::Component {
public:
    engine::Ref<engine::GameObject> recGamePlayCanvas;
    engine::Ref<engine::GameObject> imageBlinkFaceCam;
    engine::Ref<engine::GameObject> imageBlinkScreenOnly;
    engine::Ref<engine::GameObject> stopButtonFaceCam;
    engine::Ref<engine::GameObject> stopButtonScreenOnly;
    // Sum of deltaTime over the updates so far; start does not reset it.
    float count = 0.0f;

    void ShowRecGamePlay(VXRecGamePlayPosition) {}
    void StartRecording() {}
    void StopRecording() {}
    bool ShowCamPreview() const { return false; }
    bool RecordingAvailable() const { return false; }
    bool IsRecording() const { return false; }

    void start() override;
    void update() override;
};
