#pragma once

namespace content {

// The "VXMoreGames" template: the more-games panel with its 12 picture slots and a close button.
void registerMoreGamesPanel();

}  // namespace content
