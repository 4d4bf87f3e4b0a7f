/*
 * Builds the drivable trucks from two inputs: the tuning, which gives the physical dimensions, and
 * the style, which gives the shape and colours. layoutOf first turns both into a set of shared
 * positions, and the mesh functions read that Layout so that cab, interior, lamps and load body
 * fit together. buildTruck then fills the mesh kits, hands them to child objects and adds physics,
 * lamps, wheels, exhaust and trigger volumes. The origin is on the ground at the front bumper, z
 * is negative towards the rear and the driver sits at negative x. registerTruckTemplates stores
 * one factory per style.
 */
#include "content/vehicles/TruckTemplates.h"

#include "gameplay/parking/ParkingWiring.h"

#include <algorithm>
#include <string>

#include "content/vehicles/MirrorRig.h"
#include "shared/Layers.h"
#include "content/vehicles/TemplateParts.h"
#include "content/vehicles/TruckStyles.h"
#include "content/vehicles/WheelAnimator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/World.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineDrawer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/core/Engine.h"
#include "truck/ExaustScript.h"
#include "truck/NitroMothafocka.h"
#include "truck/VehicleLightsController.h"

using namespace engine;

namespace content::vehicles {

using namespace content::mesh;

namespace {

// Shared by layoutOf and cabInterior: the eye is placed from the dashboard's rear edge, so both
// must use the same depth.
constexpr float kDashDepth = 0.35f;  // front to back

// Where the parts of one truck sit, worked out once from its tuning and style.
struct Layout {
    float length;
    // Half the width of the cab shell. Trim is placed relative to it with small offsets, while
    // mirrors and load bodies use their own fixed widths.
    float halfWidth = 1.22f;
    float cabFront;      // z of the cab's front face (windscreen base for long noses)
    // Equals the rear of the cab itself when the style has no sleeper.
    float cabBack;       // z behind the cab and sleeper
    float cabFloor;
    float roof;          // cab roof
    float windowBase;    // y where the glass starts
    float bodyStart = 0; // rigid trucks: front of the load body
    vec3 eye;
    // The right-hand stack; the left one is its mirror image in both the mesh and the exhaust
    // emitters.
    vec3 stackTop{0.0f};
};

// Works from the front to the rear. For a hood of 2.0, a cab of 1.6 and a sleeper of 0.6, cabFront
// is -2.0, cabBack -4.2 and bodyStart -4.35. The tuning contributes just the overall length.
Layout layoutOf(const TruckTuning& t, const TruckStyle& s) {
    Layout l;
    l.length = t.length;
    if (s.cab == CabKind::LongNose) {
        l.cabFront = -s.hood;
        l.cabFloor = 1.3f;
        l.windowBase = s.hoodTop + 0.12f;
    } else {
        l.cabFront = -0.12f;
        l.cabFloor = 1.2f;
        l.windowBase = 1.85f;
    }
    l.roof = s.cabRoof;
    l.cabBack = l.cabFront - s.cabLength - s.sleeper;
    l.bodyStart = l.cabBack - 0.15f;
    // The eye sits low and far enough behind the dashboard that the seat view's lower edge takes
    // in the dashboard and the wheel, but never behind the cab's rear wall.
    const float dashEdge = l.cabFront - (s.cab == CabKind::LongNose ? 0.1f : 0.25f) - kDashDepth;
    // The larger z wins, which is the position nearer the front. For a cab-over 2.25 long the
    // dashboard edge is at -0.72, so the eye goes to -1.47; the rear wall limit of -1.97 does not
    // come into play.
    l.eye = {-0.55f, l.windowBase + 0.3f, std::max(dashEdge - 0.75f, l.cabFront - s.cabLength + 0.4f)};
    const float stackZ = l.cabBack - 0.18f;
    // A day cab has a sleeper roof of 0, so max falls back to the cab roof. A cab of 3.1 with a
    // sleeper of 3.7 puts the stack tops at 4.25.
    l.stackTop = {l.halfWidth - 0.05f, std::max(s.sleeperRoof, s.cabRoof) + 0.55f, stackZ};
    return l;
}

// Sloped slab facing outward from the line p -> q in the side view: windscreens on a slope.
void slopedGlass(MeshKit& k, glm::vec2 p, glm::vec2 q, float halfWidth, glm::vec4 colour) {
    // The points are (z, y) pairs and must differ, since a zero-length line has no direction to
    // normalise.
    const glm::vec2 d = glm::normalize(q - p);
    const glm::vec2 n{d.y, -d.x};  // outward: forward and up for a windscreen leaning back
    // Flips a normal that points backwards, so the caller may give the two ends in either order.
    const glm::vec2 out = n.x > 0 || (n.x == 0 && n.y > 0) ? n : -n;
    // The slab begins 0.01 off the line and is 0.03 thick, which keeps the glass from sharing a
    // plane with the painted cab behind it.
    k.sideProfile({p + out * 0.01f, q + out * 0.01f, q + out * 0.04f, p + out * 0.04f}, -halfWidth, halfWidth, colour);
}

// Draws everything in front of and around a long-nose cab, sleeper included. Windows go to glass
// and the rest to body, because the two end up under different objects with different finishes.
void longNoseCab(MeshKit& body, MeshKit& glass, const TruckTuning& t, const TruckStyle& s, const Layout& l) {
    const glm::vec4 paint = s.paint, accent = s.accent;
    const float hw = 0.95f;  // hood half width
    // The hood's front face stands 0.01 inside the bumper's rear face, so no gap shows between
    // them.
    const float front = -0.32f;
    // Hood: square or sloped.
    if (s.aero)
        body.sideProfile({{front, 0.85f}, {front, s.hoodTop - 0.45f}, {front - 0.45f, s.hoodTop - 0.08f},
                          {l.cabFront, s.hoodTop + 0.05f}, {l.cabFront, 0.85f}},
                         -hw, hw, paint);
    else
        body.span({-hw, 0.85f, l.cabFront}, {hw, s.hoodTop, front}, paint);
    // Grille.
    const float gTop = s.aero ? s.hoodTop - 0.5f : s.hoodTop - 0.08f;
    body.span({-0.6f, 0.95f, front - 0.02f}, {0.6f, gTop, front + 0.03f}, s.aero ? kDarkGrey : kChrome);
    // The slats stop 0.05 short of the grille's top, and as each is 0.04 high the last one stays
    // inside the panel.
    for (float y = 1.05f; y < gTop - 0.05f; y += 0.12f) body.span({-0.55f, y, front + 0.02f}, {0.55f, y + 0.04f, front + 0.05f}, kDarkGrey);
    // Bumper.
    body.span({-1.25f, 0.45f, -0.33f}, {1.25f, 0.85f, 0.0f}, s.chromeBumper ? kChrome : kDarkGrey);
    // Fenders over the steer axle.
    const float fz = t.frontAxleZ;
    // Parts with a left and a right copy are modelled once at positive x. mark() notes where they
    // begin and mirrorX() adds the opposite side for what came after it, so nothing central may be
    // added in between.
    const std::size_t m = body.mark();
    // The fender follows the axle, but min() keeps its front edge from passing the hood's face.
    // With the axle at -1.2 the edge would be at -0.25 and is held at -0.32.
    body.sideProfile({{std::min(fz + 0.95f, front), 0.8f}, {std::min(fz + 0.75f, front), 1.2f}, {fz - 0.45f, 1.22f},
                      {fz - 0.75f, 1.05f}, {fz - 0.78f, 0.8f}},
                     hw - 0.02f, 1.3f, paint);
    body.mirrorX(m);
    // Cab with a leaning windscreen.
    const float back = l.cabFront - s.cabLength;
    body.sideProfile({{l.cabFront, 1.0f}, {l.cabFront, l.windowBase}, {l.cabFront - 0.38f, l.roof}, {back, l.roof}, {back, 1.0f}},
                     -l.halfWidth, l.halfWidth, paint);
    // Runs along the same slope as the windscreen edge of the cab profile above, which goes from
    // cabFront to cabFront - 0.38 between window base and roof. Change the two together.
    slopedGlass(glass, {l.cabFront - 0.03f, l.windowBase + 0.05f}, {l.cabFront - 0.35f, l.roof - 0.1f}, 1.08f, kGlass);
    // Side windows and door line.
    for (float x : {-l.halfWidth - 0.02f, l.halfWidth - 0.005f})
        glass.span({x, l.windowBase + 0.05f, l.cabFront - s.cabLength * 0.9f}, {x + 0.025f, l.roof - 0.18f, l.cabFront - 0.45f}, kGlass);
    for (float x : {-l.halfWidth - 0.01f, l.halfWidth - 0.005f})
        body.span({x, 1.25f, back + 0.05f}, {x + 0.015f, 1.4f, l.cabFront - 0.05f}, accent);
    // Sleeper, with a fairing up to it on the aero trucks.
    if (s.sleeper > 0.0f) {
        // Reaches 0.02 into the cab so that no seam opens between cab and sleeper.
        body.span({-l.halfWidth, 1.0f, l.cabBack}, {l.halfWidth, s.sleeperRoof, back + 0.02f}, paint);
        // The wedge fills the step from the cab roof up to the sleeper roof. It is left out when
        // the step is 0.1 or less.
        if (s.aero && s.sleeperRoof > l.roof + 0.1f)
            body.sideProfile({{l.cabFront - 0.5f, l.roof}, {back + 0.02f, s.sleeperRoof}, {back + 0.02f, l.roof}}, -l.halfWidth + 0.05f,
                             l.halfWidth - 0.05f, paint);
        for (float x : {-l.halfWidth - 0.01f, l.halfWidth - 0.005f})
            body.span({x, 1.25f, l.cabBack + 0.05f}, {x + 0.015f, 1.4f, back}, accent);
    }
    // Sun visor, mirrors, air cleaners.
    if (s.visor) body.span({-1.15f, l.roof - 0.05f, l.cabFront - 0.35f}, {1.15f, l.roof + 0.02f, l.cabFront + 0.05f}, accent);
    const std::size_t mm = body.mark();
    body.span({1.22f, l.windowBase + 0.1f, l.cabFront - 0.2f}, {1.45f, l.windowBase + 0.16f, l.cabFront - 0.14f}, kChrome);
    body.span({1.4f, l.windowBase + 0.05f, l.cabFront - 0.22f}, {1.48f, l.windowBase + 0.75f, l.cabFront - 0.1f}, kBlack);
    // Still inside the marked range, so the air cleaner appears on both sides as well.
    if (!s.aero) body.cylinder({1.12f, s.hoodTop - 0.25f, l.cabFront + 0.3f}, 1, 0.2f, 0.8f, kChrome);
    body.mirrorX(mm);
}

// The cab-over counterpart of longNoseCab. It has no hood or sleeper; crew adds a second side
// window, and buildTruck sets it for the fire engine.
void cabOverCab(MeshKit& body, MeshKit& glass, const TruckStyle& s, const Layout& l, bool crew) {
    const float back = l.cabFront - s.cabLength;
    const float top = l.roof;
    // The front bulges 0.06 forward at the window base and leans back above it. With cabFront at
    // -0.12 the foremost point is -0.06, still behind the bumper's front face at 0.
    body.sideProfile({{l.cabFront, l.cabFloor - 0.2f}, {l.cabFront + 0.06f, l.windowBase - 0.05f}, {l.cabFront - 0.12f, top - 0.05f},
                      {l.cabFront - 0.25f, top}, {back, top}, {back, l.cabFloor - 0.2f}},
                     -l.halfWidth, l.halfWidth, s.paint);
    // A contrasting roof or a white upper for the service trucks.
    if (s.body == BodyKind::FireEngine)
        body.span({-l.halfWidth - 0.005f, top - 0.35f, back - 0.005f}, {l.halfWidth + 0.005f, top + 0.005f, l.cabFront - 0.3f}, s.accent);
    slopedGlass(glass, {l.cabFront + 0.05f, l.windowBase}, {l.cabFront - 0.1f, top - 0.25f}, 1.1f, kGlass);
    // Grille panel and bumper.
    body.span({-0.9f, l.cabFloor - 0.1f, l.cabFront - 0.02f}, {0.9f, l.windowBase - 0.2f, l.cabFront + 0.09f}, s.aero ? kDarkGrey : kChrome);
    for (float y = l.cabFloor; y < l.windowBase - 0.25f; y += 0.12f)
        body.span({-0.85f, y, l.cabFront + 0.07f}, {0.85f, y + 0.04f, l.cabFront + 0.1f}, kDarkGrey);
    body.span({-1.25f, 0.45f, -0.3f}, {1.25f, 1.0f, 0.0f}, s.chromeBumper ? kChrome : kDarkGrey);
    // Side windows: one door, or two for the crew cab.
    const int doors = crew ? 2 : 1;
    // Windows are 1.0 long at a pitch of 1.35, which leaves a 0.35 pillar. The second one ends 2.7
    // behind the cab front, so a crew cab has to be longer than that.
    for (int d = 0; d < doors; ++d) {
        const float z0 = l.cabFront - 0.35f - static_cast<float>(d) * 1.35f;
        for (float x : {-l.halfWidth - 0.02f, l.halfWidth - 0.005f})
            glass.span({x, l.windowBase, z0 - 1.0f}, {x + 0.025f, top - 0.3f, z0}, kGlass);
    }
    for (float x : {-l.halfWidth - 0.01f, l.halfWidth - 0.005f})
        body.span({x, l.cabFloor + 0.15f, back + 0.05f}, {x + 0.015f, l.cabFloor + 0.3f, l.cabFront - 0.1f}, s.accent);
    // Steps under the doors and mirrors on arms.
    const std::size_t m = body.mark();
    body.span({1.0f, 0.55f, l.cabFront - 1.2f}, {1.24f, 0.62f, l.cabFront - 0.4f}, kDarkGrey);
    body.span({1.22f, l.windowBase + 0.1f, l.cabFront - 0.1f}, {1.42f, l.windowBase + 0.16f, l.cabFront - 0.04f}, kChrome);
    body.span({1.38f, l.windowBase - 0.1f, l.cabFront - 0.12f}, {1.46f, l.windowBase + 0.6f, l.cabFront}, kBlack);
    body.mirrorX(m);
}

// Frame rails, fuel tanks, stacks, fifth wheel, mudflaps.
void chassis(MeshKit& k, const TruckTuning& t, const TruckStyle& s, const Layout& l) {
    k.span({-0.48f, 0.7f, -l.length}, {0.48f, 1.0f, -0.3f}, kFrame);
    // Just ahead of the front rear tyre. The axles are 1.35 apart in buildTruck, so half of that,
    // 0.675, is added per extra axle; the numbers have to agree. With the front axle at -1.4,
    // wheelbase 5, two axles and radius 0.5 this gives -5.025.
    const float rearFront = t.frontAxleZ - t.wheelbase + 0.675f * static_cast<float>(t.rearAxles - 1) + t.wheelRadius + 0.2f;
    const float tankFront = t.frontAxleZ - t.wheelRadius - 0.35f;
    // The tank fills the space between the wheels, less 0.5, within limits. A free length of 2.775
    // would allow 2.275 and is cut to 1.6; in a tight space the tank is still 0.6 long.
    const float tankLen = std::clamp(tankFront - rearFront - 0.5f, 0.6f, 1.6f);
    if (s.body == BodyKind::Tractor || s.body == BodyKind::Service) {
        const std::size_t m = k.mark();
        k.cylinder({0.95f, 0.78f, tankFront - tankLen * 0.5f}, 2, 0.3f, tankLen, s.stacks ? kChrome : kGrey);
        k.mirrorX(m);
    }
    // Rear axle group fenders and mudflaps.
    const float rearMost = t.frontAxleZ - t.wheelbase - 0.675f * static_cast<float>(t.rearAxles - 1);
    const std::size_t m2 = k.mark();
    k.span({0.7f, 0.15f, rearMost - t.wheelRadius - 0.18f}, {1.3f, 0.95f, rearMost - t.wheelRadius - 0.14f}, kBlack);
    if (s.body == BodyKind::Tractor)
        k.span({0.7f, 1.12f, rearMost - t.wheelRadius - 0.1f}, {1.32f, 1.16f, rearFront - 0.1f}, s.stacks ? kChrome : kDarkGrey);
    k.mirrorX(m2);
    // Rear crossmember carrying the lamps.
    k.span({-1.2f, 0.75f, -l.length}, {1.2f, 1.0f, -l.length + 0.12f}, kFrame);
    if (s.body == BodyKind::Tractor) {
        // The plate's top stays 0.03 below the hitch anchor, which leaves a small gap under the
        // trailer's coupler.
        k.span({-0.95f, t.hitchAnchor.y - 0.2f, t.hitchAnchor.z - 0.75f}, {0.95f, t.hitchAnchor.y - 0.03f, t.hitchAnchor.z + 0.75f}, kDarkGrey);
        k.span({-0.5f, 1.0f, t.hitchAnchor.z - 0.4f}, {0.5f, t.hitchAnchor.y - 0.2f, t.hitchAnchor.z + 0.4f}, kFrame);
        // Deck plate and air lines behind the cab.
        k.span({-1.0f, 1.0f, l.cabBack - 0.9f}, {1.0f, 1.05f, l.cabBack - 0.1f}, kGrey);
    }
    if (s.stacks) {
        const std::size_t m3 = k.mark();
        // The pipe stands on the frame at y = 1.0 and ends at stackTop.y, so both its centre and
        // its height follow from those two values.
        k.cylinder({l.stackTop.x - 0.1f, (1.0f + l.stackTop.y) * 0.5f, l.stackTop.z}, 1, 0.13f, l.stackTop.y - 1.0f, kChrome);
        // A wider sleeve around the pipe, from 1.4 to 0.4 below the tip.
        k.cylinder({l.stackTop.x - 0.1f, l.stackTop.y - 0.9f, l.stackTop.z}, 1, 0.17f, 1.0f, kDarkGrey);
        k.mirrorX(m3);
    }
    // Side skirts on the aero tractors.
    if (s.aero && s.body == BodyKind::Tractor) {
        const std::size_t m4 = k.mark();
        // The skirt fills the side between front and rear wheels and keeps clear of both tyres.
        k.span({1.05f, 0.4f, rearFront + 0.1f}, {1.22f, 1.05f, t.frontAxleZ - t.wheelRadius - 0.15f}, s.paint);
        k.mirrorX(m4);
    }
}

// Adds the load body behind the cab on trucks that carry one. Freight that should be a separate
// object, the towed car and the bricks, goes to cargo; the other bodies leave cargo empty.
void rigidBody(MeshKit& k, MeshKit& cargo, const TruckTuning& t, const TruckStyle& s, const Layout& l) {
    // z0 is the front end and z1 the rear end of the body, so z0 is the larger number and the
    // loops below count down from it.
    const float z0 = l.bodyStart, z1 = -l.length + 0.05f;
    const float hw = 1.25f;
    switch (s.body) {
        case BodyKind::FireEngine: {
            k.span({-hw, 1.0f, z1}, {hw, 3.0f, z0}, s.paint);
            // Roll-up locker doors.
            for (int side = -1; side <= 1; side += 2) {
                const float x = static_cast<float>(side) * (hw + 0.005f);
                // Each door is 0.95 long at a pitch of 1.05. The loop ends when less than 0.9 is
                // left, so a short remainder stays plain wall.
                for (float z = z0 - 0.15f; z > z1 + 0.9f; z -= 1.05f)
                    k.span({x - 0.01f, 1.25f, z - 0.95f}, {x + 0.01f, 2.75f, z}, kGrey);
                k.span({x - 0.015f, 1.05f, z1}, {x + 0.015f, 1.18f, z0}, kWhite);
            }
            // Ladder on the roof and a hose reel at the back.
            for (float x : {-0.45f, 0.45f}) k.span({x - 0.04f, 3.12f, z1 - 0.3f}, {x + 0.04f, 3.2f, l.cabFront - 0.4f}, kChrome);
            // The rungs run on over the cab roof to match the rails. The ladder lies at 3.12 and
            // up, so a cab under it must stay lower; the fire engine's roof is at 3.0.
            for (float z = z1 - 0.2f; z < l.cabFront - 0.5f; z += 0.4f) k.span({-0.45f, 3.14f, z}, {0.45f, 3.18f, z + 0.05f}, kChrome);
            for (float z : {z1 + 0.5f, z0 - 0.5f}) k.span({-0.5f, 3.0f, z - 0.05f}, {0.5f, 3.14f, z + 0.05f}, kDarkGrey);
            k.span({-0.9f, 0.6f, z1 - 0.35f}, {0.9f, 0.75f, z1}, kDarkGrey);
            break;
        }
        case BodyKind::Refuse: {
            // Splits the length into the container in front and the 1.5 long loading unit at the
            // rear.
            const float tail = z1 + 1.5f;
            k.sideProfile({{z0, 1.05f}, {z0, 3.0f}, {z0 - 0.3f, 3.25f}, {tail, 3.25f}, {tail, 1.05f}}, -hw, hw, s.accent);
            k.sideProfile({{tail, 0.85f}, {tail, 3.3f}, {tail - 0.6f, 3.35f}, {z1, 2.2f}, {z1, 1.1f}, {tail - 0.9f, 0.8f}}, -hw + 0.05f,
                          hw - 0.05f, kDarkGrey);
            for (float z = z0 - 0.8f; z > tail; z -= 0.8f)
                for (int side = -1; side <= 1; side += 2)
                    k.span({side * (hw + 0.005f) - 0.01f, 1.1f, z - 0.05f}, {side * (hw + 0.005f) + 0.01f, 3.1f, z + 0.05f}, kWhite);
            k.span({-0.9f, 1.5f, z1 - 0.05f}, {0.9f, 2.0f, z1 + 0.02f}, rgb(240, 200, 20));
            break;
        }
        case BodyKind::Tow: {
            // Tilting bed, headboard, wheel lift, and the towed car on the bed.
            k.span({-hw, 1.1f, z1 + 0.6f}, {hw, 1.28f, z0}, s.accent);
            k.span({-hw, 1.28f, z0 - 0.15f}, {hw, 2.35f, z0}, kDarkGrey);
            k.span({-0.15f, 0.5f, z1 - 0.1f}, {0.15f, 0.8f, z1 + 0.8f}, s.accent);
            k.span({-0.9f, 0.45f, z1 - 0.2f}, {0.9f, 0.6f, z1}, kDarkGrey);
            const glm::vec4 car = rgb(60, 110, 190);
            // The towed car is centred on the bed and is 4.0 long. Its wheels have radius 0.31
            // around y = 1.6, so they touch down at 1.29, just above the bed's surface at 1.28.
            const float cz = (z0 + z1) * 0.5f;
            cargo.sideProfile({{cz + 2.0f, 1.5f}, {cz + 1.95f, 1.95f}, {cz + 0.9f, 2.05f}, {cz - 1.9f, 2.0f}, {cz - 2.0f, 1.5f}}, -0.86f, 0.86f, car);
            cargo.sideProfile({{cz + 0.7f, 2.0f}, {cz + 0.2f, 2.5f}, {cz - 1.2f, 2.5f}, {cz - 1.6f, 2.0f}}, -0.78f, 0.78f, car);
            cargo.sideProfile({{cz + 0.68f, 2.02f}, {cz + 0.2f, 2.46f}, {cz + 0.15f, 2.46f}, {cz + 0.6f, 2.02f}}, -0.72f, 0.72f, kGlass);
            for (float dz : {1.25f, -1.3f})
                for (float x : {-0.75f, 0.75f}) cargo.cylinder({x, 1.6f, cz + dz}, 0, 0.31f, 0.2f, kTyre);
            break;
        }
        case BodyKind::Service: {
            // Compartment boxes on both sides, a crane behind the cab, building material on the bed.
            k.span({-hw, 1.0f, z1}, {hw, 1.15f, z0}, kDarkGrey);
            for (int side = -1; side <= 1; side += 2) {
                const float x0 = side * hw, x1 = side * 0.75f;
                // On the left the outer edge has the smaller x and on the right the larger one, so
                // min and max put the corners in order: -1.25 to -0.75, and 0.75 to 1.25.
                k.span({std::min(x0, x1), 1.15f, z1}, {std::max(x0, x1), 2.05f, z0}, s.accent);
                for (float z = z0 - 0.1f; z > z1 + 0.7f; z -= 0.95f)
                    k.span({x0 - 0.01f * side, 1.25f, z - 0.85f}, {x0 + 0.01f * side, 1.95f, z}, kGrey);
            }
            const glm::vec4 crane = rgb(240, 196, 20);
            k.cylinder({0.0f, 1.6f, z0 - 0.45f}, 1, 0.3f, 1.0f, crane);
            k.span({-0.18f, 2.0f, z0 - 0.6f}, {0.18f, 2.35f, z1 + 1.0f}, crane);
            k.span({-0.15f, 1.15f, z1 + 0.6f}, {0.15f, 2.0f, z1 + 0.9f}, crane);
            for (float z = z0 - 1.3f; z > z1 + 1.4f; z -= 1.2f)
                cargo.span({-0.6f, 1.16f, z - 1.0f}, {0.6f, 1.95f, z}, rgb(160, 70, 50));
            // Repeats the loop of the bricks above with the same bounds, giving each stack a
            // pallet that sticks out 0.02 around it. Change both loops together.
            for (float z = z0 - 1.3f; z > z1 + 1.4f; z -= 1.2f) cargo.span({-0.62f, 1.15f, z - 1.02f}, {0.62f, 1.25f, z + 0.02f}, rgb(150, 120, 80));
            k.span({-0.9f, 0.6f, z1 - 0.2f}, {0.9f, 0.75f, z1}, kDarkGrey);
            break;
        }
        // Tractors have no load body; chassis already gave them their fifth wheel and deck plate.
        case BodyKind::Tractor: break;
    }
    (void)t;
}

void cabInterior(MeshKit& k, const TruckStyle& s, const Layout& l) {
    // The windscreen offset is the one layoutOf uses for the dashboard edge. If the two differ,
    // the eye no longer fits the dashboard.
    const float f = l.cabFront - (s.cab == CabKind::LongNose ? 0.1f : 0.25f);
    const float back = l.cabFront - s.cabLength;
    const float dash = f - kDashDepth;
    // Dashboard, seats, liner: what the driver sees from the seat.
    k.span({-1.15f, l.cabFloor + 0.4f, dash}, {1.15f, l.windowBase + 0.02f, f}, rgb(84, 82, 80));
    // The instrument hood is centred on x = -0.55, straight in front of the driver's eye.
    k.span({-1.0f, l.windowBase - 0.02f, dash - 0.2f}, {-0.1f, l.windowBase + 0.06f, dash}, rgb(36, 36, 40));
    // The seats stand under the driver's eye.
    const float seat = std::max(l.eye.z - 0.45f, back + 0.15f);
    for (float x : {-0.55f, 0.55f}) {
        k.span({x - 0.3f, l.cabFloor, seat + 0.05f}, {x + 0.3f, l.cabFloor + 0.55f, seat + 0.65f}, rgb(70, 60, 52));
        k.span({x - 0.28f, l.cabFloor + 0.55f, seat}, {x + 0.28f, l.cabFloor + 1.35f, seat + 0.15f}, rgb(70, 60, 52));
    }
    k.panel({0, l.roof - 0.04f, (f + back) * 0.5f}, {(f - back) * 0.5f, 0, 0}, {0, 0, 0}, rgb(150, 146, 138));
    k.panel({0, l.roof - 0.04f, (f + back) * 0.5f}, {0, 0, (f - back) * 0.5f}, {1.18f, 0, 0}, rgb(150, 146, 138));
    k.panel({0, l.roof - 0.04f, (f + back) * 0.5f}, {1.18f, 0, 0}, {0, 0, (f - back) * 0.5f}, rgb(150, 146, 138));
    k.span({-1.18f, l.cabFloor, back}, {1.18f, l.roof, back + 0.04f}, rgb(120, 116, 110));
    for (float x : {-1.17f, 1.13f}) {
        // The side wall stops at the window base, and above it there is just the front pillar, so
        // the driver can look out sideways.
        k.span({x, l.cabFloor, back}, {x + 0.04f, l.windowBase, f}, rgb(90, 88, 84));
        k.span({x, l.windowBase, f - 0.35f}, {x + 0.04f, l.roof, f - 0.15f}, rgb(40, 40, 44));
    }
}

MeshKit steeringWheelKit() {
    // Modelled flat around the y axis at the origin. The tilt comes from the SteeringColumn
    // object, so the wheel object can turn about its own axis.
    MeshKit k;
    k.cylinder({0, 0, 0}, 1, 0.24f, 0.04f, rgb(30, 30, 32), 20);
    k.cylinder({0, 0.01f, 0}, 1, 0.19f, 0.05f, rgb(70, 70, 74), 20);
    k.box({0, 0.03f, 0}, {0.4f, 0.03f, 0.05f}, rgb(30, 30, 32));
    k.box({0, 0.03f, -0.1f}, {0.05f, 0.03f, 0.2f}, rgb(30, 30, 32));
    return k;
}

struct LampKits {
    // One kit per lamp object. While lampKits is running, left holds the indicators of both sides
    // until they are split.
    MeshKit front, rear, brake, left, right, extra;
};

// Adds the unlit lenses to the shared lens kit and returns the lit shapes by lamp. Each lit box is
// 0.01 larger and 0.01 further out than its lens, so it covers the lens when it is on.
LampKits lampKits(MeshKit& lenses, const TruckTuning& t, const TruckStyle& s, const Layout& l) {
    LampKits k;
    // Expects a centre with positive x and adds the same box at negative x.
    auto pair = [](MeshKit& kit, vec3 c, vec3 size) {
        kit.box(c, size, kWhite);
        kit.box({-c.x, c.y, c.z}, size, kWhite);
    };
    // Front: headlamps, indicators.
    if (s.cab == CabKind::LongNose) {
        const float z = -0.3f;
        // On the sloped hood the lamps sit 0.62 below its top, under the point where the nose
        // begins to curve back; the square hood uses a fixed height.
        const float y = s.aero ? s.hoodTop - 0.62f : 1.2f;
        pair(lenses, {0.78f, y, z}, {0.3f, 0.2f, 0.04f});
        pair(k.front, {0.78f, y, z + 0.01f}, {0.31f, 0.21f, 0.04f});
        pair(lenses, {1.12f, 0.95f, t.frontAxleZ + 0.9f}, {0.16f, 0.1f, 0.04f});
        pair(k.left, {1.12f, 0.95f, t.frontAxleZ + 0.91f}, {0.17f, 0.11f, 0.04f});
    } else {
        pair(lenses, {0.78f, 0.78f, 0.0f}, {0.36f, 0.18f, 0.04f});
        pair(k.front, {0.78f, 0.78f, 0.01f}, {0.37f, 0.19f, 0.04f});
        pair(lenses, {1.12f, 0.78f, 0.0f}, {0.2f, 0.16f, 0.04f});
        pair(k.left, {1.12f, 0.78f, 0.01f}, {0.21f, 0.17f, 0.04f});
    }
    // Rear: lamps on the crossmember or the body's tail.
    const float rz = -l.length - 0.01f;
    // Tractors carry the lamps on the frame's crossmember, which spans 0.75 to 1.0. The other
    // trucks have them higher, on the load body.
    const float ry = s.body == BodyKind::Tractor ? 0.88f : 1.15f;
    pair(lenses, {0.75f, ry, rz}, {0.22f, 0.14f, 0.04f});
    pair(k.brake, {0.75f, ry, rz - 0.01f}, {0.23f, 0.15f, 0.04f});
    pair(lenses, {0.45f, ry, rz}, {0.16f, 0.12f, 0.04f});
    pair(k.rear, {0.45f, ry, rz - 0.01f}, {0.17f, 0.13f, 0.04f});
    pair(lenses, {1.05f, ry, rz}, {0.16f, 0.14f, 0.04f});
    pair(k.left, {1.05f, ry, rz - 0.01f}, {0.17f, 0.15f, 0.04f});
    // The left and right halves go to separate lamps.
    auto split = [](MeshKit& both, MeshKit& left, MeshKit& right) {
        const engine::MeshData d = both.take();
        for (int side = 0; side < 2; ++side) {
            MeshKit& to = side == 0 ? left : right;
            engine::MeshData part;
            // Walks the triangles, three indices at a time; a leftover of one or two indices is
            // skipped.
            for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
                // The first corner decides for the whole triangle. That works because each
                // indicator box lies entirely on one side of x = 0; a shape crossing the middle
                // would be torn apart.
                const bool isLeft = d.positions[d.indices[i]].x < 0;
                if (isLeft != (side == 0)) continue;
                for (int j = 0; j < 3; ++j) {
                    const auto v = d.indices[i + j];
                    part.positions.push_back(d.positions[v]);
                    part.normals.push_back(d.normals[v]);
                    part.uvs.push_back(d.uvs[v]);
                    part.colours.push_back(d.colours[v]);
                    // Each corner gets a vertex of its own, so the new index is simply the count
                    // so far: 0, 1, 2 and so on. The old indices would not fit the reduced vertex
                    // list.
                    part.indices.push_back(static_cast<std::uint32_t>(part.indices.size()));
                }
            }
            to = MeshKit::from(std::move(part));
        }
    };
    // Moved out first because k.left is both the source and one of the two targets of the split.
    MeshKit both = std::move(k.left);
    split(both, k.left, k.right);
    // Extra: roof markers, or beacons on the service trucks.
    const float roofFront = s.cab == CabKind::LongNose ? l.cabFront - 0.42f : l.cabFront - 0.3f;
    if (s.body == BodyKind::FireEngine || s.body == BodyKind::Tow || s.body == BodyKind::Refuse) {
        k.extra.span({-0.75f, l.roof, roofFront - 0.3f}, {-0.1f, l.roof + 0.16f, roofFront}, kWhite);
        k.extra.span({0.1f, l.roof, roofFront - 0.3f}, {0.75f, l.roof + 0.16f, roofFront}, kWhite);
        lenses.span({-0.1f, l.roof, roofFront - 0.28f}, {0.1f, l.roof + 0.14f, roofFront - 0.02f}, kDarkGrey);
    } else {
        // Five markers across the roof, at x = -0.6, -0.3, 0, 0.3 and 0.6.
        for (int i = -2; i <= 2; ++i)
            k.extra.box({static_cast<float>(i) * 0.3f, l.roof + 0.04f, roofFront}, {0.12f, 0.07f, 0.07f}, kWhite);
    }
    return k;
}

// Creates the root, then the physics, reference points, colliders, meshes, lamps, wheels, exhaust
// and triggers as its children or components. The mesh functions must all have run before the kits
// they write to are taken.
GameObject* buildTruck(World& w, const TruckTuning& t, const TruckStyle& s) {
    const Layout l = layoutOf(t, s);
    const std::string id(s.id);
    GameObject* root = w.createObject(id);
    root->setTag("Vehicle");
    root->setLayer(shared::layers::PlayerTruck);
    auto* rb = root->addComponent<Rigidbody>();
    rb->mass = t.mass;
    rb->interpolation = Interpolation::Interpolate;
    rb->angularDrag = 0.1f;
    // The controller gets the id, whereas the trailer's controller is given a copy of the tuning
    // itself.
    root->addComponent<VehicleController>()->tuningId = id;
    if (t.hasTrailer()) {
        auto* joint = root->addComponent<BallJoint>();
        joint->anchor = t.hitchAnchor;
        joint->limits = {90.0f, 25.0f, 12.0f};
    }

    // Camera and garage points.
    makeChild(*root, "CoM", t.centerOfMass);
    GameObject* seat = makeChild(*root, "DriverFrontPos", l.eye);
    (void)seat;
    addMirrors(*root, l.eye, l.windowBase, l.cabFront);
    makeChild(*root, "NoTrailer", {0.0f, 0.0f, -l.length});
    // Where a trailer's origin has to be for its kingpin to meet the hitch. With the anchor at y
    // 1.2, z -5.5, a kingpin height of 1.2 and a setback of 0.9 this is (0, 0, -4.6), and 0.9
    // further back is the anchor again.
    if (t.hasTrailer()) makeChild(*root, "TruckConnection", {0.0f, t.hitchAnchor.y - t.trailer.kingpinHeight, t.hitchAnchor.z + t.trailer.kingpinSetback});
    GameObject* pivot = makeChild(*root, "CameraMenuPivot", {0.0f, 1.8f, -l.length * 0.5f});
    GameObject* menuCam = makeChild(*pivot, "CameraMenuPoint", {7.0f, 2.2f, 9.0f});
    // lookAt takes a world position, so it comes after both objects have been parented and placed.
    menuCam->transform().lookAt(pivot->transform().position());

    // Colliders: the cab and the frame (or load body) behind it, clear of the wheels.
    GameObject* colliders = makeChild(*root, "Colliders");
    const float cabTop = std::max(s.cabRoof, s.sleeperRoof);
    // Spans y 0.8 up to the higher roof and z 0 back to cabBack. With cabBack = -4.2 and a roof of
    // 3.7 the box is 2.9 high, 4.2 deep and centred at y = 2.25.
    addSolidBox(*colliders, "Cab", {0.0f, (0.8f + cabTop) * 0.5f, l.cabBack * 0.5f}, {2.45f, cabTop - 0.8f, -l.cabBack});
    // Covers the rest of the length behind the cab. cabBack is negative, so length + cabBack is
    // the remaining depth: 7 - 4.2 = 2.8.
    if (s.body == BodyKind::Tractor)
        addSolidBox(*colliders, "Frame", {0.0f, 0.92f, (l.cabBack - l.length) * 0.5f}, {1.9f, 0.3f, l.length + l.cabBack});
    else
        addSolidBox(*colliders, "LoadBody", {0.0f, 2.0f, (l.bodyStart - l.length) * 0.5f}, {2.5f, 2.4f, l.length + l.bodyStart});

    // Visible body.
    MeshKit body, glass, cargo, lenses;
    // Cab, chassis and load body all add to the same body kit, which becomes a single mesh further
    // down.
    if (s.cab == CabKind::LongNose) longNoseCab(body, glass, t, s, l);
    else cabOverCab(body, glass, s, l, s.body == BodyKind::FireEngine);
    chassis(body, t, s, l);
    rigidBody(body, cargo, t, s, l);
    // Must run before the lens mesh is made, since it is what fills the lens kit.
    LampKits lamps = lampKits(lenses, t, s, l);
    GameObject* bodyObj = makeChild(*root, "Body");
    addMesh(*bodyObj, id + "-body", Finish::Paint, [&] { return body.take(); });
    GameObject* lensObj = makeChild(*root, "Lenses");
    addMesh(*lensObj, id + "-lenses", Finish::Glass, [&] { return lenses.take(); });
    if (!cargo.empty()) addMesh(*makeChild(*root, "Cargo"), id + "-cargo", Finish::Paint, [&] { return cargo.take(); });

    // Cab view: glass from outside, the interior from the seat.
    GameObject* cabin = makeChild(*root, "Cabin");
    GameObject* high = makeChild(*cabin, "CabHigh");
    MeshKit interior;
    cabInterior(interior, s, l);
    addMesh(*high, id + "-interior", Finish::Interior, [&] { return interior.take(); });
    // In line with the driver's eye in x and 0.55 in front of it, just below the window base.
    GameObject* column = makeChild(*high, "SteeringColumn", {-0.55f, l.windowBase - 0.1f, l.eye.z + 0.55f});
    column->transform().setLocalEulerAngles({-60.0f, 0.0f, 0.0f});
    GameObject* wheel = makeChild(*column, "SteeringWheel");
    // The name carries no truck id because the shape is the same for all trucks.
    addMesh(*wheel, "steering-wheel", Finish::Interior, [] { return steeringWheelKit().take(); });
    // Scale 0 hides the interior along with the column and wheel below it, so a new truck starts
    // in its outside view, with the glass of CabLow showing.
    high->transform().setLocalScale(vec3(0.0f));
    GameObject* low = makeChild(*cabin, "CabLow");
    addMesh(*low, id + "-glass", Finish::Glass, [&] { return glass.take(); });

    // Lamps, direct children of the root.
    GameObject* head = addLamp(*root, "[LIGHT_FRONT]", id + "-lamp-front", Finish::HeadLamp, false, lamps.front);
    // Pools of light on the road ahead, near and far; a red glow behind while braking.
    addLampLight(*head, {0.0f, 2.0f, 8.0f}, {1.0f, 0.93f, 0.78f}, 4.0f, 15.0f);
    addLampLight(*head, {0.0f, 3.5f, 20.0f}, {1.0f, 0.93f, 0.78f}, 3.5f, 20.0f);
    addLamp(*root, "[LIGHT_REAR]", id + "-lamp-rear", Finish::RearLamp, false, lamps.rear);
    GameObject* brakeLamp = addLamp(*root, "[LIGHT_BRAKE]", id + "-lamp-brake", Finish::BrakeLamp, false, lamps.brake);
    addLampLight(*brakeLamp, {0.0f, 1.0f, -l.length - 1.2f}, {1.0f, 0.1f, 0.06f}, 1.2f, 4.0f);
    addLamp(*root, "[LIGHT_BLINK_LEFT]", id + "-lamp-left", Finish::Indicator, false, lamps.left);
    addLamp(*root, "[LIGHT_BLINK_RIGHT]", id + "-lamp-right", Finish::Indicator, false, lamps.right);
    // The tow and refuse trucks have the same roof bar as the fire engine but get the marker
    // finish.
    const bool beacons = s.body == BodyKind::FireEngine;
    addLamp(*root, "[LIGHT_EXTRA]", id + "-lamp-extra", beacons ? Finish::Beacon : Finish::Marker, true, lamps.extra);
    root->addComponent<VehicleLightsController>();

    // Wheels.
    GameObject* wheels = makeChild(*root, "Wheels");
    auto* animator = root->addComponent<WheelAnimator>();
    const glm::vec4 rim = s.body == BodyKind::FireEngine || s.body == BodyKind::Tow ? kWhite : (s.stacks ? kChrome : kRim);
    const float half = t.track * 0.5f, r = t.wheelRadius;
    animator->addWheel(*addWheel(*wheels, "WheelFL", {-half, r, t.frontAxleZ}, r, false, rim), r, true);
    animator->addWheel(*addWheel(*wheels, "WheelFR", {half, r, t.frontAxleZ}, r, false, rim), r, true);
    const int n = std::max(t.rearAxles, 1);
    for (int i = 0; i < n; ++i) {
        // Places the rear axles around the wheelbase point, front one first. Two axles are at
        // +0.675 and -0.675 from it, matching the fenders in chassis; a single axle sits right on
        // it.
        const float z = t.frontAxleZ - t.wheelbase + (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * -1.35f;
        const std::string k = std::to_string(i);
        // Rear wheels are set 0.1 further in than the front ones and pass false where the front
        // pair passes true.
        animator->addWheel(*addWheel(*wheels, "WheelRL" + k, {-half + 0.1f, r, z}, r, true, rim), r, false);
        animator->addWheel(*addWheel(*wheels, "WheelRR" + k, {half - 0.1f, r, z}, r, true, rim), r, false);
    }

    // Exhaust emitters at the stack tops (or the pipe under the cab).
    GameObject* exhaust = makeChild(*root, "Exhaust");
    for (int side = -1; side <= 1; side += 2) {
        // The stack position repeats the 0.1 inset used for the pipes in chassis, so the smoke
        // leaves from the pipe's mouth.
        vec3 at = s.stacks ? vec3(side * (l.stackTop.x - 0.1f), l.stackTop.y, l.stackTop.z)
                           : vec3(side * 0.9f, 0.45f, l.cabBack - 0.3f);
        GameObject* e = makeChild(*exhaust, side < 0 ? "ExhaustLeft" : "ExhaustRight", at);
        // Stacks blow upwards and slightly back; the pipes under the cab blow back, outwards and a
        // little down.
        e->transform().setLocalRotation(math::lookRotation(s.stacks ? vec3(0, 1, -0.25f) : vec3(side * 0.6f, -0.2f, -1.0f)));
        auto* ps = e->addComponent<ParticleSystem>();
        // Gives the left emitter seed 6 and the right one 8, so the two plumes do not move
        // identically.
        ps->seed = static_cast<std::uint32_t>(side + 7);
        ps->settings.rate = 14.0f;
        ps->settings.startSize = 0.35f;
        ps->settings.endSizeScale = 4.0f;
        ps->settings.colour = {0.12f, 0.12f, 0.12f, 0.25f};
        ps->settings.lifetime = 1.4f;
        ps->settings.speed = 2.0f;
        ps->settings.coneDegrees = 12.0f;
        // At 14 particles a second living 1.4 seconds, about 20 exist at once, which leaves room
        // for the rate to double before the cap is reached.
        ps->settings.maxParticles = 40;
        ps->settings.startSize = ExaustScript::kSteadySize;
        // Puffs follow the sound manager's gearbox; these trucks carry no VehicleExhaustController.
        e->addComponent<ExaustScript>();
    }
    // The setting is read while the truck is being built, so a change shows on the next truck
    // built. Without a stored value it counts as off.
    if (Engine::current().prefs().getInt(NitroMothafocka::kSetting, 0) == 1) root->addComponent<NitroMothafocka>();
    addFakeShadow(*root, id + "-shadow", 1.5f, 0.3f, -l.length - 0.2f);

    // Volumes: parking sensors, road sensor, spawners (each on its own layer).
    addTriggerBox(*root, "ParkingSensorFront", shared::layers::Parking, {0.0f, 1.0f, -0.6f}, {1.2f, 1.0f, 1.0f});
    // A truck with a trailer gets no rear sensor of its own, as the trailer brings a
    // ParkingSensorBack at its own tail.
    if (!t.hasTrailer()) addTriggerBox(*root, "ParkingSensorBack", shared::layers::Parking, {0.0f, 1.0f, -l.length + 0.6f}, {1.2f, 1.0f, 1.0f});
    addTriggerBox(*root, "RoadSensor", shared::layers::RoadSensor, {0.0f, 0.5f, -l.length * 0.5f}, {2.0f, 1.6f, 3.0f});
    // The spawner volumes are centred on the truck and travel with it, so the area they cover
    // follows the player.
    addTriggerBox(*root, "CitySpawner", shared::layers::Spawner, {0.0f, 0.0f, -l.length * 0.5f}, {900.0f, 300.0f, 900.0f});
    addTriggerBox(*root, "MountainSpawner", shared::layers::Spawner, {0.0f, 0.0f, -l.length * 0.5f}, {3000.0f, 800.0f, 3000.0f});
    return root;
}

}  // namespace

void registerTruckTemplates() {
    for (const TruckStyle& s : truckStyles()) {
        // Capturing s by reference works because truckStyles() is a view of a constant table that
        // outlives the templates.
        Templates::add(std::string(kTruckPath) + std::string(s.id), [&s](World& w) -> GameObject* {
            const TruckTuning* t = findTruckTuning(s.id);
            // A style without tuning yields null instead of a half-built truck, and no object is
            // created.
            GameObject* root = t ? buildTruck(w, *t, s) : nullptr;
            // Comes last because the parking volumes it works with are made in buildTruck.
            if (root) gameplay::parking::attachParkingSensors(*root);
            return root;
        });
    }
}

}  // namespace content::vehicles
