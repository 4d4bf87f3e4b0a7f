#include "content/vehicles/TruckStyles.h"

#include <array>

#include "content/mesh/MeshKit.h"

namespace content::vehicles {

using namespace content::mesh;

namespace {

using C = CabKind;
using B = BodyKind;

const std::array<TruckStyle, 13> kStyles = {{
    // Cab-over day cab with tall stacks: the city hauler.
    {"fastar4440", C::CabOver, B::Tractor, rgb(176, 28, 30), rgb(230, 230, 226), 0, 0, 2.25f, 3.05f, 0.0f, 0, false,
     true, true, true},
    {"firerescue", C::CabOver, B::FireEngine, rgb(190, 20, 22), rgb(240, 240, 236), 0, 0, 3.1f, 3.0f, 0.0f, 0, false,
     false, false, true},
    // Aerodynamic long nose with a tall sleeper.
    {"keewoodt680", C::LongNose, B::Tractor, rgb(236, 238, 240), rgb(24, 70, 150), 2.0f, 1.95f, 1.6f, 3.1f, 0.6f, 3.7f,
     true, false, false, false},
    // The classic: long square hood, big grille, visor, stacks and air cleaners.
    {"keewoodw900", C::LongNose, B::Tractor, rgb(22, 92, 58), rgb(205, 170, 60), 2.35f, 1.9f, 1.65f, 3.0f, 0.0f, 0,
     false, true, true, true},
    // Square-nose day cab.
    {"linefreightercc", C::LongNose, B::Tractor, rgb(238, 170, 20), rgb(40, 40, 44), 2.2f, 1.95f, 1.75f, 3.05f, 0.0f, 0,
     false, true, false, true},
    // Long hood with a flat-top sleeper.
    {"linefreighterxl", C::LongNose, B::Tractor, rgb(30, 74, 160), rgb(220, 222, 226), 2.4f, 1.95f, 1.6f, 3.05f, 0.75f,
     3.4f, false, true, true, true},
    {"longfastarcargo", C::LongNose, B::Tractor, rgb(150, 156, 164), rgb(120, 20, 30), 2.4f, 1.9f, 1.7f, 3.1f, 1.6f,
     3.7f, true, true, false, true},
    {"mechurban", C::CabOver, B::Refuse, rgb(240, 240, 236), rgb(44, 130, 60), 0, 0, 2.3f, 2.9f, 0.0f, 0, false, false,
     false, false},
    {"montsubishitow", C::CabOver, B::Tow, rgb(245, 245, 242), rgb(240, 180, 20), 0, 0, 1.95f, 2.75f, 0.0f, 0, false,
     false, false, false},
    {"noscatpeperbelt", C::LongNose, B::Service, rgb(232, 110, 20), rgb(235, 235, 232), 1.9f, 1.85f, 1.7f, 2.95f, 0.0f,
     0, false, false, false, true},
    {"peperbelt386", C::LongNose, B::Tractor, rgb(26, 26, 30), rgb(170, 30, 34), 2.25f, 1.95f, 1.6f, 3.1f, 0.85f, 3.7f,
     true, true, false, true},
    // European-style high-roof cab-over.
    {"voltovn", C::CabOver, B::Tractor, rgb(235, 236, 238), rgb(20, 110, 120), 0, 0, 2.65f, 3.75f, 0.0f, 0, true, false,
     false, false},
    // Rounded race nose, long sleeper, chrome everywhere.
    {"longfastarrace", C::LongNose, B::Tractor, rgb(110, 16, 30), rgb(212, 175, 55), 2.5f, 1.9f, 1.7f, 3.1f, 1.5f,
     3.75f, true, true, true, true},
}};

}  // namespace

std::span<const TruckStyle> truckStyles() { return kStyles; }

const TruckStyle* findTruckStyle(std::string_view id) {
    for (const auto& s : kStyles)
        if (s.id == id) return &s;
    return nullptr;
}

}  // namespace content::vehicles
