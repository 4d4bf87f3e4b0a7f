/*
 * Spins a cube every frame and forwards the scene's button handlers to the toolkit's static
 * services, keeping no state of its own beyond the cube reference.
 */
#include "toolkit/VXToolsTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "toolkit/VXLocalNotification.h"
#include "toolkit/VXMoreGames.h"
#include "toolkit/VXRateApp.h"
#include "toolkit/VXTools.h"

void VXToolsTest::update() {
    if (engine::GameObject* c = cube.get()) {
        engine::Transform& t = c->transform();
        // Pivoting on its own position turns the cube without moving it; deltaTime keeps the speed
        // the same at any frame rate.
        t.rotateAround(t.position(), engine::math::kUp, 50.0f * time().deltaTime);
    }
}

void VXToolsTest::ReloadScene() { VXTools::LoadScene("VXToolsTestScene"); }

void VXToolsTest::RecordGameplay() { (void)VXTools::RecordGameplay(); }

void VXToolsTest::SendNotification() {
    if (VXLocalNotification* n = VXTools::LocalNotification()) n->SendNotification(27, 5, "Test Notification!");
}

void VXToolsTest::ShowMoreGames() { VXMoreGames::ShowMoreGames(); }

void VXToolsTest::RateApp() { VXRateApp::StartRateApp(); }

void VXToolsTest::SendEmail() { VXRateApp::SendEmail(); }
