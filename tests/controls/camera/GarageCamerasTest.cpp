/*
 * Runs the camera components frame by frame in a small test world and compares the poses, zoom and
 * flags they leave with expected numbers. The orbit tests share a camera that carries both the
 * zoom and the orbit component: a touch script goes into `feeder.feed`, `frames()` plays it, and
 * the zoom's `scale` then shows up in the orbit's `distance`. The other tests build their own
 * objects and run a first frame before measuring, so that the components have taken up their
 * starting state.
 */
#include <gtest/gtest.h>

#include "controls/camera/CameraCullingMask.h"
#include "controls/camera/CameraFixture.h"
#include "controls/camera/CameraFollow.h"
#include "controls/camera/CameraMenuController.h"
#include "controls/camera/PinchZoom2.h"
#include "controls/camera/RotateObject.h"
#include "controls/camera/VXMouseOrbit.h"

using namespace engine;

namespace {

struct OrbitFixture : CameraFixture {
    GameObject* pivot = world().createObject("Pivot");
    GameObject* camObject = world().createObject("Orbit Camera");
    VXMouseOrbit* orbit = nullptr;
    PinchZoom2* pinch = nullptr;

    OrbitFixture() {
        pinch = camObject->addComponent<PinchZoom2>();
        orbit = camObject->addComponent<VXMouseOrbit>();
        orbit->target = pivot;
        frames(3);  // past the first frames' reset to the centre
    }

    // Two fingers, `gap` pixels apart about the screen centre, changing by `change` a frame.
    void pinchFingers(float gap, float change, int count) {
        // The lambdas hold `g` by reference, so they read the current gap, and `feeder.feed` must
        // be cleared before this function returns and `g` goes away.
        float g = gap;
        feeder.feed = [&g](Input& in) {
            in.touchBegan(1, {640 - g / 2, 360});
            in.touchBegan(2, {640 + g / 2, 360});
        };
        frames(1);
        for (int i = 0; i < count; ++i) {
            g += change;
            feeder.feed = [&g](Input& in) {
                in.touchMoved(1, {640 - g / 2, 360});
                in.touchMoved(2, {640 + g / 2, 360});
            };
            frames(1);
        }
        feeder.feed = [&g](Input& in) {
            in.touchEnded(1, {640 - g / 2, 360});
            in.touchEnded(2, {640 + g / 2, 360});
        };
        frames(1);
        feeder.feed = nullptr;
    }
};

}  // namespace

TEST_F(OrbitFixture, PinchZoomStaysWithinItsLimits) {
    // These limits bound `scale`, not the orbit's distance, which is 15 more: 22.5 gives 37.5 and
    // -4.5 gives 10.5.
    EXPECT_FLOAT_EQ(pinch->maxDistance, 22.5f);
    EXPECT_FLOAT_EQ(pinch->minDistance, -4.5f);
    struct Case {
        const char* what;
        float change;
        int count;
        float scale, distance;
    };
    // Zoom starts at 0.5 and falls by 0.05 for each pixel of spread. Spreading by 3 * 10 = 30 px
    // takes off 1.5 and leaves -1, so the distance is 14. The other cases move 800 px, worth 40
    // units, far past either limit.
    const Case cases[] = {
        {"spread a little", 10.0f, 3, 0.5f - 1.5f, 15.0f - 1.0f},
        {"spread far: zoom in to the limit", 40.0f, 20, -4.5f, 10.5f},
        {"pinch far: zoom out to the limit", -20.0f, 40, 22.5f, 37.5f},
    };
    for (const Case& c : cases) {
        // Pinching starts from 900 px so that 40 frames of -20 still leave the fingers 100 px
        // apart instead of crossing.
        pinchFingers(c.change > 0 ? 100.0f : 900.0f, c.change, c.count);
        EXPECT_NEAR(pinch->scale, c.scale, 1e-4f) << c.what;
        EXPECT_NEAR(orbit->distance, c.distance, 1e-4f) << c.what;
        pinch->scale = 0.5f;
        frames(1);
    }
}

