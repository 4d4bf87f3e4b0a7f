/*
 * Holds the shared rain kind and clamps stored integers into the weather kinds, so cloud value 7
 * becomes Overcast.
 */
#include "platform/sky/SkyWeather.h"

#include <algorithm>

RainKind SkyWeather::rain = RainKind::None;

CloudCover SkyWeather::cloudsFrom(int value) { return CloudCover(std::clamp(value, 0, 4)); }
Atmosphere SkyWeather::atmosphereFrom(int value) { return Atmosphere(std::clamp(value, 0, 3)); }
RainKind SkyWeather::rainFrom(int value) { return RainKind(std::clamp(value, 0, 3)); }
