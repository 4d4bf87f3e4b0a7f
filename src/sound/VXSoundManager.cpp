/*
 * Simulates engine revs and gears from the throttle and turns them into pitch and volume on a set
 * of audio sources. setThrottle stores the input; update then runs stepEngine, which moves
 * engineRPM and gearAtual, and after it mix, which uses the results to fade between the engine
 * loops at index 0 and 1 and to drive the other sounds. start must come first, as it sets those
 * loops running. An empty source is skipped.
 */
#include "sound/VXSoundManager.h"

#include <algorithm>

#include "controls/camera/VehicleCameraController.h"
#include "shared/DrivingFlags.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "sound/ExhaustEvents.h"
#include "sound/SoundSettings.h"

using namespace engine;

namespace {
AudioSource* get(const VXSoundManager::Source& s) { return s.get(); }
}  // namespace

void VXSoundManager::setVolume(const Source& s, float v, float scale) {
    // The clamp comes before the scale: a level of 1.4 at a scale of 0.5 gives 0.5, not 0.7.
    if (AudioSource* a = get(s)) a->setVolume(std::clamp(v, 0.0f, 1.0f) * scale);
}

void VXSoundManager::setPitch(const Source& s, float p) {
    // Sums with the camera term can drop to zero or below; the floor keeps the pitch positive.
    if (AudioSource* a = get(s)) a->setPitch(std::max(p, 0.01f));
}

void VXSoundManager::start() {
    cameraController = world().findObjectOfType<VehicleCameraController>(true);
    for (std::size_t i = 0; i < engineExt.size(); ++i) {
        for (const Source* s : {&engineExt[i], &engineInt[i]}) {
            if (AudioSource* a = get(*s)) {
                // The engine loops start together in silence; mix then only has to change their
                // volumes.
                a->setVolume(0.0f);
                a->play();
            }
        }
    }
    // A draw of 5 gives 0.5 x 0.4 = 0.2, an offset that start sets once and mix adds to the engine
    // pitch.
    pitchPorCaminhao = static_cast<float>(Engine::current().random().range(0, 10)) / 10.0f * 0.4f;
    rateUpByGear = gearRateUp / static_cast<float>(std::max(gearAtual, 1));
}

void VXSoundManager::setThrottle(float throttleTruck, float brakeTruck, float reverseInput) {
    isTruckOnMenu = shared::DrivingFlags::isOnMenu;
    throttle = throttleTruck;
    // Braking needs a throttle of exactly 0, and reverse a negative one, so the two never hold
    // together.
    isBraking = throttleTruck == 0.0f && shared::DrivingFlags::inGame && brakeTruck != 0.0f;
    isInReverse = throttleTruck < 0.0f && reverseInput != 0.0f;
    if (gearAtual == 1 && throttleTruck > 0.0f) Engine::current().notifications().publish(sound::ExhaustThrottle{throttleTruck});
}

void VXSoundManager::update() {
    // Steps are per frame at 60 frames a second; other rates scale them so the truck revs and
    // fades alike on every device.
    const float frames = time().deltaTime * 60.0f;
    // When no time has passed, nothing is stepped and the sources keep their last settings.
    if (frames <= 0.0f) return;
    effectsVolume = sound::effectsVolume();
    stepEngine(frames);
    mix(frames);
}

void VXSoundManager::playRandomGear() {
    const std::size_t n = std::min<std::size_t>(gear.size(), 2);
    if (n == 0) return;
    const auto i = static_cast<std::size_t>(Engine::current().random().range(0, static_cast<int>(n)));
    if (AudioSource* a = get(gear[i])) a->play();
}

