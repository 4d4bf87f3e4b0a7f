/*
 * Connects the truck's sounds to the rest of the game. Registration adds the clips, a template
 * that builds a sound manager with its child sources, and a set of global hooks. The hooks hold no
 * manager: each call looks up the current one through a shared cache and does nothing when there
 * is none. This lets one registration serve trucks that come and go.
 */
#include "content/sound/SoundContent.h"

#include <cstdint>
#include <string>

#include "gameplay/parking/AnimHudEndMission.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/World.h"
#include "sound/SoundRunSummary.h"
#include "sound/TruckSoundClips.h"
#include "sound/VXSoundManager.h"
#include "shared/TruckSoundHooks.h"

using namespace engine;

namespace content::sound {
namespace {

// Each source gets its own child object under the root, so it moves and is destroyed with the
// truck's sounds.
AudioSource* addSource(World& w, GameObject& root, const std::string& name, const std::string& clip, bool loop) {
    GameObject* o = w.createObject(name, &root.transform());
    auto* s = o->addComponent<AudioSource>();
    s->setClip(clip);
    s->setLoop(loop);
    return s;
}

// Runs for each instantiation of the template and gives each copy its own manager and sources.
GameObject* buildTruckSounds(World& w) {
    using namespace ::sound::truck_clips;
    GameObject* root = w.createObject(kTruckSoundsTemplate);
    auto* m = root->addComponent<VXSoundManager>();
    // In both engine arrays slot 0 is the idle loop and slot 1 the driving loop.
    m->engineExt[0] = addSource(w, *root, "EngineExtIdle", kEngineIdle, true);
    m->engineExt[1] = addSource(w, *root, "EngineExtDrive", kEngineDrive, true);
    m->engineInt[0] = addSource(w, *root, "EngineIntIdle", kEngineIdleInterior, true);
    m->engineInt[1] = addSource(w, *root, "EngineIntDrive", kEngineDriveInterior, true);
    // Several sources with the same clip leave room for one brake or gear sound to start while
    // another is still playing.
    for (int i = 0; i < 3; ++i) m->brake.push_back(addSource(w, *root, "Brake" + std::to_string(i), kBrake, false));
    for (int i = 0; i < 2; ++i) m->gear.push_back(addSource(w, *root, "Gear" + std::to_string(i), kGear, false));
    m->reverse = addSource(w, *root, "Reverse", kReverse, true);
    m->horn = addSource(w, *root, "Horn", kHorn, true);
    m->startEngine = addSource(w, *root, "StartEngine", kStartEngine, false);
    m->blinkOn = addSource(w, *root, "BlinkOn", kBlinkOn, false);
    m->blinkOff = addSource(w, *root, "BlinkOff", kBlinkOff, false);
    m->endMission = addSource(w, *root, "EndMission", kEndMission, false);
    // Unlike the brakes, each damage source has its own clip: the index is appended to the base
    // name, giving the variants 0 and 1.
    for (int i = 0; i < 2; ++i)
        m->damage.push_back(addSource(w, *root, "Damage" + std::to_string(i), std::string(kDamage) + std::to_string(i), false));
    // The thresholds rise from idle 700 through gear down 1200 and gear up 1800 to the maximum
    // 2400; keep that order, with a gap between the two shift points.
    m->maxRPM = 2400.0f;
    m->gearDownRPM = 1200.0f;
    m->gearUpRPM = 1800.0f;
    m->rpmIdle = 700.0f;
    m->engineRPM = m->rpmIdle;
    m->gearRateIdle = 10.0f;
    m->gearRateDown = 20.0f;
    m->gearRateUp = 24.0f;
    m->gearCount = 8;
    m->gearAtual = 1;
    return root;
}

// The truck's sound manager, looked up again only once the last one found is gone or inactive
// (the hooks run every frame), and while there is none only after the scene changed (a truck on
// the road with no sounds yet asks at every physics step).
VXSoundManager* soundManager() {
    static Ref<VXSoundManager> cached;
    static std::uint64_t missedAt = 0;
    VXSoundManager* m = cached.get();
    // A manager about to be destroyed, or one on an inactive object, can still be reached through
    // the Ref, so both cases are tested before it is reused.
    if (m && !m->isDestroyPending() && m->gameObject().activeInHierarchy()) return m;
    const World& w = Engine::current().world();
    // After a miss at structure version 41, for example, calls return at once until the version
    // moves on, which spares a full search on each call.
    if (missedAt == w.structureVersion()) return nullptr;
    cached = m = w.findObjectOfType<VXSoundManager>();
    // A hit clears the remembered miss, so losing this manager later leads to a new search
    // straight away.
    missedAt = m ? 0 : w.structureVersion();
    return m;
}

}  // namespace

// The hooks capture nothing, so they stay valid across scene changes and may be called while no
// truck exists.
void registerSoundContent() {
    registerTruckSoundClips();
    ::sound::addRunSummaryFields();
    Templates::add(kTruckSoundsTemplate, buildTruckSounds);
    shared::truck_sound::playHorn = [](bool on) {
        if (VXSoundManager* m = soundManager()) m->playHorn(on);
    };
    shared::truck_sound::playEngineStart = [](bool on) {
        if (VXSoundManager* m = soundManager()) m->playEngineStart(on);
    };
    shared::truck_sound::setTruckOverGrass = [](bool on) {
        if (VXSoundManager* m = soundManager()) m->setTruckOnGrass(on);
    };
    shared::truck_sound::playBlinkOn = [](float pitch) {
        if (VXSoundManager* m = soundManager()) m->playBlinkOn(pitch);
    };
    shared::truck_sound::playBlinkOff = [](float pitch) {
        if (VXSoundManager* m = soundManager()) m->playBlinkOff(pitch);
    };
    AnimHudEndMission::playEndMissionSound = [] {
        if (VXSoundManager* m = soundManager()) m->playEndMission();
    };
}

}  // namespace content::sound
