#pragma once

namespace engine {
class Scene;
}

namespace content {
// "VXToolsTestScene": a lit cube turning over a ground under the sky.
void buildToolsTestScene(engine::Scene& scene);
}
