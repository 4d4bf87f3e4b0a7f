#include "content/Content.h"

#include "content/Scenes.h"
#include "content/ToolkitTemplates.h"

namespace content {

void registerAll(engine::Engine& engine) {
    registerToolkitTemplates();
    registerScenes(engine);
}

}  // namespace content
