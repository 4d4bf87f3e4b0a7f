#pragma once

#include <string>

namespace worldgen {

// The nine cargo pictures of the mission list, drawn here: DIR/<name>.png, 128 x 128 RGBA.
bool writeCargoPictures(const std::string& dir);

}  // namespace worldgen
