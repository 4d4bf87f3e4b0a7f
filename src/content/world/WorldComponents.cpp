#include "content/world/WorldComponents.h"

#include <vector>

#include "navigation/Placa.h"
#include "navigation/VXCityWelcome.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "world/VXMontanha.h"
#include "world/VXPista.h"

namespace worldcontent {

namespace {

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

}  // namespace worldcontent
