#include "toolkit/VXToolsTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "toolkit/VXTools.h"

void VXToolsTest::update() {
    if (engine::GameObject* c = cube.get()) {
        engine::Transform& t = c->transform();
        t.rotateAround(t.position(), engine::math::kUp, 50.0f * time().deltaTime);
    }
}

void VXToolsTest::ReloadScene() { VXTools::LoadScene("VXToolsTestScene"); }

void VXToolsTest::RecordGameplay() { (void)VXTools::RecordGameplay(); }
