#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine
class Sky;
class SkyWeather;
class SkyTimeKeeper;

namespace content::scenes {

struct SkyObjects {
    Sky* sky = nullptr;
    SkyWeather* weather = nullptr;
    SkyTimeKeeper* keeper = nullptr;
    engine::GameObject* rain = nullptr;  // "Rain", whose child "RainEffect" holds the drops
};

// The "Sky" object with its time keeper and weather manager, turning `sun`; the clouds on the
// streamer's sky dome; the rain that follows the camera and stops in tunnels.
SkyObjects buildSky(engine::World& world, engine::GameObject& sun, engine::GameObject* skydome);

}  // namespace content::scenes
