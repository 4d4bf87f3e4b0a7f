/*
 * Drives the player's truck without a player. Each update turns the guidance route and the parking
 * bay into a course, has follower_ work out steering and pedals along it, then cuts the pedals
 * back for traffic, red lights and an empty tank before the VehicleController gets them.
 * buildCourse has to run before gatherTraffic, since it finds the PathFinder and fills the course
 * the speed cap is measured on. Route positions include VXGameManager::offset, which is subtracted
 * to reach scene coordinates. AutopilotWatcher, set up by enableAutopilot, puts an Autopilot on
 * the truck the PathFinder currently names.
 */
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>

#include "autopilot/LaneCourse.h"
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
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/TrafficSystem.h"
#include "traffic/TrafficSystemCar.h"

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
            // The absolute value makes a distance of the axle's z, whatever its sign. Without a
            // tuning entry both members keep their defaults.
            frontAxle_ = std::abs(t->frontAxleZ);
            wheelbase_ = t->wheelbase;
        }
    course_.reserve(64);
    offsets_.reserve(64);
}

GameObject* Autopilot::findParkingBox() {
    if (GameObject* box = parkingBox.get()) return box;
    for (ParkingEditor* spot : world().findObjectsOfType<ParkingEditor>(true)) {
        // Just the first spot marked as objective is looked at. If it lacks the expected children
        // the result is null, and the next call searches again.
        if (!spot->objective) continue;
        Transform& t = spot->transform();
        // The box holder is the spot's second child, the box its first child.
        if (t.childCount() > 1 && t.child(1)->childCount() > 0) parkingBox = &t.child(1)->child(0)->gameObject();
        break;
    }
    return parkingBox.get();
}

