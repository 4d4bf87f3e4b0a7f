#pragma once

#include <string>
#include <string_view>

#include "platform/audio/synth/VehicleClips.h"

// The truck's synthesised clips in the clip library, by path under "TruckSounds/".
inline constexpr const char* kTruckSoundsTemplate = "TruckSounds";
inline constexpr int kTruckSoundRate = 22050;

namespace sound::truck_clips {
inline constexpr const char* kEngineIdle = "TruckSounds/EngineIdle";
inline constexpr const char* kEngineIdleInterior = "TruckSounds/EngineIdleInterior";
inline constexpr const char* kEngineDrive = "TruckSounds/EngineDrive";
inline constexpr const char* kEngineDriveInterior = "TruckSounds/EngineDriveInterior";
inline constexpr const char* kHorn = "TruckSounds/Horn";
inline constexpr const char* kBrake = "TruckSounds/Brake";
inline constexpr const char* kGear = "TruckSounds/Gear";
inline constexpr const char* kReverse = "TruckSounds/Reverse";
inline constexpr const char* kStartEngine = "TruckSounds/StartEngine";
inline constexpr const char* kBlinkOn = "TruckSounds/BlinkOn";
inline constexpr const char* kBlinkOff = "TruckSounds/BlinkOff";
inline constexpr const char* kEndMission = "TruckSounds/EndMission";
inline constexpr const char* kDamage = "TruckSounds/Damage";
}  // namespace sound::truck_clips

// A truck's own driving loops, made from its engine's size: fewer cylinders and more revs on the
// light trucks, a deep six or eight on the heavy tractors.
struct TruckEngineClips {
    std::string exterior;
    std::string interior;
};
engine::synth::EngineLoopSettings truckEngineSettings(std::string_view truckId);
TruckEngineClips truckEngineClips(std::string_view truckId);

// Registers every clip above and each truck's engine loops with the clip library (built on use;
// once per process).
void registerTruckSoundClips();
