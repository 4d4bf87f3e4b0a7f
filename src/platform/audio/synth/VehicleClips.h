#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine::synth {

// A diesel engine held at one speed, as a clip that loops without a seam.
struct EngineLoopSettings {
    std::string name = "engine";
    float rpm = 800.0f;
    int cylinders = 6;          // four-stroke: fires rpm / 120 × cylinders times a second
    float load = 0.0f;          // 0 idling ... 1 pulling hard: harder knocks, more roar, turbo
    float seconds = 2.0f;       // rounded to whole engine cycles
    int sampleRate = 44100;
    std::uint64_t seed = 1;     // the engine's own unevenness between cylinders
};

// Times a second the engine fires at `rpm`: the pitch a listener hears.
float engineFiringHz(float rpm, int cylinders);

AudioClip buildEngineLoop(const EngineLoopSettings& settings);
// The length of buildEngineLoop's clip (whole engine cycles), without making it.
std::size_t engineLoopFrames(const EngineLoopSettings& settings);
// A three-trumpet air horn; loops without a seam so it sounds as long as it is held.
AudioClip buildAirHorn(int sampleRate = 44100, std::uint64_t seed = 3);
// One period of a reversing alarm (a beep, then silence); loop it or restart it when it ends.
AudioClip buildReversingBeeper(int sampleRate = 44100);
// The indicator relay: the higher click when the lamp lights, the lower when it goes dark.
AudioClip buildIndicatorTick(bool lampOn, int sampleRate = 44100, std::uint64_t seed = 5);
// Compressed air let out of the brakes.
AudioClip buildAirBrakeHiss(int sampleRate = 44100, std::uint64_t seed = 7);

}  // namespace engine::synth