void VXSoundManager::stepEngine(float frames) {
    if (throttle > 0.0f) engineRPM += rateUpByGear * frames;
    else if (throttle == 0.0f) engineRPM -= gearRateIdle * frames;
    else engineRPM -= gearRateDown * frames;
    // Revs climb more slowly in higher gears: in third, at a third of gearRateUp. The floor of 1
    // prevents a division by zero.
    rateUpByGear = gearRateUp / static_cast<float>(std::max(gearAtual, 1));

    if (engineRPM > gearUpRPM && throttle > 0.0f && gearAtual != gearCount) {
        ++gearAtual;
        // The revs drop to gearDownRPM, still 50 above the downshift limit, so the new gear is not
        // lost at once.
        engineRPM = gearDownRPM;
        playRandomGear();
        Engine::current().notifications().publish(sound::ExhaustGearChanged{gearAtual});
    }
    // Braking and coasting downshifts exclude each other through isBraking, so one step drops at
    // most one gear. Braking lands at 85% of maxRPM, coasting at gearUpRPM.
    if (engineRPM < gearDownRPM - 50.0f && isBraking && gearAtual >= 2) {
        --gearAtual;
        engineRPM = maxRPM * 0.85f;
        playRandomGear();
    }
    if (engineRPM < gearDownRPM - 50.0f && throttle == 0.0f && !isBraking && gearAtual >= 2) {
        --gearAtual;
        engineRPM = gearUpRPM;
        playRandomGear();
    }
    pitchPercent = maxRPM > 0.0f ? engineRPM / maxRPM : 0.0f;
    // std::clamp needs its upper bound to be no lower than its lower one, hence the inner max.
    engineRPM = std::clamp(engineRPM, rpmIdle, std::max(rpmIdle, maxRPM));
    gearAtual = isInReverse ? 1 : std::clamp(gearAtual, 1, std::max(gearCount, 1));
}

float VXSoundManager::cameraTerm() const {
    const VehicleCameraController* cam = cameraController.get();
    if (!cam || cam->mode != CameraMode::Fixed) return 0.0f;
    // With the fixed camera, a desvioX of 1 changes nothing and 0 lowers pitches and levels by
    // 0.2.
    return -0.2f * (1.0f - cam->desvioX);
}

void VXSoundManager::mix(float frames) {
    const float scale = std::clamp(effectsVolume, 0.0f, 1.0f);
    if (!engineStopped_) {
        // On the menu only the interior driving loop is raised, at its recorded pitch; the return
        // leaves the remaining sounds untouched.
        if (isTruckOnMenu) {
            setPitch(engineExt[0], 1.0f);
            extVolume_[0] = 0.0f;
            setVolume(engineExt[0], 0.0f, scale);
            setPitch(engineInt[1], 1.0f);
            intVolume_[1] = 1.0f;
            setVolume(engineInt[1], 1.0f, scale);
            return;
        }
        indiceEngine = (throttle > 0.0f || gearAtual > 1) ? 1 : 0;
        const auto k = static_cast<std::size_t>(indiceEngine);
        // A full fade-out takes 100 steps at 60 frames a second, about 1.7 s.
        const float fade = 0.01f * frames;
        for (std::size_t i = 0; i < engineExt.size(); ++i) {
            if (i == k) continue;
            extVolume_[i] = std::clamp(extVolume_[i] - fade, 0.0f, 1.0f);
            intVolume_[i] = std::clamp(intVolume_[i] - fade, 0.0f, 1.0f);
            setVolume(engineExt[i], extVolume_[i], scale);
            setVolume(engineInt[i], intVolume_[i], scale);
        }
        // The chosen loop enters at 0.4 or more, so the engine does not fall silent during a
        // change, and reaches 1 after another 60 steps.
        extVolume_[k] = std::clamp(extVolume_[k] + fade, 0.4f, 1.0f);
        intVolume_[k] = 0.0f;
        setVolume(engineExt[k], extVolume_[k], scale);
        setVolume(engineInt[k], 0.0f, scale);
    }
    const float c = cameraTerm();
    if (!engineStopped_) {
        // With an offset of 0.2, half of maxRPM and no camera term this is 0.2 + 0.6 + 0.2 = 1.0,
        // or 0.9 over grass.
        float pitch = pitchPorCaminhao + 0.6f + 0.4f * pitchPercent + c;
        if (isTruckOverGrass) pitch -= 0.1f;
        const auto k = static_cast<std::size_t>(indiceEngine);
        setPitch(engineExt[k], pitch);
        setPitch(engineInt[k], pitch);
    }
    for (const Source& s : brake) setPitch(s, c + breakPitchHTB);
    for (const Source& s : gear) setPitch(s, c + gearPitchHTB);
    for (const Source& s : damage) setPitch(s, c + damagePitchHTB);
    // Despite their names, these values serve as volumes: 0.5 with a camera term of -0.2 plays at
    // 0.3 times the scale.
    setVolume(reverse, c + reversePitchHTB, scale);
    setVolume(horn, c + hornPitchHTB, scale);
    setVolume(startEngine, c + startEnginePitchHTB, scale);
    setVolume(blinkOn, c + blinkOnPitchHTB, scale);
    setVolume(blinkOff, c + blinkOffPitchHTB, scale);

    // Brake hiss: the last source is never chosen.
    if (!brake.empty()) {
        indiceBrakeAudio = std::clamp(indiceBrakeAudio, 0, static_cast<int>(brake.size()) - 1);
        AudioSource* inUse = get(brake[static_cast<std::size_t>(indiceBrakeAudio)]);
        if (isBraking) {
            if (!inUse || !inUse->isPlaying()) {
                // Three sources give 1, so the draw is 0 or 1; with a single source the max holds
                // it at 0 and that one plays.
                const int last = std::max(0, static_cast<int>(brake.size()) - 2);
                indiceBrakeAudio = Engine::current().random().range(0, last + 1);
                if (AudioSource* a = get(brake[static_cast<std::size_t>(indiceBrakeAudio)])) a->play();
            }
        } else if (inUse && inUse->isPlaying()) {
            inUse->stop();
        }
    }
    if (AudioSource* a = get(reverse)) {
        if (isInReverse && !a->isPlaying()) a->play();
        else if (!isInReverse && a->isPlaying()) a->stop();
    }
}

