/*
 * Builds the truck's sound object on demand, then passes the driving inputs to it on each physics
 * step. The work is staged: without an input reader nothing else happens, the step that makes the
 * manager ends there, and throttle, brake and reverse flow from the following step. Impacts take a
 * separate path, through a callback placed on the vehicle controller.
 */
#include "sound/VehicleAudio.h"

#include "controls/VehicleStandardInput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleController.h"
#include "sound/TruckSoundClips.h"
#include "sound/VXSoundManager.h"

using namespace engine;

namespace {
constexpr float kImpactSpeed = 4.0f;  // m/s; softer touches make no sound
}  // namespace

VXSoundManager* VehicleAudio::soundManager() const { return manager_.get(); }

void VehicleAudio::fixedUpdate() {
    if (!reader_) {
        reader_ = getComponentInChildren<VehicleStandardInput>(true);
        if (!reader_) return;
    }
    VehicleController* vehicle = vehicle_.get();
    if (!vehicle) {
        // The reader's target comes before a controller on this object. This lookup precedes the
        // manager's creation because the callback and engine clips below are set only then.
        vehicle = reader_->target.get();
        if (!vehicle) vehicle = getComponent<VehicleController>();
        vehicle_ = vehicle;
    }
    if (!manager_) {
        GameObject* made = Templates::instantiate(gameObject().world(), kTruckSoundsTemplate, &transform());
        if (!made) return;
        made->transform().setLocalPosition(vec3(0.0f));
        auto* manager = made->getComponent<VXSoundManager>();
        if (!manager) {
            Log::error("template \"TruckSounds\" has no VXSoundManager");
            return;
        }
        manager_ = manager;
        if (vehicle) {
            // Captures the manager reference instead of this component and tests it on each
            // impact.
            vehicle->onImpact = [m = manager_](float relativeSpeed) {
                if (relativeSpeed > kImpactSpeed && m) m->playDamageSound();
            };
            // The truck's own engine: a van and a heavy tractor do not sound alike.
            const TruckEngineClips clips = truckEngineClips(vehicle->tuningId);
            // Index 1 is the driving loop; the idle loops keep the template's clips.
            if (auto* s = manager->engineInt[1].get()) s->setClip(clips.interior);
            if (auto* s = manager->engineExt[1].get()) s->setClip(clips.exterior);
        }
        return;
    }
    if (vehicle) manager_->setThrottle(vehicle->inputs().throttle, vehicle->inputs().brake, reader_->reverseInput);
}
