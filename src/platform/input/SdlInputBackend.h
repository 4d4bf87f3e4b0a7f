#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/Input.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace engine {

// Translates SDL events into Input calls. Call handle() for each polled event between
// Input::beginFrame() and Input::endFrame(). The backend flips SDL's y-down window coordinates
// into the engine's y-up ones, so Input's screen size must be kept current (window resize events
// do that).
class SdlInputBackend {
public:
    SdlInputBackend() = default;
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Starts SDL's game controller and sensor subsystems and opens the accelerometer if there is
    // one (then Input stops emulating it). Controllers arrive as device-added events. Headless
    // runs skip this; handle() works either way.
    void openDevices(Input& input);

    // True when the event was for input only; window events return false (others need them too).
    bool handle(const SDL_Event& event, Input& input);

    // SDL's key code for a Key and back; Key::None for keys the game does not know.
    static Key keyFromSdl(std::int32_t sdlKeycode);

private:
    struct Finger {
        std::int64_t sdlId = 0;
        int id = 0;
    };
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t instanceId = -1;
    };

    void addController(int deviceIndex, Input& input);
    void removeController(std::int32_t instanceId, Input& input);
    int padSlot(std::int32_t instanceId) const;

    std::vector<Finger> fingers_;
    std::array<Pad, Input::kMaxGamepads> pads_{};
    _SDL_Sensor* accelerometer_ = nullptr;
    std::uint32_t initialisedSubsystems_ = 0;
};

}  // namespace engine
