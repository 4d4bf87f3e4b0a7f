#pragma once

namespace engine {
class GameObject;
}

namespace content::sound {

// The truck's "TruckSounds" template, the synthesised truck clips, the radio's songs and the
// garage music in the clip library, and the hooks through which the HUD, the road check and the
// end-of-mission panel reach the truck's sound manager.
void registerSoundContent();

}  // namespace content::sound
