#pragma once

#include "platform/core/Component.h"

// On a mountain placeholder (a trigger volume in the map). Its object name is the template name
// under "Montanhas/", its position, rotation and scale are the mountain's.
class VXMontanhaDummie : public engine::Component {
public:
    engine::Ref<engine::GameObject> referencia;  // the mountain shown (or last shown) for it
};
