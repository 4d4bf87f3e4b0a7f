/*
 * Builds the trailer game objects from a look (cargo kind and colour) and the tuning of the truck
 * that pulls them. registerTrailerTemplates stores one factory per look; when a factory runs it
 * finds the tuning, has buildTrailer assemble the object and then attaches the parking sensors.
 * Inside buildTrailer, buildCargoBody fills the body and cargo mesh kits and returns the load's
 * top height, which sizes the collider. All positions share one frame: the origin lies on the
 * ground at the front edge of the deck, z is negative towards the rear and negative x is the left
 * side.
 */
#include "content/vehicles/TrailerTemplates.h"

#include "gameplay/parking/ParkingWiring.h"

#include <algorithm>
#include <string>

#include "shared/Layers.h"
#include "content/vehicles/TemplateParts.h"
#include "content/vehicles/VehicleContent.h"
#include "content/vehicles/WheelAnimator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "truck/TrailerLightsController.h"

using namespace engine;

namespace content::vehicles {

using namespace content::mesh;

namespace {

// Must agree with the trailer physics: wheel size, track and axle spacing.
constexpr float kWheelRadius = 0.45f;
// Wheel centres sit 0.1 inside half of this value: 2.05 / 2 - 0.1 puts them at x = -0.925 and
// 0.925.
constexpr float kTrack = 2.05f;
// Sets both the length of the sub-frame in runningGear and the wheel positions in buildTrailer, so
// the two stay aligned when it changes.
constexpr float kAxleSpacing = 1.31f;
constexpr float kHalfWidth = 1.25f;

// The name is a key as well as a label: it selects the tuning in trailerTuning, ends the template
// path and starts the mesh names. The registered factories keep references to these entries, so
// the table has to live as long as the templates do.
const std::vector<TrailerLook> kLooks = {
    {"TrailerFASTAR4440", CargoKind::Box, 0.93f, 0.93f, 0.91f},
    {"TrailerLINEFREIGHTERXL", CargoKind::Reefer, 0.2f, 0.35f, 0.62f},
    {"TrailerKEEWOODW900", CargoKind::Container, 0.78f, 0.28f, 0.12f},
    {"TrailerLONGFASTARCARGO", CargoKind::Container, 0.12f, 0.42f, 0.28f},
    {"TrailerKEEWOODT680", CargoKind::Logs, 0.45f, 0.3f, 0.18f},
    {"TrailerLINEFREIGHTERCC", CargoKind::BuildingMaterial, 0.35f, 0.36f, 0.38f},
    {"TrailerPEPERBELT386", CargoKind::Tanker, 0.8f, 0.82f, 0.85f},
    {"TrailerVOLTOVN", CargoKind::FarmTractor, 0.2f, 0.5f, 0.2f},
    {"TrailerLONGFASTARRACE", CargoKind::CarCarrier, 0.3f, 0.3f, 0.32f},
};

// Takes the point on the deck under the middle of the car. The wheels have radius 0.3 and their
// centres are 0.3 above at.y, so they rest on the deck; the body reaches 2.0 to the front and rear
// and 1.2 up, which sets the spacing on the car carrier.
void smallCar(MeshKit& k, vec3 at, glm::vec4 paint) {
    const float z = at.z, y = at.y;
    k.sideProfile({{z + 2.0f, y + 0.25f}, {z + 1.95f, y + 0.7f}, {z + 0.9f, y + 0.8f}, {z - 1.9f, y + 0.75f}, {z - 2.0f, y + 0.25f}},
                  at.x - 0.85f, at.x + 0.85f, paint);
    k.sideProfile({{z + 0.7f, y + 0.75f}, {z + 0.2f, y + 1.2f}, {z - 1.2f, y + 1.2f}, {z - 1.6f, y + 0.75f}}, at.x - 0.76f,
                  at.x + 0.76f, paint);
    // The glass starts 0.02 in front of the cabin's own windscreen edge, so it shows instead of
    // being buried in the painted shape.
    k.sideProfile({{z + 0.72f, y + 0.77f}, {z + 0.22f, y + 1.18f}, {z + 0.12f, y + 1.18f}, {z + 0.6f, y + 0.77f}}, at.x - 0.7f,
                  at.x + 0.7f, kGlass);
    for (float dz : {1.25f, -1.3f})
        for (float x : {-0.75f, 0.75f}) k.cylinder({at.x + x, y + 0.3f, z + dz}, 0, 0.3f, 0.2f, kTyre, 12);
}

struct Built {
    float top;  // highest point, for the collider
};

// Deck and running gear every trailer has; returns the deck height.
float runningGear(MeshKit& k, const TrailerTuning& t, float length, bool deck, glm::vec4 deckColour) {
    // Heights here are measured from the kingpin height: the coupler plate fills kp to kp + 0.12,
    // and the deck, where there is one, continues from there to kp + 0.32.
    const float kp = t.kingpinHeight;
    // Upper coupler plate at the kingpin, main rails, landing gear, rear bumper.
    k.span({-1.0f, kp, -2.2f}, {1.0f, kp + 0.12f, -0.05f}, kFrame);
    k.span({-0.5f, kp - 0.3f, -length + 0.2f}, {0.5f, kp + 0.05f, -2.0f}, kFrame);
    // The pin is 0.08 tall and centred 0.04 below kp, so it hangs from the underside of the
    // coupler plate.
    k.cylinder({0.0f, kp - 0.04f, -t.kingpinSetback}, 1, 0.06f, 0.08f, kChrome);
    for (float x : {-0.9f, 0.9f}) {
        k.span({x - 0.06f, 0.15f, -2.9f}, {x + 0.06f, kp, -2.75f}, kDarkGrey);
        k.span({x - 0.15f, 0.05f, -3.0f}, {x + 0.15f, 0.15f, -2.65f}, kDarkGrey);
    }
    k.span({-1.1f, 0.45f, -length + 0.05f}, {1.1f, 0.6f, -length + 0.2f}, kDarkGrey);
    for (float x : {-0.95f, 0.95f}) k.span({x - 0.05f, 0.5f, -length + 0.2f}, {x + 0.05f, kp, -length + 0.35f}, kDarkGrey);
    // Axle sub-frame and mudflaps.
    const float axleZ = -t.kingpinSetback - t.kingpinToAxles;
    // Half the length of the axle group, out to the edge of the outer tyres. Two axles give 0.5 *
    // 1.31 * 1 + 0.45 = 1.105, three give 1.76.
    const float groupHalf = 0.5f * kAxleSpacing * static_cast<float>(t.axles - 1) + kWheelRadius;
    k.span({-0.9f, kWheelRadius + 0.1f, axleZ - groupHalf}, {0.9f, kp, axleZ + groupHalf}, kFrame);
    // One flap per side, 0.08 behind the rearmost tyre so that the wheel can turn without cutting
    // through it.
    for (float x : {-1.3f, 0.7f}) k.span({x, 0.2f, axleZ - groupHalf - 0.12f}, {x + 0.6f, 0.95f, axleZ - groupHalf - 0.08f}, kBlack);
    if (deck) k.span({-kHalfWidth, kp + 0.12f, -length}, {kHalfWidth, kp + 0.32f, 0.0f}, deckColour);
    // The height is returned even when no deck was drawn; the callers that pass false for deck
    // ignore it and work out their own floor.
    return kp + 0.32f;
}

// Draws the running gear and the load for one cargo kind and returns the height the collider
// should reach. Fixed structure goes to body and the freight to cargo. Box, reefer and tanker
// trailers leave cargo empty, and buildTrailer then creates no Cargo object.
float buildCargoBody(MeshKit& body, MeshKit& cargo, const TrailerLook& look, const TrailerTuning& t, float length) {
    const glm::vec4 c{look.r, look.g, look.b, 1.0f};
    const float kp = t.kingpinHeight;
    switch (look.kind) {
        case CargoKind::Box:
        case CargoKind::Reefer: {
            runningGear(body, t, length, false, c);
            // The floor follows the kingpin height but the roof is fixed at 4.0, so a higher
            // kingpin gives a lower box rather than a taller trailer.
            const float floor = kp + 0.12f, top = 4.0f;
            body.span({-kHalfWidth, floor, -length}, {kHalfWidth, top, 0.0f}, c);
            // Posts along the sides, a roof rail, the rear doors.
            for (float z = -0.6f; z > -length + 0.3f; z -= 1.2f)
                for (float x : {-kHalfWidth - 0.01f, kHalfWidth - 0.01f}) body.span({x, floor, z - 0.05f}, {x + 0.02f, top, z + 0.05f}, kGrey);
            // Each strip runs from 0.01 inside the wall to 0.01 outside it. Lying flush with the
            // wall would put two faces in the same plane and make them flicker.
            for (float x : {-kHalfWidth - 0.01f, kHalfWidth - 0.01f}) body.span({x, top - 0.12f, -length}, {x + 0.02f, top, 0.0f}, kGrey);
            body.span({-kHalfWidth, floor - 0.1f, -length}, {kHalfWidth, floor + 0.05f, 0.0f}, kDarkGrey);
            body.span({-0.01f, floor + 0.1f, -length - 0.02f}, {0.01f, top - 0.1f, -length}, kDarkGrey);
            for (float x : {-0.6f, -0.4f, 0.4f, 0.6f}) body.span({x - 0.02f, floor + 0.15f, -length - 0.04f}, {x + 0.02f, top - 0.15f, -length}, kChrome);
            if (look.kind == CargoKind::Reefer) {
                // The cooling unit stands in front of the front wall, at z 0 to 0.45. The collider
                // ends at z = 0, so this part is visual.
                body.span({-1.0f, 2.2f, 0.0f}, {1.0f, 3.8f, 0.45f}, kWhite);
                body.span({-0.8f, 2.5f, 0.45f}, {0.8f, 3.5f, 0.47f}, kDarkGrey);
            } else {
                // A red band along the sides.
                for (float x : {-kHalfWidth - 0.015f, kHalfWidth - 0.005f}) body.span({x, 2.4f, -length + 0.3f}, {x + 0.02f, 2.9f, -0.3f}, rgb(190, 30, 30));
            }
            return top;
        }
        case CargoKind::Tanker: {
            runningGear(body, t, length, false, c);
            // The barrel's lowest point is kp + 0.2, above the frame rails, which end at kp +
            // 0.05. With kp = 1.2 the axis is at 2.45 and the top at 3.5.
            const float radius = 1.05f, y = kp + 0.2f + radius;
            body.cylinder({0.0f, y, -length * 0.5f}, 2, radius, length - 0.6f, c, 28);
            // These discs are centred on the barrel's two ends, so half of their 0.2 thickness
            // sticks out as a slightly smaller cap.
            for (float z : {-0.3f, -length + 0.3f}) body.cylinder({0.0f, y, z}, 2, radius * 0.95f, 0.2f, kGrey, 28);
            for (float z = -1.5f; z > -length + 1.0f; z -= 2.8f) body.cylinder({0.0f, y + radius, z}, 1, 0.3f, 0.15f, kGrey, 12);
            body.span({-0.3f, y + radius + 0.02f, -length + 0.8f}, {0.3f, y + radius + 0.06f, -0.8f}, kDarkGrey);
            for (float z = -1.0f; z > -length + 0.5f; z -= 3.0f) body.span({-1.1f, kp, z - 0.1f}, {1.1f, y - 0.3f, z + 0.1f}, kDarkGrey);
            for (float x : {-1.12f, 1.1f}) body.span({x, y - 0.55f, -length + 1.0f}, {x + 0.02f, y - 0.35f, -1.0f}, rgb(200, 160, 20));
            // The extra 0.3 takes in the hatches and the walkway on top of the barrel.
            return y + radius + 0.3f;
        }
        case CargoKind::Container: {
            runningGear(body, t, length, false, c);
            body.span({-1.15f, kp + 0.12f, -length}, {1.15f, kp + 0.3f, -0.3f}, kFrame);
            const float bottom = kp + 0.3f, top = bottom + 2.6f;
            // The container is 12.19 long unless the trailer is too short for it. At length 11 it
            // becomes 10.6 and ends at z = -10.9, still 0.1 inside the rear edge.
            const float cl = std::min(12.19f, length - 0.4f);
            const float z0 = -0.3f, z1 = z0 - cl;
            cargo.span({-1.22f, bottom, z1}, {1.22f, top, z0}, c);
            // Corrugations and corner posts.
            for (float z = z0 - 0.15f; z > z1 + 0.1f; z -= 0.3f)
                for (float x : {-1.235f, 1.215f}) cargo.span({x, bottom + 0.1f, z - 0.05f}, {x + 0.02f, top - 0.1f, z + 0.05f}, c * 0.85f);
            for (float x : {-1.2f, 1.2f})
                for (float z : {z0, z1}) cargo.span({x - 0.06f, bottom, z - 0.06f}, {x + 0.06f, top, z + 0.06f}, c * 0.7f);
            for (float x : {-0.5f, -0.3f, 0.3f, 0.5f}) cargo.span({x - 0.02f, bottom + 0.1f, z1 - 0.04f}, {x + 0.02f, top - 0.1f, z1}, kGrey);
            return top;
        }
        case CargoKind::CarCarrier: {
            runningGear(body, t, length, false, c);
            // Deck heights are absolute and leave room for smallCar, which is 1.2 tall. A lower
            // car ends at 2.25, below the upper deck's underside at 2.47; an upper car ends at
            // 3.75, below the returned 3.95.
            const float lower = 1.05f, upper = 2.55f;
            body.span({-1.25f, lower - 0.08f, -length}, {1.25f, lower, -1.8f}, c);
            body.span({-1.25f, upper - 0.08f, -length}, {1.25f, upper, -0.2f}, c);
            for (float z = -0.4f; z > -length; z -= 2.3f)
                for (float x : {-1.22f, 1.18f}) body.span({x, lower, z - 0.08f}, {x + 0.06f, 3.9f, z + 0.08f}, kGrey);
            for (float x : {-1.22f, 1.18f}) body.span({x, 3.82f, -length}, {x + 0.06f, 3.9f, -0.2f}, kGrey);
            const glm::vec4 paints[] = {rgb(200, 30, 30), rgb(230, 230, 230), rgb(30, 60, 150), rgb(20, 20, 22), rgb(200, 170, 30)};
            // Counts on through both decks so the colours keep rotating. At length 14 the lower
            // deck holds cars at -4.4 and -8.9 with the first two paints, and the upper deck holds
            // three with the rest.
            int n = 0;
            for (float z = -4.4f; z > -length + 2.0f; z -= 4.5f) smallCar(cargo, {0.0f, lower, z}, paints[n++ % 5]);
            for (float z = -2.3f; z > -length + 2.0f; z -= 4.5f) smallCar(cargo, {0.0f, upper, z}, paints[n++ % 5]);
            return 3.95f;
        }
        case CargoKind::Logs:
        case CargoKind::FarmTractor:
        case CargoKind::BuildingMaterial: {
            const float deck = runningGear(body, t, length, true, look.kind == CargoKind::Logs ? kDarkGrey : rgb(90, 70, 50));
            body.span({-kHalfWidth, deck, -0.25f}, {kHalfWidth, deck + 1.3f, -0.1f}, kDarkGrey);
            if (look.kind == CargoKind::Logs) {
                // Bunks with stakes and a stack of logs between them.
                for (float z = -1.2f; z > -length + 0.5f; z -= 3.0f)
                    for (float x : {-1.2f, 1.12f}) body.span({x, deck, z - 0.08f}, {x + 0.08f, deck + 2.2f, z + 0.08f}, kDarkGrey);
                const glm::vec4 bark = c, end = rgb(200, 160, 110);
                const float lr = 0.26f;
                for (int row = 0; row < 4; ++row)
                    for (int i = 0; i < 4 - (row + 1) / 2; ++i) {
                        // Centres each row on x = 0. The rows hold 4, 3, 3 and 2 logs; in the
                        // bottom row the outer centres are at about 0.8, so with radius 0.26 the
                        // stack ends at 1.06, inside the stakes at 1.12.
                        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(3 - (row + 1) / 2)) * lr * 2.05f;
                        const float y = deck + lr + static_cast<float>(row) * lr * 1.75f;
                        cargo.cylinder({x, y, -length * 0.5f}, 2, lr, length - 0.8f, bark, 10);
                        // The discs lie on the log ends and stick out 0.02, which covers the bark
                        // colour with cut wood.
                        for (float z : {-0.4f, -length + 0.4f}) cargo.cylinder({x, y, z}, 2, lr * 0.92f, 0.04f, end, 10);
                    }
                // Just above the stakes, which end at deck + 2.2 and stand higher than the logs.
                return deck + 2.3f;
            }
            if (look.kind == CargoKind::FarmTractor) {
                const float z = -length * 0.5f;
                const glm::vec4 green = rgb(40, 130, 50), yellow = rgb(230, 190, 30);
                cargo.span({-0.5f, deck + 0.6f, z - 1.2f}, {0.5f, deck + 1.3f, z + 1.5f}, green);
                cargo.span({-0.45f, deck + 1.3f, z + 0.2f}, {0.45f, deck + 1.45f, z + 1.5f}, green);
                cargo.span({-0.7f, deck + 1.3f, z - 1.3f}, {0.7f, deck + 3.0f, z - 0.1f}, kGlass);
                cargo.span({-0.75f, deck + 3.0f, z - 1.35f}, {0.75f, deck + 3.1f, z - 0.05f}, green);
                for (float x : {-0.72f, 0.68f}) cargo.span({x, deck + 1.3f, z - 1.3f}, {x + 0.04f, deck + 3.0f, z - 1.26f}, kBlack);
                for (float x : {-0.95f, 0.95f}) {
                    // Wheel centres are one radius above the deck, so the tyres stand on it. The
                    // yellow hubs are 0.02 wider than the tyres and show on both faces.
                    cargo.cylinder({x, deck + 0.85f, z - 0.8f}, 0, 0.85f, 0.5f, kTyre, 20);
                    cargo.cylinder({x, deck + 0.85f, z - 0.8f}, 0, 0.5f, 0.52f, yellow, 16);
                    cargo.cylinder({x * 0.8f, deck + 0.48f, z + 1.2f}, 0, 0.48f, 0.35f, kTyre, 16);
                    cargo.cylinder({x * 0.8f, deck + 0.48f, z + 1.2f}, 0, 0.28f, 0.37f, yellow, 12);
                }
                cargo.cylinder({0.3f, deck + 1.9f, z + 1.1f}, 1, 0.06f, 0.9f, kBlack, 8);
                for (float dz : {-3.2f, 3.2f}) body.span({-0.3f, deck, z + dz - 0.1f}, {0.3f, deck + 0.25f, z + dz + 0.1f}, rgb(230, 190, 30));
                return deck + 3.2f;
            }
            // Pallets of bricks, a bundle of pipes, bags of cement.
            const glm::vec4 brick = rgb(168, 74, 52), pallet = rgb(160, 125, 80), bag = rgb(200, 196, 180);
            // Front edge of the next item, moved back as the load is placed. Four brick rows take
            // it from -0.6 to -5.8, and the pipes then cover -6.0 to -11.2. These sizes ignore the
            // trailer length, so the load needs a deck of at least 11.2.
            float zc = -0.6f;
            for (int i = 0; i < 4; ++i, zc -= 1.3f) {
                for (float x : {-0.6f, 0.6f}) {
                    cargo.span({x - 0.55f, deck, zc - 1.15f}, {x + 0.55f, deck + 0.15f, zc}, pallet);
                    cargo.span({x - 0.5f, deck + 0.15f, zc - 1.1f}, {x + 0.5f, deck + 1.0f, zc - 0.05f}, brick);
                }
            }
            for (int i = 0; i < 9; ++i) {
                // Five pipes lie in the lower row and four in the upper, shifted by half the 0.38
                // pitch so they rest in the gaps.
                const float x = -0.8f + static_cast<float>(i % 5) * 0.38f + (i >= 5 ? 0.19f : 0.0f);
                const float y = deck + 0.2f + (i >= 5 ? 0.34f : 0.0f);
                cargo.cylinder({x, y, zc - 2.8f}, 2, 0.18f, 5.2f, rgb(140, 150, 160), 10);
            }
            zc -= 5.6f;
            // The bags fill whatever length is left. From zc = -11.4, a trailer of 14 gets two
            // pallets and one of 12 gets none.
            for (; zc > -length + 1.2f; zc -= 1.3f) {
                cargo.span({-1.15f, deck, zc - 1.15f}, {1.15f, deck + 0.15f, zc}, pallet);
                // Layers are 0.18 thick at a pitch of 0.2, and the 0.02 gap makes the single
                // layers visible.
                for (int layer = 0; layer < 4; ++layer) cargo.span({-1.05f, deck + 0.15f + layer * 0.2f, zc - 1.05f}, {1.05f, deck + 0.33f + layer * 0.2f, zc - 0.1f}, bag);
            }
            // Straps over the load.
            for (float z = -1.0f; z > -length + 1.0f; z -= 2.0f) cargo.span({-1.27f, deck, z - 0.03f}, {1.27f, deck + 1.05f, z + 0.03f}, rgb(230, 160, 20));
            return deck + 1.3f;
        }
    }
    return 4.0f;
}

// Order matters here: buildCargoBody has to run before the collider is sized and before the kits
// are handed to addMesh, because take() moves the geometry out of them.
GameObject* buildTrailer(World& w, const TrailerLook& look, const TrailerTuning& t) {
    const std::string name = look.name;
    const float length = t.length;
    GameObject* root = w.createObject(name);
    root->setTag("Vehicle");
    root->setLayer(shared::layers::PlayerTruck);
    auto* rb = root->addComponent<Rigidbody>();
    rb->mass = t.mass;
    rb->interpolation = Interpolation::Interpolate;
    rb->angularDrag = 0.1f;
    root->addComponent<TrailerController>()->tuning = t;

    // The truck's TruckConnection point is offset by this same height and setback, so a trailer
    // placed there has its kingpin exactly on the hitch anchor.
    makeChild(*root, "Kingpin", {0.0f, t.kingpinHeight, -t.kingpinSetback});
    MeshKit body, cargo, lenses, brake, reverse, left, right;
    const float top = buildCargoBody(body, cargo, look, t, length);

    GameObject* colliders = makeChild(*root, "Colliders");
    // The collider starts at the kingpin height, which leaves the legs, axles and wheels below it
    // out. With kp = 1.2 and top = 4.0 the box is 2.8 high and centred at 2.6.
    const float bottom = t.kingpinHeight;
    addSolidBox(*colliders, "Body", {0.0f, (bottom + top) * 0.5f, -length * 0.5f}, {2.5f, top - bottom, length});

    addMesh(*makeChild(*root, "Body"), name + "-body", Finish::Paint, [&] { return body.take(); });
    if (!cargo.empty()) addMesh(*makeChild(*root, "Cargo"), name + "-cargo", Finish::Paint, [&] { return cargo.take(); });

    // Rear lamps on the bumper posts; side markers along the deck.
    const float z = -length - 0.01f, y = 0.85f;
    // Each lamp box is 0.01 larger than its lens and sits 0.01 further out, so a lit lamp covers
    // the lens behind it.
    for (float s : {-1.0f, 1.0f}) {
        lenses.box({s * 0.75f, y, z}, {0.24f, 0.16f, 0.04f}, kLensRed);
        brake.box({s * 0.75f, y, z - 0.01f}, {0.25f, 0.17f, 0.04f}, kWhite);
        lenses.box({s * 0.45f, y, z}, {0.16f, 0.12f, 0.04f}, kLensClear);
        reverse.box({s * 0.45f, y, z - 0.01f}, {0.17f, 0.13f, 0.04f}, kWhite);
        lenses.box({s * 1.02f, y, z}, {0.16f, 0.16f, 0.04f}, kLensAmber);
        (s < 0 ? left : right).box({s * 1.02f, y, z - 0.01f}, {0.17f, 0.17f, 0.04f}, kWhite);
        // A marker every 3.0 along the side, stopping 1.0 before the rear: length 13 gives four
        // per side. They join the left or right indicator mesh and so light up with the rear
        // indicators.
        for (float mz = -1.5f; mz > -length + 1.0f; mz -= 3.0f) {
            lenses.box({s * 1.26f, t.kingpinHeight + 0.05f, mz}, {0.03f, 0.08f, 0.12f}, kLensAmber);
            (s < 0 ? left : right).box({s * 1.27f, t.kingpinHeight + 0.05f, mz}, {0.03f, 0.09f, 0.13f}, kWhite);
        }
    }
    addMesh(*makeChild(*root, "Lenses"), name + "-lenses", Finish::Glass, [&] { return lenses.take(); });
    addLamp(*root, "[LIGHT_REAR]", name + "-lamp-rear", Finish::RearLamp, false, reverse);
    GameObject* brakeLamp = addLamp(*root, "[LIGHT_BRAKE]", name + "-lamp-brake", Finish::BrakeLamp, false, brake);
    addLampLight(*brakeLamp, {0.0f, 1.0f, -length - 1.2f}, {1.0f, 0.1f, 0.06f}, 1.2f, 4.0f);
    addLamp(*root, "[LIGHT_BLINK_LEFT]", name + "-lamp-left", Finish::Indicator, false, left);
    addLamp(*root, "[LIGHT_BLINK_RIGHT]", name + "-lamp-right", Finish::Indicator, false, right);

    GameObject* wheels = makeChild(*root, "Wheels");
    auto* animator = root->addComponent<WheelAnimator>();
    const float axleZ = -t.kingpinSetback - t.kingpinToAxles;
    for (int i = 0; i < std::max(t.axles, 1); ++i) {
        // Spreads the axles evenly around the middle of the group: three axles sit at -1.31, 0 and
        // 1.31 from axleZ.
        const float az = axleZ + (static_cast<float>(i) - 0.5f * static_cast<float>(t.axles - 1)) * kAxleSpacing;
        const std::string k = std::to_string(i);
        animator->addWheel(*addWheel(*wheels, "WheelL" + k, {-kTrack * 0.5f + 0.1f, kWheelRadius, az}, kWheelRadius, true, kRim),
                           kWheelRadius, false);
        animator->addWheel(*addWheel(*wheels, "WheelR" + k, {kTrack * 0.5f - 0.1f, kWheelRadius, az}, kWheelRadius, true, kRim),
                           kWheelRadius, false);
    }
    addFakeShadow(*root, name + "-shadow", 1.5f, 0.2f, -length - 0.2f);
    root->addComponent<TrailerLightsController>();
    addTriggerBox(*root, "ParkingSensorBack", shared::layers::Parking, {0.0f, 1.0f, -length + 0.6f}, {1.2f, 1.0f, 1.0f});
    return root;
}

}  // namespace

const std::vector<TrailerLook>& trailerLooks() { return kLooks; }

// Scans the trucks in order and returns the first match, so if two trucks pull a trailer of the
// same name the earlier one decides its dimensions. The result points into the truck's own entry;
// the caller does not own it.
const TrailerTuning* trailerTuning(const std::string& name) {
    for (const TruckTuning& t : truckTunings())
        if (t.hasTrailer() && t.trailer.name == name) return &t.trailer;
    return nullptr;
}

void registerTrailerTemplates() {
    for (const TrailerLook& look : kLooks) {
        Templates::add(std::string(kTrailerPrefix) + look.name, [&look](World& w) -> GameObject* {
            // Looked up when the template is built, not when it is registered. Without a matching
            // truck the factory returns null before any object has been created.
            const TrailerTuning* t = trailerTuning(look.name);
            if (!t) return nullptr;
            GameObject* root = buildTrailer(w, look, *t);
            // Has to follow buildTrailer, which creates the ParkingSensorBack volume.
            if (root) gameplay::parking::attachParkingSensors(*root);
            return root;
        });
    }
}

}  // namespace content::vehicles