void VXSoundManager::playHorn(bool isHornPlaying) {
    AudioSource* a = get(horn);
    if (!a) return;
    if (isHornPlaying && !a->isPlaying()) a->play();
    else if (!isHornPlaying && a->isPlaying()) a->stop();
}

void VXSoundManager::playEngineStart(bool isEnginePlaying) {
    AudioSource* a = get(startEngine);
    if (!a) return;
    if (isEnginePlaying && !a->isPlaying()) a->play();
    else if (!isEnginePlaying && a->isPlaying()) a->stop();
}

void VXSoundManager::playBlinkOn(float pitch) {
    AudioSource* a = get(blinkOn);
    if (!a || a->isPlaying()) return;
    // Kept as the level that mix applies on its next pass; a call during a running tick changes
    // nothing.
    blinkOnPitchHTB = pitch;
    a->play();
}

void VXSoundManager::playBlinkOff(float pitch) {
    AudioSource* a = get(blinkOff);
    if (!a || a->isPlaying()) return;
    blinkOffPitchHTB = pitch;
    a->play();
}

void VXSoundManager::playEndMission() {
    if (AudioSource* a = get(endMission)) a->play();
    for (std::size_t i = 0; i < engineExt.size(); ++i) {
        if (AudioSource* a = get(engineExt[i])) a->stop();
        if (AudioSource* a = get(engineInt[i])) a->stop();
    }
    // Makes mix pass over the engine loops from now on, while brake, horn and the other sounds
    // carry on.
    engineStopped_ = true;
}

void VXSoundManager::playDamageSound() {
    if (damage.empty()) return;
    ++indiceDamage;
    // The modulo cycles through the sources: with two of them, counts 1, 2, 3 pick 1, 0, 1.
    const auto i = static_cast<std::size_t>(indiceDamage) % damage.size();
    AudioSource* a = get(damage[i]);
    if (!a) return;
    // The draw shifts the pitch by up to 0.2 either way, so repeated hits differ.
    a->setPitch(std::max(0.01f, a->pitch() + Engine::current().random().range(-2.0f, 2.0f) / 10.0f));
    a->play();
}
