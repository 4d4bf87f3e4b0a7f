/*
 * Assembles the route finder: an object holding the path finder and its road network, with a child
 * object that draws the route as a flat ribbon. The network is read and all settings are made
 * between beginCreation() and endCreation(), and the parent object is returned.
 */
#include "navigation/NavigationSceneBuilder.h"

#include <string>

#include "shared/Layers.h"
#include "navigation/NetworkFile.h"
#include "navigation/PathFinder.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/render/LineDrawer.h"

namespace navigation {
namespace {

// Just clear of the road surface, so the ribbon neither flickers into it nor floats visibly.
constexpr float kLineHeight = 0.25f;
constexpr float kLineWidth = 1.6f;
const engine::vec4 kLineColour{0.15f, 0.55f, 1.0f, 0.85f};

void readNetwork(std::string_view resource, std::vector<WaypointListItem>& out) {
    const auto file = engine::Resources::locate(resource);
    // A missing file is logged but not fatal: the waypoint list stays empty, and the finder is
    // still built. Returning only from this helper also lets the caller reach endCreation().
    if (!file) {
        engine::Log::error("route finder: road network \"" + std::string(resource) +
                           "\" not found in the asset folders; no routes this run");
        return;
    }
    loadNetworkFile(file->string(), out);  // logs what is wrong, leaves out empty
}

}  // namespace

engine::GameObject* buildRouteFinder(engine::World& world, std::string_view networkResource) {
    world.beginCreation();
    engine::GameObject* object = world.createObject("PathFinder");
    auto* finder = object->addComponent<PathFinder>();
    readNetwork(networkResource, finder->waypointList);
    finder->guidance().lineHeight = kLineHeight;

    engine::GameObject* lineObject = world.createObject("LineRenderer", &object->transform());
    lineObject->setLayer(shared::layers::IgnoreRaycast);
    auto* line = lineObject->addComponent<engine::LineDrawer>();
    // Points count relative to the line object, a child of the finder, so the ribbon moves along
    // with it.
    line->useWorldSpace = false;
    line->width = kLineWidth;
    line->colour = kLineColour;
    line->alignment = engine::LineAlignment::Flat;
    world.endCreation();
    return object;
}

}  // namespace navigation
