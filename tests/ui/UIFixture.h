#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

// A headless engine with an 800 x 600 screen, one canvas at scale 1 and an event system.
struct UIFixture : ::testing::Test {
    engine::Engine engine;
    engine::UISystem ui{engine};
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;

    UIFixture() {
        engine::Log::setPrintLevel(engine::LogLevel::Off);
        engine::Log::clear();
        engine.world().createScene("UI", 0);
        ui.setScreenSize({800, 600});
        engine::GameObject* root = engine.world().createObject("Canvas");
        canvas = root->addComponent<engine::Canvas>();
        canvas->setReferenceResolution({800, 600});
        events = engine.world().createObject("EventSystem")->addComponent<engine::EventSystem>();
    }

    // A child element placed by its centre: position from the parent's centre, in layout units.
    engine::RectTransform* element(const std::string& name, engine::GameObject* parent, glm::vec2 position,
                                   glm::vec2 size) {
        engine::GameObject* o = engine.world().createObject(name, &(parent ? parent : &canvas->gameObject())->transform());
        auto* rt = o->addComponent<engine::RectTransform>();
        rt->place({0.5f, 0.5f}, position, size);
        return rt;
    }

    // Screen pixel of a point given from the screen centre.
    static glm::vec2 px(float x, float y) { return {400.0f + x, 300.0f + y}; }

    void tap(glm::vec2 at, int pointer = engine::PointerEventData::kMouse) {
        events->queue({pointer, at, engine::UIPointerInput::Phase::Down});
        events->queue({pointer, at, engine::UIPointerInput::Phase::Up});
        engine.stepHeadless();
    }
    void send(int pointer, glm::vec2 at, engine::UIPointerInput::Phase phase) { events->queue({pointer, at, phase}); }
};