TEST_F(OrbitFixture, APinchFrameNeitherTurnsNorAdvancesTheCentringCounter) {
    const float angleX = orbit->CameraAngleX;
    const int counter = orbit->ctdClick;
    float g = 200.0f;
    feeder.feed = [&g](Input& in) {
        in.touchBegan(1, {500, 300});
        in.touchBegan(2, {500 + g, 300});
    };
    frames(1);
    // Both fingers sweep right while spreading: a one-finger drag would turn the view.
    for (int i = 1; i <= 10; ++i) {
        g += 10.0f;
        feeder.feed = [&g, i](Input& in) {
            in.touchMoved(1, {500.0f + 30.0f * float(i), 300});
            in.touchMoved(2, {500.0f + 30.0f * float(i) + g, 300});
        };
        frames(1);
        // Shows that the frame counted as a pinch; otherwise the unchanged angle and counter below
        // could just mean that the touches never arrived.
        EXPECT_TRUE(pinch->changed);
    }
    EXPECT_FLOAT_EQ(orbit->CameraAngleX, angleX);
    EXPECT_EQ(orbit->ctdClick, counter);
}

TEST_F(OrbitFixture, AFingerHeldStillKeepsTurningAtItsDistanceFromTheStart) {
    feeder.feed = [](Input& in) { in.touchBegan(0, {400, 300}); };
    frames(1);
    feeder.feed = [](Input& in) { in.touchMoved(0, {500, 300}); };
    frames(1);
    // No touchEnded was sent, so the finger stays down; it merely stops moving.
    feeder.feed = nullptr;
    const float before = orbit->CameraAngleX;
    frames(30);  // the finger rests 100 px right of where it landed
    // 30 frames are half a second, hence the 0.5. The turn follows the 100 px offset from the
    // landing point, since the finger's movement per frame is zero here.
    EXPECT_NEAR(orbit->CameraAngleX - before, 100.0f * orbit->speedOfRotationX * 0.5f, 1e-2f);
    EXPECT_FALSE(orbit->canCenterView);
}

TEST_F(OrbitFixture, RecentresAfterThreeHundredQuietFrames) {
    struct Case {
        const char* what;
        float x, y;
        int framesToStop;  // after centring begins
    };
    // Centring ends once the angles are at most 1. From 60 that takes 80 frames: 60 * 0.95^79 is
    // about 1.04, 60 * 0.95^80 about 0.99, and the 8 gets there sooner. -20 is below 1 already.
    const Case cases[] = {
        {"positive angles shrink by 5 % a frame", 60.0f, 8.0f, 80},
        {"negative angles end it at once", -20.0f, -20.0f, 1},
    };
    for (const Case& c : cases) {
        // A touch, then quiet.
        feeder.feed = [](Input& in) { in.touchBegan(0, {400, 300}); };
        frames(1);
        feeder.feed = [](Input& in) { in.touchEnded(0, {400, 300}); };
        frames(1);
        feeder.feed = nullptr;
        orbit->CameraAngleX = c.x;
        orbit->CameraAngleY = c.y;
        frames(VXMouseOrbit::kFramesBeforeCentring);
        EXPECT_FALSE(orbit->canCenterView) << c.what;
        EXPECT_FLOAT_EQ(orbit->CameraAngleX, c.x) << c.what;
        int ran = 0;
        // `canCenterView` is still false here, so a plain while loop would stop before its first
        // frame. The cap of 500 keeps a camera that never finishes centring from hanging the test.
        do {
            frames(1);
            ++ran;
        } while (orbit->canCenterView && ran < 500);
        EXPECT_EQ(ran, c.framesToStop) << c.what;
        EXPECT_LE(orbit->CameraAngleX, 1.0f) << c.what;
    }
}

TEST_F(OrbitFixture, NeverSinksBelowItsFloor) {
    struct Case {
        float sumFirstDistance;
        float floor;
    };
    const Case cases[] = {{0.0f, 1.0f}, {20.0f, 2.0f}};
    for (const Case& c : cases) {
        orbit->sumFirstDistance = c.sumFirstDistance;
        // The lower limit is opened to -60 as well, so that it does not hold the angle higher up
        // and the floor alone has to lift the camera.
        orbit->minYAngle = -60.0f;
        orbit->CameraAngleY = -60.0f;  // looking up from below the pivot
        frames(1);
        EXPECT_FLOAT_EQ(camObject->transform().position().y, c.floor) << "distance " << orbit->distance;
        const vec3 toPivot = glm::normalize(pivot->transform().position() - camObject->transform().position());
        // The camera must aim from its raised place, not from where the angles would have put it;
        // 0.9999 allows just under one degree of error.
        EXPECT_GT(glm::dot(camObject->transform().forward(), toPivot), 0.9999f);
    }
}

