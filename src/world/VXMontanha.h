#pragma once

#include "platform/core/Component.h"

// Marker on every mountain template: enabled = shown for a placeholder, disabled = free in the pool.
class VXMontanha : public engine::Component {
public:
    // Switches the mountain's mesh renderers; registered by the render layer. None: nothing drawn anyway.
    static inline void (*setRenderersEnabled)(engine::GameObject& mountain, bool enabled) = nullptr;

    void show(bool shown) {
        setEnabled(shown);
        if (setRenderersEnabled) setRenderersEnabled(gameObject(), shown);
    }
};
