#pragma once

#include <vector>

#include "content/world/WorldPalette.h"

// Painted lines of each road class, across the road from its centre. The road texture is drawn
// from these, and the tiles' lanes are laid out to them (lane lines between the lanes, edge lines
// at the lanes' outer edges), so the paint and the lanes cannot drift apart.
namespace content::world {

struct RoadLine {
    float offset = 0.0f;     // metres from the centre; drawn on both sides unless 0
    float halfWidth = 0.07f;
    float dashPeriod = 0.0f;  // 0: solid
    float dashOn = 0.0f;
};

struct RoadCrossSection {
    float width = 10.0f;            // the texture column spans this width; narrower strips take its middle
    std::vector<RoadLine> lines;
    float shoulderFrom = 1e9f;      // hard shoulder beyond this offset (lighter, unworn asphalt)
    float medianHalfWidth = 0.0f;   // the central reservation under the barrier
};

// Motorways carry a hard shoulder this wide outside the generator's 16 m of lanes.
inline constexpr float kMotorwayShoulder = 1.0f;

inline const RoadCrossSection& roadCrossSection(RoadColumn column) {
    // Dash periods divide kRoadTextureMetres so the pattern repeats seamlessly along a tile.
    static const RoadCrossSection country{10.5f, {{0.0f, 0.07f, 12.5f, 4.0f}, {4.95f, 0.08f}}, 1e9f, 0.0f};
    static const RoadCrossSection motorway{16.0f + 2.0f * kMotorwayShoulder,
                                           {{0.55f, 0.075f}, {3.5f, 0.075f, 18.75f, 6.0f}, {7.1f, 0.1f}},
                                           7.2f,
                                           0.4f};
    static const RoadCrossSection city{10.0f, {{0.0f, 0.06f, 9.375f, 3.0f}}, 1e9f, 0.0f};
    static const RoadCrossSection plain{10.0f, {}, 1e9f, 0.0f};
    switch (column) {
        case RoadColumn::Country: return country;
        case RoadColumn::Motorway: return motorway;
        case RoadColumn::City: return city;
        default: return plain;
    }
}

}  // namespace content::world
