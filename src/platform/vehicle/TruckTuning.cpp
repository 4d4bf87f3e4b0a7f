/*
 * Holds the table of trucks and trailers and looks entries up by id. Each row is written as a
 * short spec, which tractor(), rigid() and trailer() expand into a full tuning by deriving axle
 * positions, centre of mass and size. The table is constant and lives as long as the program, so
 * the pointers, references and spans handed out stay valid, and physics objects can keep
 * references into it.
 */
#include "platform/vehicle/TruckTuning.h"

#include <array>

namespace engine {

namespace {

// The fifth wheel sits a little ahead of the rear axle group, so the front axle follows from
// the coupling anchor and the wheelbase.
constexpr float kFifthWheelLead = 0.35f;

// What differs from one trailer to the next; the rest follows from it.
struct TrailerSpec {
    // A view, not a copy: it has to point at text that outlives the table, as the string literals
    // below do.
    std::string_view name;
    float mass;
    // Matches the height of the tractor's coupling anchor in every row below. TruckRig puts the
    // kingpin on the anchor, so a trailer 0.1 m off would start that far above or below the
    // truck's ground level.
    float kingpinHeight;
    // From the kingpin back to the middle of the axle group, in metres, not to the first axle.
    float kingpinToAxles;
    int axles;
    float length;
};

constexpr TrailerTuning trailer(const TrailerSpec& s) {
    // The kingpin sits 1.2 m behind the front edge and the roof is at 4 m for every trailer. The
    // centre of mass follows the kingpin: a 1.2 m kingpin puts it 2.1 m up.
    return {.name = s.name, .mass = s.mass, .kingpinHeight = s.kingpinHeight, .kingpinSetback = 1.2f,
            .kingpinToAxles = s.kingpinToAxles, .axles = s.axles, .length = s.length, .height = 4.0f,
            .comHeight = s.kingpinHeight + 0.9f};
}

// What differs from one truck to the next; axles, centre of mass and size follow from it.
struct TruckSpec {
    // The key findTruckTuning() compares, so it has to be unique; of two equal ids only the first
    // would be found.
    std::string_view id;
    float mass;
    float powerKw;
    // From the front axle back to the middle of the rear group, so a change moves the derived axle
    // and centre of mass too.
    float wheelbase;
    float track;
    float comHeight;
    int rearAxles;
    glm::vec3 anchor{0.0f};  // coupling anchor, tractors only
    float length = 0.0f;     // rigid trucks only
    TrailerTuning trailer{};
};

constexpr TruckTuning tractor(const TruckSpec& s) {
    // For an anchor at z = -6.2 and a 4.5 m wheelbase this gives -1.35, which puts the rear
    // group's centre at -5.85. The centre of mass then lies 1.8 m behind the front axle, at -3.15.
    const float frontAxle = s.anchor.z + s.wheelbase + kFifthWheelLead;
    // Tractor weight rides mostly on the steer axle: centre of mass 40 % of the way back.
    const float comZ = frontAxle - 0.4f * s.wheelbase;
    // Length runs from the body's origin to 0.8 m behind the anchor, so the same tractor is 7.0 m
    // long. The spec's own length is not read here.
    return {.id = s.id, .truckClass = TruckClass::Tractor, .mass = s.mass, .powerKw = s.powerKw,
            .wheelbase = s.wheelbase, .track = s.track, .centerOfMass = {0.0f, s.comHeight, comZ},
            .rearAxles = s.rearAxles, .frontAxleZ = frontAxle, .wheelRadius = 0.52f, .length = -s.anchor.z + 0.8f,
            .height = 3.6f, .hitchAnchor = s.anchor, .trailer = s.trailer};
}

constexpr TruckTuning rigid(const TruckSpec& s) {
    // With no anchor to measure from, the front axle has a fixed place 1.4 m behind the origin.
    const float frontAxle = -1.4f;
    // The weight sits further back than on a tractor: with a 4.6 m wheelbase the centre of mass is
    // at -1.4 - 2.53 = -3.93.
    const float comZ = frontAxle - 0.55f * s.wheelbase;
    // Anchor and trailer are set to empty values whatever the spec holds, so a trailer given to a
    // rigid truck would be dropped.
    return {.id = s.id, .truckClass = TruckClass::Rigid, .mass = s.mass, .powerKw = s.powerKw,
            .wheelbase = s.wheelbase, .track = s.track, .centerOfMass = {0.0f, s.comHeight, comZ},
            .rearAxles = s.rearAxles, .frontAxleZ = frontAxle, .wheelRadius = 0.52f, .length = s.length,
            .height = 3.4f, .hitchAnchor = glm::vec3(0.0f), .trailer = TrailerTuning{}};
}

// Trucks with no entry in the coupling table keep the anchor their template carries.
constexpr glm::vec3 kTemplateAnchor{0.0f, 1.2f, -6.2f};

// A new truck needs the array size raised with it. Fields must be named in the order the spec
// declares them. Tractors need both an anchor and a trailer, while rigid trucks need a length; one
// left out compiles and silently stays at zero or empty.
const std::array<TruckTuning, 13> kTrucks = {{
    tractor({.id = "fastar4440", .mass = 8200, .powerKw = 340, .wheelbase = 4.5f, .track = 2.05f,
             .comHeight = 1.15f, .rearAxles = 2, .anchor = kTemplateAnchor,
             .trailer = trailer({.name = "TrailerFASTAR4440", .mass = 15000, .kingpinHeight = 1.2f, .kingpinToAxles = 7.8f,
                                 .axles = 3, .length = 13.6f})}),
    rigid({.id = "firerescue", .mass = 14000, .powerKw = 280, .wheelbase = 4.6f, .track = 2.05f,
           .comHeight = 1.35f, .rearAxles = 1, .length = 9.5f}),
    tractor({.id = "keewoodt680", .mass = 8600, .powerKw = 375, .wheelbase = 4.3f, .track = 2.05f,
             .comHeight = 1.1f, .rearAxles = 2, .anchor = {0.0f, 1.0f, -6.0f},
             .trailer = trailer({.name = "TrailerKEEWOODT680", .mass = 16000, .kingpinHeight = 1.0f, .kingpinToAxles = 7.6f,
                                 .axles = 3, .length = 13.6f})}),
    tractor({.id = "keewoodw900", .mass = 8900, .powerKw = 410, .wheelbase = 4.4f, .track = 2.05f,
             .comHeight = 1.2f, .rearAxles = 2, .anchor = {0.0f, 1.3f, -5.8f},
             .trailer = trailer({.name = "TrailerKEEWOODW900", .mass = 17000, .kingpinHeight = 1.3f, .kingpinToAxles = 7.8f,
                                 .axles = 3, .length = 13.6f})}),
    tractor({.id = "linefreightercc", .mass = 8000, .powerKw = 330, .wheelbase = 4.6f, .track = 2.05f,
             .comHeight = 1.15f, .rearAxles = 2, .anchor = kTemplateAnchor,
             .trailer = trailer({.name = "TrailerLINEFREIGHTERCC", .mass = 15000, .kingpinHeight = 1.2f, .kingpinToAxles = 7.8f,
                                 .axles = 3, .length = 13.6f})}),
    tractor({.id = "linefreighterxl", .mass = 8400, .powerKw = 370, .wheelbase = 4.9f, .track = 2.05f,
             .comHeight = 1.2f, .rearAxles = 2, .anchor = {0.0f, 1.15f, -6.5f},
             .trailer = trailer({.name = "TrailerLINEFREIGHTERXL", .mass = 16000, .kingpinHeight = 1.15f, .kingpinToAxles = 8.0f,
                                 .axles = 3, .length = 14.0f})}),
    tractor({.id = "longfastarcargo", .mass = 8800, .powerKw = 390, .wheelbase = 5.7f, .track = 2.05f,
             .comHeight = 1.2f, .rearAxles = 2, .anchor = {0.0f, 1.3f, -7.5f},
             .trailer = trailer({.name = "TrailerLONGFASTARCARGO", .mass = 17500, .kingpinHeight = 1.3f, .kingpinToAxles = 8.2f,
                                 .axles = 3, .length = 14.6f})}),
    rigid({.id = "mechurban", .mass = 18000, .powerKw = 250, .wheelbase = 4.2f, .track = 2.05f,
           .comHeight = 1.45f, .rearAxles = 2, .length = 9.0f}),
    rigid({.id = "montsubishitow", .mass = 7500, .powerKw = 150, .wheelbase = 4.0f, .track = 1.95f,
           .comHeight = 1.1f, .rearAxles = 1, .length = 8.5f}),
    rigid({.id = "noscatpeperbelt", .mass = 12000, .powerKw = 250, .wheelbase = 5.0f, .track = 2.05f,
           .comHeight = 1.3f, .rearAxles = 1, .length = 9.0f}),
    tractor({.id = "peperbelt386", .mass = 8500, .powerKw = 380, .wheelbase = 4.8f, .track = 2.05f,
             .comHeight = 1.2f, .rearAxles = 2, .anchor = {0.0f, 1.3f, -6.5f},
             .trailer = trailer({.name = "TrailerPEPERBELT386", .mass = 16500, .kingpinHeight = 1.3f, .kingpinToAxles = 7.8f,
                                 .axles = 3, .length = 13.6f})}),
    tractor({.id = "voltovn", .mass = 8300, .powerKw = 360, .wheelbase = 4.6f, .track = 2.05f,
             .comHeight = 1.15f, .rearAxles = 2, .anchor = {0.0f, 1.3f, -6.5f},
             .trailer = trailer({.name = "TrailerVOLTOVN", .mass = 16000, .kingpinHeight = 1.3f, .kingpinToAxles = 7.8f,
                                 .axles = 3, .length = 13.6f})}),
    tractor({.id = "longfastarrace", .mass = 8600, .powerKw = 420, .wheelbase = 5.6f, .track = 2.05f,
             .comHeight = 1.15f, .rearAxles = 2, .anchor = {0.0f, 1.0f, -7.5f},
             .trailer = trailer({.name = "TrailerLONGFASTARRACE", .mass = 14000, .kingpinHeight = 1.0f, .kingpinToAxles = 8.0f,
                                 .axles = 2, .length = 14.0f})}),
}};

constexpr ClassTargets kTractorTargets{20.0f, 35.0f, 90.0f, 100.0f, 60.0f};
constexpr ClassTargets kRigidTargets{12.0f, 30.0f, 90.0f, 100.0f, 55.0f};

}  // namespace

std::span<const TruckTuning> truckTunings() { return kTrucks; }

// Matches the whole id, including case, by walking the table. An unknown id gives null, so callers
// must check before using the result.
const TruckTuning* findTruckTuning(std::string_view id) {
    for (const auto& t : kTrucks)
        if (t.id == id) return &t;
    return nullptr;
}

const ClassTargets& classTargets(TruckClass truckClass) {
    // Any class other than Tractor gets the rigid targets, so a new class would need its own case
    // here.
    return truckClass == TruckClass::Tractor ? kTractorTargets : kRigidTargets;
}

}  // namespace engine