bool Autopilot::CourseInputs::operator==(const CourseInputs& o) const {
    // Bit for bit: a course built again from these would come out bit for bit the same.
    const auto same = [](const auto& a, const auto& b) {
        // The empty check keeps null data pointers away from memcmp. Comparing bits also lets a
        // NaN equal itself, where == would report a change on every frame.
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    using math::sameBits;
    return fixedStart == o.fixedStart && box == o.box && sameBits(boxCentre, o.boxCentre) &&
           sameBits(boxAxis, o.boxAxis) && sameBits(from, o.from) && sameBits(boxLength, o.boxLength) &&
           same(points, o.points) && same(offsets, o.offsets);
}

// Collects the inputs afresh on each call, but rebuilds the course just when they differ from
// those of the last build. The return value tells update whether the follower needs the new
// course.
bool Autopilot::buildCourse() {
    CourseInputs& in = inputs_;
    in.points.clear();
    in.offsets.clear();
    in.fixedStart = false;
    navigation::PathFinder* finder = pathFinder.get();
    if (!finder) pathFinder = finder = world().findObjectOfType<navigation::PathFinder>();
    const vec3 offset = VXGameManager::offset;
    if (finder && finder->guidance().initialized) {
        const auto& path = navigation::PathFinder::path;
        const auto laneOffset = [&](int index) {
            return index >= 0 && index < static_cast<int>(path.size()) ? lanes::targetOffset(path[index]) : 0.0f;
        };
        const vec3 last = finder->guidance().lastPoint;
        // The point passed last keeps the offset it was driven at, so that the course does not
        // step sideways under the truck when guidance moves on.
        if (last != passed_.position && last == front_.position) passed_ = front_;
        in.fixedStart = last == passed_.position;
        const auto& route = finder->correctedPath;
        in.points.push_back({ground(last - offset), kMaxCruise});
        // Without a remembered offset, as on the first build, the start borrows the lane offset of
        // the next route point, or 0 when the route is empty.
        in.offsets.push_back(in.fixedStart ? passed_.offset : route.empty() ? 0.0f : laneOffset(route.front().waypointIndex));
        for (const navigation::PathPoint& p : route) {
            // Waypoint speeds are in km/h: 70 becomes 19.4 m/s, and 95 % of that, 18.5 m/s, is
            // driven unless kMaxCruise is lower. A speed of 0 or less counts as no limit.
            const float limit = p.waypointSpeed > 0.0f ? p.waypointSpeed / 3.6f : kMaxCruise;
            in.points.push_back({ground(p.position - offset), std::min(limit * 0.95f, kMaxCruise)});
            in.offsets.push_back(laneOffset(p.waypointIndex));
        }
    }
    in.box = findParkingBox();
    // inputs_ was swapped with an older set, so the box fields are zeroed; left-over values would
    // make two builds without a box look different.
    in.boxCentre = in.boxAxis = in.from = glm::vec2(0.0f);
    in.boxLength = 0.0f;
    if (in.box) {
        const Transform& bt = in.box->transform();
        in.boxCentre = ground(bt.position());
        in.boxAxis = ground(bt.forward());
        in.boxLength = bt.lossyScale().z;
        // The truck's own position matters just when there is no route to show the side of
        // arrival. Taken in at other times, it would force a rebuild whenever the truck moved.
        if (in.points.empty()) in.from = ground(transform().position());
    }
    const bool changed = !built_ || !(in == builtFrom_);
    if (changed) {
        course_ = in.points;
        offsets_ = in.offsets;
        addBayCourse();
        lanes::easeOffsets(course_, offsets_, in.fixedStart);
    }
    // This runs for an unchanged course too. Index 0 is the point passed last and index 1 the
    // route point ahead, so their eased offsets are remembered for the next move of guidance.
    if (finder && finder->guidance().initialized) {
        passed_ = {finder->guidance().lastPoint, offsets_.empty() ? 0.0f : offsets_.front()};
        if (!finder->correctedPath.empty() && offsets_.size() > 1)
            front_ = {finder->correctedPath.front().position, offsets_[1]};
    }
    if (!changed) return false;
    // An unchanged course has returned above because it is already shifted; a second shift would
    // push it sideways twice.
    lanes::shiftCourse(course_, offsets_);
    std::swap(builtFrom_, inputs_);
    built_ = true;
    return true;
}

void Autopilot::addBayCourse() {
    GameObject* box = findParkingBox();
    if (!box) return;
    const Transform& bt = box->transform();
    const glm::vec2 centre = ground(bt.position());
    glm::vec2 axis = ground(bt.forward());
    // A box that points straight up or down has no direction on the ground, and normalising a zero
    // vector would give NaN.
    if (glm::length(axis) < 1e-4f) return;
    axis = glm::normalize(axis);
    const float half = 0.5f * std::abs(bt.lossyScale().z);
    // Drive in along the bay from the end the route arrives at.
    const glm::vec2 from = course_.size() >= 2 ? course_[course_.size() - 2].position
                           : course_.size() == 1 ? course_.back().position
                                                 : ground(transform().position());
    if (glm::dot(centre - from, axis) < 0.0f) axis = -axis;
    // Route points at the bay are replaced by the way into it, on the bay's centre line.
    while (!course_.empty() && glm::length(course_.back().position - centre) < half + 10.0f) {
        course_.pop_back();
        offsets_.pop_back();
    }
    // For a bay 16 m long, half is 8: route points within 18 m of the centre are gone, the
    // approach point lies 20 m before the centre and the entry 8 m before it.
    const glm::vec2 approach = centre - axis * (half + 12.0f);
    // The approach point is added when the route ends short of it. If the route already reaches
    // past it, the extra point would send the truck back.
    if (course_.empty() || glm::dot(course_.back().position - approach, axis) < 0.0f) {
        course_.push_back({approach, std::min(course_.empty() ? kApproachSpeed : kMaxCruise, kMaxCruise)});
        offsets_.push_back(0.0f);
    }
    course_.push_back({centre - axis * half, kApproachSpeed});
    course_.push_back({centre + axis * (half - kBayStopMargin), kBaySpeed});
    // course_ and offsets_ keep the same length, and an offset of 0 holds the way in on the bay's
    // centre line.
    offsets_.insert(offsets_.end(), 2, 0.0f);
}

void Autopilot::gatherTraffic() {
    cars_.clear();
    carRefs_.clear();
    redPoints_.clear();
    // The countdown runs while no traffic system is known, so a search is tried at most once in 60
    // calls.
    if (!traffic_.get() && --trafficSearchWait_ <= 0) {
        // A search in an unchanged world would find nothing again.
        if (trafficSearchedAt_ != world().structureVersion()) {
            traffic_ = TrafficSystem::findActive(world());
            trafficSearchedAt_ = traffic_.get() ? 0 : world().structureVersion();
        }
        trafficSearchWait_ = 60;
    }
    if (TrafficSystem* t = traffic_.get()) {
        for (const Ref<TrafficSystemCar>& ref : t->activeCars) {
            const TrafficSystemCar* car = ref.get();
            if (!car || !car->inicializado) continue;
            // A wreck, a car that waits for the truck itself, or one that has held the truck up
            // for long is driven round (or pushed) rather than waited for.
            if (!car->alive || car->stopsFor(gameObject().name())) continue;
            if (car == heldBy_.get() && heldFor_ > kGiveUpWaiting) continue;
            const traffic::Footprint f = car->footprint();
            float speed = car->carSpeed / 3.6f;
            // The body's velocity along the car's heading is preferred, and is negative for a car
            // rolling backwards; carSpeed, in km/h, stands in when there is no body.
            if (const Rigidbody* body = car->rb.get()) speed = glm::dot(body->velocity(), car->transform().forward());
            cars_.push_back({f.centre, f.forward, speed, f.half.y});
            // carRefs_ grows in step with cars_, so the index that speedCap reports also finds the
            // car here.
            carRefs_.emplace_back(const_cast<TrafficSystemCar*>(car));
        }
    }
    navigation::PathFinder* finder = pathFinder.get();
    if (!finder) return;
    const auto& path = navigation::PathFinder::path;
    const vec3 offset = VXGameManager::offset;
    int last = -1, looked = 0;
    for (const navigation::PathPoint& p : finder->correctedPath) {
        if (++looked > 80) break;  // far beyond the look-ahead
        // Neighbouring route points can share a waypoint; skipping repeats keeps one red light
        // from using up several of the four places.
        if (p.waypointIndex == last || p.waypointIndex < 0 || p.waypointIndex >= static_cast<int>(path.size())) continue;
        last = p.waypointIndex;
        const auto& w = path[p.waypointIndex];
        if (w.redLight) redPoints_.push_back(ground(w.position - offset));
        if (redPoints_.size() >= 4) break;
    }
}

void Autopilot::update() {
    VehicleController* v = vehicle_.get();
    if (!v) return;
    // The autopilot has the wheel: the player's input reader stays off.
    if (auto* reader = gameObject().getComponentInChildren<VehicleStandardInput>(); reader && reader->enabled())
        reader->setEnabled(false);
    if (buildCourse()) follower_.setCourse(course_);
    TruckState s;
    s.front = ground(transform().position());
    s.forward = ground(transform().forward());
    s.speed = v->speed();
    s.frontAxle = frontAxle_;
    s.wheelbase = wheelbase_;
    VehicleInputs drive = follower_.step(s, time().deltaTime);
    gatherTraffic();
    int limitedBy = -1;
    // limitedBy comes back as an index into cars_, as -2 for a red light, or as -1 when nothing
    // holds the truck.
    trafficCap_ = TrafficRules::speedCap(course_, s, cars_, redPoints_, &limitedBy);
    TrafficSystemCar* holder = limitedBy >= 0 && limitedBy < static_cast<int>(carRefs_.size()) ? carRefs_[limitedBy].get() : nullptr;
    // Waiting time adds up while the truck is all but stopped behind the same car. Another car
    // restarts it, and it is cleared when no car limits the speed.
    if (holder && s.speed < 0.5f) {
        if (holder != heldBy_.get()) {
            heldBy_ = holder;
            heldFor_ = 0.0f;
        }
        heldFor_ += time().deltaTime;
    } else if (!holder) {
        heldFor_ = 0.0f;
    }
    // Braking grows with the excess: 10 m/s under a cap of 8 gives 0.8, while an excess of 0.1 is
    // raised to the minimum of 0.15. A harder brake asked for by the follower stands.
    if (s.speed > trafficCap_) {
        drive.throttle = 0.0f;
        drive.brake = std::max(drive.brake, std::clamp((s.speed - trafficCap_) * 0.4f, 0.15f, 1.0f));
    } else if (s.speed > trafficCap_ - 1.0f) {
        // Within 1 m/s below the cap the truck coasts; a negative throttle passes through
        // unchanged.
        drive.throttle = std::min(drive.throttle, 0.0f);
    }
    // Close to standstill the proportional brake would be weak, 0.15 at 0.2 m/s with a cap of 0,
    // so full brake holds the truck.
    if (trafficCap_ < 0.3f && s.speed < 1.0f) {
        drive.throttle = 0.0f;
        drive.brake = 1.0f;
    }
    if (s.speed < 0.5f && trafficCap_ < 0.3f) logWait(limitedBy, holder);
    else if (s.speed > 2.0f) logWait(-1, nullptr);  // away again, not just creeping up
    // An empty tank blocks the pedals for every driver: stop, then refuel at the panel.
    if (!shared::DrivingFlags::canAccelerate) {
        // This replaces all the inputs worked out above, the steering included; the handbrake
        // joins in below 0.5 m/s.
        drive = {.steering = 0.0f, .throttle = 0.0f, .brake = 1.0f, .handbrake = std::abs(s.speed) < 0.5f ? 1.0f : 0.0f};
        if (std::abs(s.speed) < 0.5f) pressRefuelNow();
    }
    v->setInputs(drive);
}

void Autopilot::logWait(int reason, TrafficSystemCar* car) {
    const int kind = reason == -2 ? -2 : reason >= 0 ? 0 : -1;
    // update calls this on every frame of a wait, so a line is logged just when the reason changes
    // or another car is in front.
    if (kind == waitReason_ && (kind != 0 || car == waitingFor_.get())) return;
    waitReason_ = kind;
    waitingFor_ = car;
    if (kind == -1) return;
    const glm::vec2 at = ground(transform().position());
    // The offset is added back to give map coordinates, which stay the same when the world shifts;
    // at.y holds the scene's z.
    const std::string where = " at " + std::to_string(static_cast<int>(at.x + VXGameManager::offset.x)) + ", " +
                              std::to_string(static_cast<int>(at.y + VXGameManager::offset.z));
    if (kind == -2) Log::debug("autopilot: stopped for a red light" + where);
    else Log::debug("autopilot: stopped behind " + (car ? car->gameObject().name() : std::string("a vehicle")) + where);
}

void Autopilot::pressRefuelNow() {
    auto* controller = world().findObjectOfType<GameController>();
    GameObject* panel = controller ? controller->menuReFuel.get() : nullptr;
    // Nothing is pressed until the panel is open. update calls again on each frame the truck
    // stands with blocked pedals, so an early return is a retry later.
    if (!panel || !panel->activeInHierarchy() || panel->transform().childCount() == 0) return;
    Transform* button = panel->transform().child(0)->find("ButtonRefuelNow");
    if (!button || !button->gameObject().activeInHierarchy()) return;
    if (press(button->gameObject().path())) Log::info("autopilot: refuelled");
}

void AutopilotWatcher::update() {
    if (!shared::DrivingFlags::inGame) return;
    navigation::PathFinder* finder = pathFinder_.get();
    // The cached finder is looked up again when it is gone, about to be destroyed or inactive, as
    // can happen after a scene change.
    if (!finder || finder->isDestroyPending() || !finder->gameObject().activeInHierarchy())
        pathFinder_ = finder = world().findObjectOfType<navigation::PathFinder>();
    GameObject* truck = finder ? finder->currentTruck.get() : nullptr;
    // A truck that already has an Autopilot is left alone, which makes this check harmless on
    // every frame and still catches a change of truck.
    if (!truck || truck->getComponent<Autopilot>()) return;
    if (!truck->getComponent<VehicleController>()) return;
    truck->addComponent<Autopilot>()->pathFinder = finder;
    Log::info("autopilot: driving " + truck->name());
}

void enableAutopilot(Engine& engine) {
    World& w = engine.world();
    // Finding one watcher is enough to return, so a second call adds nothing.
    for (AutopilotWatcher* watcher : w.findObjectsOfType<AutopilotWatcher>(true)) {
        (void)watcher;
        return;
    }
    GameObject* o = w.createObject("Autopilot");
    o->addComponent<AutopilotWatcher>();
    // The watcher has to outlive scene loads, or the trucks of later scenes would get no
    // Autopilot.
    w.dontDestroyOnLoad(o);
}

}  // namespace autopilot
