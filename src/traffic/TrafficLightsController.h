#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Handle.h"
#include "traffic/TrafficLight.h"

// One junction's lights: one approach green at a time, then yellow, then the next approach. Cars
// learn of it only through the network: the guarded waypoint is flagged red unless its light is
// green.
class TrafficLightsController : public engine::Component {
public:
    static constexpr float kYellowSeconds = 2.0f;

    float time = 12.0f;  // length of a green phase, s
    int greenIndex = 0;
    engine::MaterialHandle materialRedLight, materialYellowLight, materialGreenLight, materialLightOff;
    std::vector<TrafficLight> trafficLights;
    std::vector<engine::Ref<engine::GameObject>> tfObjects;

    // Where the lamp materials come from ("LightRed", "LightYellow", "LightGreen", "LightOff");
    // set by the content. Unset: the lamps keep the materials they were built with.
    static inline std::function<engine::MaterialHandle(std::string_view)> materialStore;

    void start() override;

    void UpdateObjectList();
    // Makes the posts (children) match trafficLights.
    void UpdateTrafficLights();
    void SetupTrafficLights();
    void ResetarLista() { tfObjects.clear(); }
    // Clamps greenIndex into the list and rebuilds the posts, as an edit in the editor does.
    void OnValidate();

private:
    engine::Sequence Destroy(engine::Ref<engine::GameObject> g, int i);
    engine::Sequence mudarEstado();
    void show(TrafficLight& light, TraficLightStatus status);
    static void flag(const TrafficLight& light, bool red);
};
