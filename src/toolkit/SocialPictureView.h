#pragma once

#include "toolkit/VXSocial.h"

namespace engine {
class RawImage;
}

// Puts a profile picture on a raw image (through the UI's texture table when a renderer runs).
void showSocialPicture(engine::RawImage* target, const VXSocial::Picture& picture);

// The hub's social component if both exist now; never creates the hub (safe while a scene unloads).
VXSocial* existingSocial();
