#pragma once

namespace content::world {

// "Montanhas/<name>" for every mountain name of world/places.json. A mountain is built for a
// unit footprint (x, z in -0.5 .. 0.5, height 1): the placeholder's scale sizes it.
void registerMountainTemplates();

}  // namespace content::world
