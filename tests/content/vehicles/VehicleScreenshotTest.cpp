/*
 * Renders each truck from two sides in a real GL window, then renders the same view with the
 * vehicles hidden, and compares the two pictures. The pixels that differ give the truck's share of
 * the frame and, in the front view, its colour. The colours are gathered over all trucks and
 * compared pair by pair once the engine is gone.
 */
#include <gtest/gtest.h>

#include "controls/camera/VehicleCameraController.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../render/GLTestContext.h"
#include "shared/Layers.h"
#include "content/vehicles/TestDrive.h"
#include "content/vehicles/VehicleContent.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneCamera.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Pixels that differ clearly from the background shot: how much of the frame the truck fills.
double coverage(const Image& a, const Image& b) {
    // Samples every second pixel in both directions, about a quarter of the picture. Both pictures
    // must have the same size, and an empty one gives 0 instead of a division by zero.
    long n = 0, changed = 0;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2, ++n) {
            const auto p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 40) ++changed;
        }
    return n ? double(changed) / double(n) : 0.0;
}

}  // namespace

// Each truck with its trailer on the test track, seen from the front quarter and the rear
// quarter. HAULIER_SHOT_DIR keeps the pictures for people to look at.
TEST(VehicleScreenshot, EveryTruckFillsItsShotAndLooksItsOwn) {
    GLTestContext gl(640, 360);
    REQUIRE_GL(gl);
    const char* keep = std::getenv("HAULIER_SHOT_DIR");
    // The process id keeps runs that go on at the same time out of each other's folder.
    const fs::path dir = keep ? fs::path(keep) : fs::temp_directory_path() / ("haulier-trucks-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const glm::ivec2 size = gl.window->drawableSize();
    std::vector<glm::vec3> averages;
    {
        // The scope ends the engine and the render system, which now owns the renderer, while the
        // window still exists.
        Engine engine;
        engine.time().fixedDeltaTime = 0.02f;
        PhysicsSystem physics(engine);
        shared::layers::configureCollisions(physics);
        RenderSystem render(engine, std::move(gl.renderer), size);
        content::vehicles::registerVehicleTestScene(engine);
        for (const TruckTuning& t : truckTunings()) {
            SCOPED_TRACE(std::string(t.id));
            content::vehicles::setVehicleTestTruck(t.id);
            engine.scenes().loadSceneNow(content::vehicles::kVehicleTestScene);
            // Thirty frames let the truck and trailer come to rest before the pictures.
            engine.stepFrames(30);
            auto* truck = engine.world().findObjectOfType<VehicleController>();
            ASSERT_NE(truck, nullptr);
            GameObject* cam = engine.world().find("Main Camera");
            ASSERT_NE(cam, nullptr);
            // Left enabled, the controller could move the camera away from the positions set
            // below.
            cam->getComponent<VehicleCameraController>()->setEnabled(false);
            const Transform& tr = truck->transform();
            const float len = t.length;
            // Distance from the truck's origin back to the tail of the whole rig. The trailer's
            // root lies its kingpin setback ahead of the anchor, and its tail one trailer length
            // behind that: an anchor at -6.5, a setback of 1 and a length of 13 would give 18.5.
            const float end = t.hasTrailer() ? -(t.hitchAnchor.z + t.trailer.kingpinSetback - t.trailer.length) : len;
            struct View { const char* name; vec3 eye; vec3 look; };
            // Eye and target are in the truck's own space with +z forward, so the rear view stands
            // 8 m behind the tail and looks at a point 4 m ahead of it.
            const View views[] = {
                {"front", {6.0f, 2.8f, 5.0f}, {0.0f, 1.8f, -len * 0.45f}},
                {"rear", {-7.0f, 4.0f, -end - 8.0f}, {0.0f, 1.8f, -end + 4.0f}},
            };
            for (const View& v : views) {
                cam->transform().setPosition(tr.transformPoint(v.eye));
                cam->transform().lookAt(tr.transformPoint(v.look));
                engine.stepFrames(2);
                Image shot;
                ASSERT_TRUE(render.readPixels(shot));
                gl.window->swapBuffers();
                writePng((dir / (std::string(t.id) + "-" + v.name + ".png")).string(), shot);
                // The same view without the vehicles: the ground and sky alone.
                std::vector<GameObject*> hidden;
                // Tractor and trailer are separate roots, and both must go. Only roots are
                // switched and remembered, so the parts below them keep their own active state
                // when the roots come back.
                for (GameObject* o : engine.world().findAllWithTag("Vehicle"))
                    if (o->parent() == nullptr) {
                        o->setActive(false);
                        hidden.push_back(o);
                    }
                engine.stepFrames(1);
                Image empty;
                ASSERT_TRUE(render.readPixels(empty));
                gl.window->swapBuffers();
                // Switched on again before the checks, because the next view needs the truck in
                // its picture.
                for (GameObject* o : hidden) o->setActive(true);
                EXPECT_GT(coverage(shot, empty), 0.04) << v.name << ": the truck fills a good part of the frame";
                if (std::string(v.name) == "front") {
                    // The truck's own colour: the pixels it changed.
                    glm::vec3 sum(0.0f);
                    for (int y = 0; y < size.y; y += 2)
                        for (int x = 0; x < size.x; x += 2) {
                            const auto p = shot.pixel(x, y), q = empty.pixel(x, y);
                            if (std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 40)
                                sum += glm::vec3(p.r, p.g, p.b);
                        }
                    // Normalising removes brightness and the number of pixels, leaving only the
                    // proportion of red, green and blue. A sum of zero stays as it is, as it has
                    // no direction.
                    averages.push_back(glm::length(sum) > 0 ? glm::normalize(sum) : sum);
                }
            }
        }
    }
    gl.renderer.reset();
    // Shots of different trucks differ in colour; at most a few pairs come close.
    int alike = 0;
    // Each pair is compared once. A dot product above 0.9995 means that the two colour directions
    // lie within about 1.8 degrees of each other.
    for (std::size_t i = 0; i < averages.size(); ++i)
        for (std::size_t j = i + 1; j < averages.size(); ++j)
            if (glm::dot(averages[i], averages[j]) > 0.9995f) ++alike;
    EXPECT_LE(alike, 10);
    // A failed ASSERT returns before this point, so the pictures of such a run stay in the
    // temporary folder.
    if (!keep) fs::remove_all(dir);
}
