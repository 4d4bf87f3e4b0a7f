#pragma once

namespace engine {
class Scene;
}

namespace content::scenes {

// The game scene: world streaming, route finder, garage menu with its truck and mission lists,
// the driving HUD frame and the screen-level panels.
//   pick a truck:   /HUDS/Huds/MenuDefault/Trucks/<truck id>
//   pick a mission: /HUDS/Huds/MenuDefault/Missions/Viewport/Content/<START STATION>/<START STATION>
//   play:           /HUDS/Huds/MenuDefault/Play
void buildGameScene(engine::Scene& scene);

}  // namespace content::scenes
