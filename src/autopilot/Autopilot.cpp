#include "autopilot/Autopilot.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "controls/VehicleStandardInput.h"
#include "gameplay/GameController.h"
#include "gameplay/ParkingEditor.h"
#include "gameplay/VXGameManager.h"
#include "navigation/PathFinder.h"
#include "shared/DrivingFlags.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Press.h"
#include "platform/vehicle/TruckTuning.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace autopilot {
namespace {

glm::vec2 ground(const vec3& p) { return {p.x, p.z}; }

}  // namespace

void Autopilot::awake() {
    vehicle_ = gameObject().getComponent<VehicleController>();
    if (!vehicle_.get()) vehicle_ = gameObject().getComponentInChildren<VehicleController>();
    if (VehicleController* v = vehicle_.get())
        if (const TruckTuning* t = findTruckTuning(v->tuningId)) {
            frontAxle_ = std::abs(t->frontAxleZ);
            wheelbase_ = t->wheelbase;
        }
    course_.reserve(64);
}

GameObject* Autopilot::findParkingBox() {
    if (GameObject* box = parkingBox.get()) return box;
    for (ParkingEditor* spot : world().findObjectsOfType<ParkingEditor>(true)) {
        if (!spot->objective) continue;
        Transform& t = spot->transform();
        // The box holder is the spot's second child, the box its first child.
        if (t.childCount() > 1 && t.child(1)->childCount() > 0) parkingBox = &t.child(1)->child(0)->gameObject();
        break;
    }
    return parkingBox.get();
}

void Autopilot::buildCourse() {
    course_.clear();
    navigation::PathFinder* finder = pathFinder.get();
    if (!finder) pathFinder = finder = world().findObjectOfType<navigation::PathFinder>();
    const vec3 offset = VXGameManager::offset;
    if (finder && finder->guidance().initialized) {
        course_.push_back({ground(finder->guidance().lastPoint - offset), kMaxCruise});
        for (const navigation::PathPoint& p : finder->correctedPath) {
            const float limit = p.waypointSpeed > 0.0f ? p.waypointSpeed / 3.6f : kMaxCruise;
            course_.push_back({ground(p.position - offset), std::min(limit * 0.95f, kMaxCruise)});
        }
    }
    GameObject* box = findParkingBox();
    if (!box) return;
    const Transform& bt = box->transform();
    const glm::vec2 centre = ground(bt.position());
    glm::vec2 axis = ground(bt.forward());
    if (glm::length(axis) < 1e-4f) return;
    axis = glm::normalize(axis);
    const float half = 0.5f * std::abs(bt.lossyScale().z);
    // Drive in along the bay from the end the route arrives at.
    const glm::vec2 from = course_.size() >= 2 ? course_[course_.size() - 2].position
                           : course_.size() == 1 ? course_.back().position
                                                 : ground(transform().position());
    if (glm::dot(centre - from, axis) < 0.0f) axis = -axis;
    // Route points at the bay are replaced by the way into it.
    while (!course_.empty() && glm::length(course_.back().position - centre) < half + 10.0f) course_.pop_back();
    const glm::vec2 approach = centre - axis * (half + 12.0f);
    if (course_.empty() || glm::dot(course_.back().position - approach, axis) < 0.0f)
        course_.push_back({approach, std::min(course_.empty() ? kApproachSpeed : kMaxCruise, kMaxCruise)});
    course_.push_back({centre - axis * half, kApproachSpeed});
    course_.push_back({centre + axis * (half - kBayStopMargin), kBaySpeed});
}

void Autopilot::update() {
    VehicleController* v = vehicle_.get();
    if (!v) return;
    // The autopilot has the wheel: the player's input reader stays off.
    if (auto* reader = gameObject().getComponentInChildren<VehicleStandardInput>(); reader && reader->enabled())
        reader->setEnabled(false);
    buildCourse();
    follower_.setCourse(course_);
    TruckState s;
    s.front = ground(transform().position());
    s.forward = ground(transform().forward());
    s.speed = v->speed();
    s.frontAxle = frontAxle_;
    s.wheelbase = wheelbase_;
    VehicleInputs drive = follower_.step(s, time().deltaTime);
    // An empty tank blocks the pedals for every driver: stop, then refuel at the panel.
    if (!shared::DrivingFlags::canAccelerate) {
        drive = {.steering = 0.0f, .throttle = 0.0f, .brake = 1.0f, .handbrake = std::abs(s.speed) < 0.5f ? 1.0f : 0.0f};
        if (std::abs(s.speed) < 0.5f) pressRefuelNow();
    }
    v->setInputs(drive);
}

void Autopilot::pressRefuelNow() {
    auto* controller = world().findObjectOfType<GameController>();
    GameObject* panel = controller ? controller->menuReFuel.get() : nullptr;
    if (!panel || !panel->activeInHierarchy() || panel->transform().childCount() == 0) return;
    Transform* button = panel->transform().child(0)->find("ButtonRefuelNow");
    if (!button || !button->gameObject().activeInHierarchy()) return;
    if (press(button->gameObject().path())) Log::info("autopilot: refuelled");
}

void AutopilotWatcher::update() {
    if (!shared::DrivingFlags::inGame) return;
    auto* finder = world().findObjectOfType<navigation::PathFinder>();
    GameObject* truck = finder ? finder->currentTruck.get() : nullptr;
    if (!truck || truck->getComponent<Autopilot>()) return;
    if (!truck->getComponent<VehicleController>()) return;
    truck->addComponent<Autopilot>()->pathFinder = finder;
    Log::info("autopilot: driving " + truck->name());
}

void enableAutopilot(Engine& engine) {
    World& w = engine.world();
    for (AutopilotWatcher* watcher : w.findObjectsOfType<AutopilotWatcher>(true)) {
        (void)watcher;
        return;
    }
    GameObject* o = w.createObject("Autopilot");
    o->addComponent<AutopilotWatcher>();
    w.dontDestroyOnLoad(o);
}

}  // namespace autopilot
