/*
 * Declares the scene registration that registerAll calls after the templates.
 */
#pragma once

namespace engine {
class Engine;
}

namespace content {
void registerScenes(engine::Engine& engine);
}
