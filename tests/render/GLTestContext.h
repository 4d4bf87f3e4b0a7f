#pragma once

#include <memory>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define HAULIER_LSAN 1
#endif

#include "platform/render/GLRenderer.h"
#include "platform/render/VirtualDisplay.h"
#include "platform/render/Window.h"

// A private X server, a window and the GL renderer for one screenshot test.
struct GLTestContext {
    std::unique_ptr<engine::VirtualDisplay> display;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GLRenderer> renderer;
    std::string failure;

    explicit GLTestContext(int width = 1280, int height = 720) {
#ifdef HAULIER_LSAN
        // X, D-Bus and the Mesa driver (whose JIT code is unloaded before the leak check, so
        // its frames cannot be named) keep allocations for the life of the process. Leak
        // checking is off while a GL context lives; the headless tests cover our own code.
        __lsan_disable();
#endif
        // Tests leave no shader cache behind in the user's home.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        open(width, height);
    }
    void open(int width, int height) {
        if (!engine::VirtualDisplay::available()) {
            failure = "Xvfb is not installed";
            return;
        }
        display = std::make_unique<engine::VirtualDisplay>(width, height);
        if (!display->isRunning()) {
            failure = "Xvfb did not start";
            return;
        }
        engine::WindowSettings s;
        s.width = width;
        s.height = height;
        s.vsync = false;
        window = std::make_unique<engine::Window>(s);
        if (!window->isOpen()) {
            failure = "no OpenGL 3.3 window";
            return;
        }
        renderer = engine::GLRenderer::create();
        if (!renderer) failure = "GL renderer did not build its shaders";
    }
    ~GLTestContext() {
        renderer.reset();  // GL objects go before their context
        window.reset();
        display.reset();
#ifdef HAULIER_LSAN
        __lsan_enable();
#endif
    }
    bool ok() const { return failure.empty(); }

    engine::Image frame(const engine::RenderWorld& world, const engine::ScreenBatch* screen = nullptr) {
        renderer->renderFrame(world, screen, window->drawableSize());
        engine::Image img;
        renderer->readPixels(img);
        window->swapBuffers();
        return img;
    }
};

// Xvfb missing is a skip; Xvfb present but GL broken is a failure.
#define REQUIRE_GL(ctx)                                                        \
    do {                                                                       \
        if (!engine::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed"; \
        ASSERT_TRUE((ctx).ok()) << (ctx).failure;                              \
    } while (0)
