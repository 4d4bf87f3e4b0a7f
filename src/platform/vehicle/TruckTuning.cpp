#include "platform/vehicle/TruckTuning.h"

#include <array>

namespace engine {

namespace {

// The fifth wheel sits a little ahead of the rear axle group, so the front axle follows from
// the coupling anchor and the wheelbase.
constexpr float kFifthWheelLead = 0.35f;

constexpr TrailerTuning trailer(std::string_view name, float mass, float kingpinHeight, float kingpinToAxles,
                                int axles, float length) {
    return {name, mass, kingpinHeight, 1.2f, kingpinToAxles, axles, length, 4.0f, kingpinHeight + 0.9f};
}

constexpr TruckTuning tractor(std::string_view id, float mass, float powerKw, float wheelbase, float track,
                              float comHeight, int rearAxles, glm::vec3 anchor, TrailerTuning t) {
    const float frontAxle = anchor.z + wheelbase + kFifthWheelLead;
    // Tractor weight rides mostly on the steer axle: centre of mass 40 % of the way back.
    const float comZ = frontAxle - 0.4f * wheelbase;
    return {id,   TruckClass::Tractor, mass,  powerKw, wheelbase,       track, {0.0f, comHeight, comZ},
            rearAxles, frontAxle,      0.52f, -anchor.z + 0.8f, 3.6f, anchor, t};
}

constexpr TruckTuning rigid(std::string_view id, float mass, float powerKw, float wheelbase, float track,
                            float comHeight, int rearAxles, float length) {
    const float frontAxle = -1.4f;
    const float comZ = frontAxle - 0.55f * wheelbase;
    return {id,        TruckClass::Rigid, mass,  powerKw, wheelbase, track, {0.0f, comHeight, comZ},
            rearAxles, frontAxle,         0.52f, length,  3.4f,      glm::vec3(0.0f), TrailerTuning{}};
}

// Trucks with no entry in the coupling table keep the anchor their template carries.
constexpr glm::vec3 kTemplateAnchor{0.0f, 1.2f, -6.2f};

const std::array<TruckTuning, 13> kTrucks = {{
    tractor("fastar4440", 8200, 340, 4.5f, 2.05f, 1.15f, 2, kTemplateAnchor,
            trailer("TrailerFASTAR4440", 15000, 1.2f, 7.8f, 3, 13.6f)),
    rigid("firerescue", 14000, 280, 4.6f, 2.05f, 1.35f, 1, 9.5f),
    tractor("keewoodt680", 8600, 375, 4.3f, 2.05f, 1.1f, 2, {0.0f, 1.0f, -6.0f},
            trailer("TrailerKEEWOODT680", 16000, 1.0f, 7.6f, 3, 13.6f)),
    tractor("keewoodw900", 8900, 410, 4.4f, 2.05f, 1.2f, 2, {0.0f, 1.3f, -5.8f},
            trailer("TrailerKEEWOODW900", 17000, 1.3f, 7.8f, 3, 13.6f)),
    tractor("linefreightercc", 8000, 330, 4.6f, 2.05f, 1.15f, 2, kTemplateAnchor,
            trailer("TrailerLINEFREIGHTERCC", 15000, 1.2f, 7.8f, 3, 13.6f)),
    tractor("linefreighterxl", 8400, 370, 4.9f, 2.05f, 1.2f, 2, {0.0f, 1.15f, -6.5f},
            trailer("TrailerLINEFREIGHTERXL", 16000, 1.15f, 8.0f, 3, 14.0f)),
    tractor("longfastarcargo", 8800, 390, 5.7f, 2.05f, 1.2f, 2, {0.0f, 1.3f, -7.5f},
            trailer("TrailerLONGFASTARCARGO", 17500, 1.3f, 8.2f, 3, 14.6f)),
    rigid("mechurban", 18000, 250, 4.2f, 2.05f, 1.45f, 2, 9.0f),
    rigid("montsubishitow", 7500, 150, 4.0f, 1.95f, 1.1f, 1, 8.5f),
    rigid("noscatpeperbelt", 12000, 250, 5.0f, 2.05f, 1.3f, 1, 9.0f),
    tractor("peperbelt386", 8500, 380, 4.8f, 2.05f, 1.2f, 2, {0.0f, 1.3f, -6.5f},
            trailer("TrailerPEPERBELT386", 16500, 1.3f, 7.8f, 3, 13.6f)),
    tractor("voltovn", 8300, 360, 4.6f, 2.05f, 1.15f, 2, {0.0f, 1.3f, -6.5f},
            trailer("TrailerVOLTOVN", 16000, 1.3f, 7.8f, 3, 13.6f)),
    tractor("longfastarrace", 8600, 420, 5.6f, 2.05f, 1.15f, 2, {0.0f, 1.0f, -7.5f},
            trailer("TrailerLONGFASTARRACE", 14000, 1.0f, 8.0f, 2, 14.0f)),
}};

constexpr ClassTargets kTractorTargets{20.0f, 35.0f, 90.0f, 100.0f, 60.0f};
constexpr ClassTargets kRigidTargets{12.0f, 30.0f, 90.0f, 100.0f, 55.0f};

}  // namespace

std::span<const TruckTuning> truckTunings() { return kTrucks; }

const TruckTuning* findTruckTuning(std::string_view id) {
    for (const auto& t : kTrucks)
        if (t.id == id) return &t;
    return nullptr;
}

const ClassTargets& classTargets(TruckClass truckClass) {
    return truckClass == TruckClass::Tractor ? kTractorTargets : kRigidTargets;
}

}  // namespace engine
