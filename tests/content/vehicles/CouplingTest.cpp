/*
 * Instantiates tractors and trailers from their templates, hitches them, and checks that the
 * kingpin lies on the joint's anchor both at once and after physics has run. The anchor must be
 * set before hitching, because the trailer is placed by it. The second test covers pairs that must
 * be refused.
 */
#include <string>

#include "VehicleFixture.h"
#include "platform/core/Templates.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;
using namespace content;
using namespace content::vehicles;

namespace {

// The coupling table: trailer name, anchor y, anchor z.
struct Coupling {
    const char* trailer;
    float y, z;
};
// Trailers missing from this table keep the anchor that their tractor's template gave the joint.
const Coupling kTable[] = {
    {"TrailerKEEWOODW900", 1.3f, -5.8f},   {"TrailerPEPERBELT386", 1.3f, -6.5f},  {"TrailerVOLTOVN", 1.3f, -6.5f},
    {"TrailerLINEFREIGHTERXL", 1.15f, -6.5f}, {"TrailerKEEWOODT680", 1.0f, -6.0f}, {"TrailerLONGFASTARRACE", 1.0f, -7.5f},
    {"TrailerLONGFASTARCARGO", 1.3f, -7.5f},
};

}  // namespace

// Trucks without a trailer are skipped, so the joint can be used without a null check.
TEST_F(VehicleFixture, KingpinMeetsTheAnchorOfEveryTractor) {
    for (const TruckTuning& t : truckTunings()) {
        if (!t.hasTrailer()) continue;
        SCOPED_TRACE(std::string(t.id));
        GameObject* truck = Templates::instantiate(engine.world(), vehicles::kTruckPrefix + std::string(t.id));
        truck->transform().setPosition({3.0f, 0.0f, 40.0f});
        // Placed off the origin and turned, so that a mix-up of local and world coordinates shows
        // as a gap.
        truck->transform().setEulerAngles({0.0f, 35.0f, 0.0f});
        const std::string name = vehicles::trailerNameFor(t.id);
        auto* joint = truck->getComponent<BallJoint>();
        // The coupling table moves the anchor for the trailers it names.
        for (const Coupling& c : kTable)
            if (name == c.trailer) joint->setAnchor({joint->anchor.x, c.y, c.z});
        GameObject* trailer = Templates::instantiate(engine.world(), vehicles::kTrailerPrefix + name);
        ASSERT_TRUE(vehicles::hitchTrailer(*truck, *trailer));
        const vec3 anchor = truck->transform().transformPoint(joint->anchor);
        const vec3 kingpin = trailer->transform().find("Kingpin")->position();
        EXPECT_LT(glm::length(anchor - kingpin), 0.05f);
        // The bench's spawn point puts the trailer's root in the same place.
        const vec3 bench = truck->transform().find("TruckConnection")->position();
        EXPECT_LT(glm::length(bench - trailer->transform().position()), 0.05f);
        // Standing on the ground: the trailer's wheels touch it where the truck's do.
        EXPECT_NEAR(trailer->transform().position().y, truck->transform().position().y, 1e-4f);
        // Half a second of physics shows whether the joint holds; the checks before it only show
        // where the trailer was put.
        engine.stepSeconds(0.5);
        EXPECT_LT(joint->separation(), 0.05f);
        EXPECT_EQ(truck->getComponent<VehicleController>()->trailer(), trailer->getComponent<TrailerController>());
        // Both are destroyed and a frame is run before the next tractor appears on the same spot.
        truck->destroy();
        trailer->destroy();
        engine.stepFrames(1);
    }
}

// Each refusal lacks one thing: the first pair has a proper trailer but no joint on the truck, the
// second has a proper tractor but nothing to couple to.
TEST_F(VehicleFixture, HitchingNeedsAJointAndAKingpin) {
    GameObject* rigid = Templates::instantiate(engine.world(), vehicles::kTruckPrefix + std::string("firerescue"));
    GameObject* trailer = Templates::instantiate(engine.world(), vehicles::kTrailerPrefix + std::string("TrailerVOLTOVN"));
    EXPECT_FALSE(vehicles::hitchTrailer(*rigid, *trailer));
    GameObject* tractor = Templates::instantiate(engine.world(), vehicles::kTruckPrefix + std::string("voltovn"));
    EXPECT_FALSE(vehicles::hitchTrailer(*tractor, *rigid)) << "a truck has no kingpin";
}
