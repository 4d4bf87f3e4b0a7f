#include "content/world/WorldComponents.h"

#include <string>
#include <vector>

#include "navigation/Placa.h"
#include "navigation/VXCityWelcome.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "world/VXMontanha.h"
#include "world/VXPista.h"

namespace content::world {

namespace {

// One line of a board: a world-space canvas of its own, a centimetre a layout unit, the text in
// white facing the road (the board's -z side).
void addSignLine(engine::GameObject& sign, int m) {
    using namespace engine;
    GameObject* line = sign.world().createObject("Line" + std::to_string(m), &sign.transform());
    line->setLayer(sign.layer());
    line->transform().setLocalScale(vec3(0.01f));
    auto* rt = line->addComponent<RectTransform>();
    rt->setSizeDelta({300.0f, 60.0f});
    line->addComponent<Canvas>()->setRenderMode(CanvasRenderMode::WorldSpace);
    auto* text = line->addComponent<Text>();
    text->setAlignment(UIAnchor::MiddleCentre);
    text->setColour(vec4(1.0f));
    text->setFontSize(40.0f);
}

void switchRenderers(engine::GameObject& mountain, bool enabled) {
    std::vector<engine::MeshRenderer*> renderers;
    mountain.getComponentsInChildren<engine::MeshRenderer>(renderers, true);
    for (engine::MeshRenderer* r : renderers) r->setEnabled(enabled);
}

}  // namespace

void attachTileComponents(engine::GameObject& root, const std::vector<engine::GameObject*>& signs,
                          const std::vector<int>& linesPerSign) {
    auto* pista = root.addComponent<VXPista>();
    for (std::size_t k = 0; k < signs.size(); ++k) {
        auto* placa = signs[k]->addComponent<Placa>();
        // Blank lines, one per text line of the slot: the grid writes the cell's texts into them.
        placa->textos.resize(static_cast<std::size_t>(linesPerSign[k]));
        placa->countAnterior = linesPerSign[k];
        for (int m = 0; m < linesPerSign[k]; ++m) addSignLine(*signs[k], m);
        placa->UpdateMeshList<engine::Text>();
        pista->placas.emplace_back(placa);
    }
}

void attachMountainComponents(engine::GameObject& root) {
    if (!VXMontanha::setRenderersEnabled) VXMontanha::setRenderersEnabled = &switchRenderers;
    root.addComponent<VXMontanha>();
}

void attachCityComponents(engine::GameObject&, engine::GameObject& welcome, const std::string& cityName) {
    welcome.addComponent<VXCityWelcome>()->cityName = cityName;
}

}  // namespace content::world
