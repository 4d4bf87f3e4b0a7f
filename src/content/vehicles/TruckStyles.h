#pragma once

#include <span>
#include <string_view>

#include <glm/vec4.hpp>

namespace content::vehicles {

enum class CabKind { LongNose, CabOver };
enum class BodyKind { Tractor, FireEngine, Refuse, Tow, Service };

// How one truck of the garage looks; its dimensions come from its tuning.
struct TruckStyle {
    std::string_view id;
    CabKind cab;
    BodyKind body;
    glm::vec4 paint;
    glm::vec4 accent;   // stripes, roof, secondary panels
    float hood;         // long-nose: front of the bumper back to the windscreen
    float hoodTop;      // long-nose: height of the hood
    float cabLength;    // the cab proper, without sleeper
    float cabRoof;
    float sleeper;      // length of the sleeper behind the cab, 0 for a day cab
    float sleeperRoof;
    bool aero;          // sloped hood, roof fairing, side skirts
    bool stacks;        // twin chrome stacks behind the cab (else one pipe under the cab)
    bool visor;         // sun visor over the windscreen
    bool chromeBumper;
};

std::span<const TruckStyle> truckStyles();
const TruckStyle* findTruckStyle(std::string_view id);

}  // namespace content::vehicles
