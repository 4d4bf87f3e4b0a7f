#pragma once

#include <array>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class VehicleCameraController;

// The truck's own sounds: a simulated engine speed with automatic gears, the idle and driving loops
// cross-faded and pitched by it, and the event sounds of the drive. Fed only by the throttle,
// brake and reverse inputs the vehicle audio component passes in; its engine speed is what the
// tachometer shows.
class VXSoundManager : public engine::Component {
public:
    using Source = engine::Ref<engine::AudioSource>;

    std::array<Source, 2> engineExt;  // [0] idle, [1] driving
    std::array<Source, 2> engineInt;
    std::vector<Source> brake;
    std::vector<Source> gear;
    Source reverse, horn, startEngine, blinkOn, blinkOff, endMission;
    std::vector<Source> damage;

    float breakPitchHTB = 1.0f;
    float gearPitchHTB = 1.0f;
    float reversePitchHTB = 1.0f;
    float hornPitchHTB = 1.0f;
    float startEnginePitchHTB = 1.0f;
    float blinkOnPitchHTB = 1.0f;
    float blinkOffPitchHTB = 1.0f;
    float damagePitchHTB = 1.0f;

    float throttle = 0.0f;
    float engineRPM = 700.0f;
    float maxRPM = 2400.0f;
    float gearDownRPM = 1200.0f;
    float gearUpRPM = 1800.0f;
    float rpmIdle = 700.0f;
    // Engine speed change per frame at 60 frames a second; other frame rates scale them.
    float gearRateIdle = 10.0f;
    float gearRateDown = 20.0f;
    float gearRateUp = 24.0f;
    float rateUpByGear = 24.0f;
    int gearCount = 8;
    int gearAtual = 1;
    float pitchPercent = 0.0f;
    int indiceBrakeAudio = 0;
    bool isBraking = false;
    bool isInReverse = false;
    float pitchPorCaminhao = 0.0f;
    int indiceEngine = 0;
    engine::Ref<VehicleCameraController> cameraController;
    bool isTruckOnMenu = false;
    int indiceDamage = 0;
    bool isTruckOverGrass = false;
    // Music and effects volume of the preferences scale every volume set here (0 ... 1).
    float effectsVolume = 1.0f;

    void setThrottle(float throttleTruck, float brakeTruck, float reverseInput);
    void playHorn(bool isHornPlaying);
    void playEngineStart(bool isEnginePlaying);
    void playBlinkOn(float pitch);
    void playBlinkOff(float pitch);
    void playEndMission();
    void playDamageSound();
    void setTruckOnGrass(bool isOnGrass) { isTruckOverGrass = isOnGrass; }

    bool engineStopped() const { return engineStopped_; }

    void start() override;
    void update() override;

    // The engine model of one frame; `frames` is the frame time in 60ths of a second.
    void stepEngine(float frames);
    // The loop and event mix of one frame, after the engine model.
    void mix(float frames);

private:
    void playRandomGear();
    float cameraTerm() const;
    static void setVolume(const Source& s, float v, float scale);
    static void setPitch(const Source& s, float p);

    bool engineStopped_ = false;
    // The mix's own volumes of the four loops, before the effects volume scales them.
    std::array<float, 2> extVolume_{0.0f, 0.0f};
    std::array<float, 2> intVolume_{0.0f, 0.0f};
};
