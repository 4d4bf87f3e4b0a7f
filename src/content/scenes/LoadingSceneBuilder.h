#pragma once

namespace engine {
class Scene;
}

namespace content::scenes {

// "LoadingScene": the progress bar, the percentage and version texts and the featured-game panel.
void buildLoadingScene(engine::Scene& scene);

}  // namespace content::scenes
