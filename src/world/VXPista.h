#pragma once

#include <vector>

#include "navigation/Placa.h"
#include "platform/core/Component.h"

// On the root of every road tile. Enabled: the tile stands in a cell; disabled: free in the pool.
class VXPista : public engine::Component {
public:
    int i = 0;
    int j = 0;
    // The tile's road signs in their order in the tile. The template may set them; otherwise the
    // grid collects every Placa below the tile, depth first, when it first builds the tile.
    std::vector<engine::Ref<Placa>> placas;
};