TEST_F(CameraFixture, ShowroomCameraTurnsAndResets) {
    GameObject* rig = world().createObject("SelectionCamera");
    rig->transform().setPosition({0.0f, 5.0f, 0.0f});
    auto* r = rig->addComponent<RotateObject>();
    r->rotationAxes = {0.0f, 10.0f, 0.0f};
    frames(1);
    EXPECT_NEAR(r->startPosition.y, 4.0f, 1e-5f) << "one metre down";
    const vec3 e = math::toEuler(r->startRotation);
    // The angles come back in 0 to 360, so a pitch of -10 reads as 350.
    EXPECT_NEAR(e.x, 350.0f, 1e-2f);
    EXPECT_NEAR(e.y, 180.0f, 1e-2f);
    const float yaw0 = rig->transform().eulerAngles().y;
    frames(60);
    EXPECT_NEAR(math::deltaAngle(yaw0, rig->transform().eulerAngles().y), 20.0f, 0.1f) << "10 deg/s times speed 2";
    r->ResetCamera();
    EXPECT_LT(math::angleBetween(rig->transform().rotation(), r->startRotation), 1e-3f);
}

TEST_F(CameraFixture, GarageAttachmentParksTheMainCameraOnTheTrucksPivot) {
    StandInTruck truck(world(), vec3(3.0f, 0.0f, 7.0f));
    world().createObject("CameraMenu")->addComponent<CameraMenuController>();
    VehicleCameraController* cam = makeVehicleCamera();
    cam->target = truck.com;
    frames(1);
    CameraMenuController::Attach();
    Transform& t = cam->transform();
    EXPECT_EQ(t.parent(), &truck.menuPivotChild->transform());
    EXPECT_EQ(t.localPosition(), vec3(0.0f));
    EXPECT_LT(math::angleBetween(t.rotation(), truck.menuPivotChild->transform().rotation()), 1e-3f);
    EXPECT_FLOAT_EQ(cam->getComponent<SceneCamera>()->fieldOfView, 40.0f);
    EXPECT_FALSE(cam->enabled());
    frames(5);
    EXPECT_EQ(t.parent(), &truck.menuPivotChild->transform()) << "the vehicle camera keeps its hands off";

    const vec3 parked = t.position();
    CameraMenuController::Deattach();
    EXPECT_EQ(t.parent(), nullptr);
    // The local position was zero, so letting go without keeping the world position would drop the
    // camera at the origin instead of at the truck.
    EXPECT_LT(glm::distance(t.position(), parked), 1e-4f);
    CameraMenuController::Deattach();  // a second time does nothing
}

TEST_F(CameraFixture, FollowCameraKeepsItsStartingOffset) {
    GameObject* target = world().createObject("Target");
    GameObject* follower = world().createObject("Follower");
    follower->transform().setPosition({0.0f, 4.0f, -6.0f});
    follower->addComponent<CameraFollow>()->target = target;
    // The offset is taken in this frame, with the target at the origin: (0, 4, -6). Added to (30,
    // 1, 12) it gives (30, 5, 6).
    frames(1);
    target->transform().setPosition({30.0f, 1.0f, 12.0f});
    frames(1);
    EXPECT_LT(glm::distance(follower->transform().position(), vec3(30.0f, 5.0f, 6.0f)), 1e-4f);
    const vec3 toTarget = glm::normalize(target->transform().position() - follower->transform().position());
    EXPECT_GT(glm::dot(follower->transform().forward(), toTarget), 0.9999f);
}

TEST_F(CameraFixture, CullingMaskSetsSceneryDistancesEveryFrame) {
    GameObject* camObject = world().createObject("Main Camera");
    auto* sc = camObject->addComponent<SceneCamera>();
    sc->farClipPlane = 2000.0f;
    auto* mask = camObject->addComponent<CameraCullingMask>();
    mask->trees = 700.0f;
    mask->vegetation = 120.0f;
    mask->signs = 200.0f;
    mask->trafficOpacity = 90.0f;
    mask->trafficMeshs = 250.0f;
    frames(1);
    const float expected[] = {250.0f, 90.0f, 200.0f, 120.0f, 700.0f};  // layers 27 .. 31
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const float want = layer >= 27 ? expected[layer - 27] : 0.0f;
        EXPECT_FLOAT_EQ(sc->layerCullDistances[layer], want) << "layer " << layer;
    }
    // Traffic meshes vanish beyond their distance whatever the far plane.
    EXPECT_FLOAT_EQ(sc->snapshot().cullDistance(27), 250.0f);
    // Changed after the first frame: a mask that wrote its distances only at the start would still
    // show 250.
    mask->trafficMeshs = 150.0f;
    frames(1);
    EXPECT_FLOAT_EQ(sc->layerCullDistances[27], 150.0f);
}
