#pragma once

namespace shared {

// Process-wide flags of a drive, read by every subsystem. Each has one owner that sets it: the
// gameplay controller (inGame), the garage menu (isOnMenu), the fuel gauge (the two fuel flags) and
// the handbrake toggle (isOnHandBrake).
struct DrivingFlags {
    inline static bool inGame = false;          // driving, not in the garage
    inline static bool isOnMenu = false;        // the garage menu is active
    inline static bool canAccelerate = true;    // the on-screen pedals may accelerate
    inline static bool canLostDiesel = false;   // fuel burns this frame
    inline static bool isOnHandBrake = false;   // the handbrake toggle holds the brake on
    // A press landed on a HUD control and has not been let go (the HUD buttons own it): drags then
    // belong to the HUD, not to the camera, and the pause map's drags start only then.
    inline static bool pointerOnHud = true;
};

}  // namespace shared
