#pragma once

#include <string_view>

namespace engine {

// Clicks the control at an object path ("/HUDS/Huds/MenuDefault/Play") the way a finger would:
// pointer down, up and click go to the same handlers a real tap reaches (button click handlers,
// toggle flip, pointer handlers of pedals). False, with a logged error, when no active,
// interactable control that takes pointer input is there.
bool press(std::string_view path);

}  // namespace engine
