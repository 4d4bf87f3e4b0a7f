/*
 * Maps a quality level to a row of a fixed table, lowest level first, clamping the index so that
 * -1 reads row 0 and 9 reads row 5.
 */
#include "platform/render/Quality.h"

#include <algorithm>

namespace engine {

QualitySettings qualitySettingsFor(int level) {
    static const QualitySettings table[] = {
        // distance, particles, lamps, fog, specular, sky, sun shadow map
        {0.4f, 0.25f, 0, true, false, false, 0},
        {0.55f, 0.4f, 2, true, false, true, 0},
        {0.7f, 0.6f, 4, true, false, true, 0},
        {0.85f, 0.8f, 4, true, true, true, 1024},
        {1.0f, 1.0f, 8, true, true, true, 2048},
        {1.25f, 1.0f, 8, true, true, true, 2048},
    };
    return table[std::clamp(level, kMinQualityLevel, kMaxQualityLevel)];
}

}  // namespace engine
