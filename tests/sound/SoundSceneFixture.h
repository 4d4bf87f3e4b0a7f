#pragma once

#include <memory>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "content/sound/SoundContent.h"
#include "gameplay/GameController.h"
#include "gameplay/MenuController.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "sound/VXSoundManager.h"

// One "TruckSounds" instance in an otherwise empty scene, driving, with every frame's mix rendered
// through the loopback device (or kept silent on the null backend).
struct SoundScene {
    engine::Engine engine;
    std::unique_ptr<engine::AudioEngineSystem> audio;
    VXSoundManager* manager = nullptr;

    explicit SoundScene(engine::AudioOutput output = engine::AudioOutput::Null) {
        audio = std::make_unique<engine::AudioEngineSystem>(engine, output);
        content::sound::registerSoundContent();
        engine.world().createScene("SoundTest", 0);
        MenuController::isOnMenu = false;
        GameController::inGame = true;
        engine::GameObject* o = engine::Templates::instantiate(engine.world(), "TruckSounds");
        manager = o ? o->getComponent<VXSoundManager>() : nullptr;
    }
    ~SoundScene() {
        GameController::inGame = false;
        engine.world().unloadScene(*engine.world().loadedScenes().front());
    }
    bool recording() const { return audio->recording(); }

    // Frames at 60 a second with the inputs held, as the vehicle audio passes them each step.
    void drive(int frames, float throttle, float brake = 0.0f, float reverse = 0.0f) {
        for (int i = 0; i < frames; ++i) {
            manager->setThrottle(throttle, brake, reverse);
            engine.stepFrames(1);
        }
    }
    // The last `seconds` of what was rendered.
    std::vector<float> last(double seconds) const {
        const std::vector<float>& r = audio->recorded();
        const auto n = std::min(r.size(), static_cast<std::size_t>(seconds * engine::kLoopbackSampleRate));
        return {r.end() - static_cast<std::ptrdiff_t>(n), r.end()};
    }
};
