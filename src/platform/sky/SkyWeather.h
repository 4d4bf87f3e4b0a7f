#pragma once

#include "platform/core/Component.h"

enum class CloudCover { None = 0, Few = 1, Scattered = 2, Broken = 3, Overcast = 4 };
enum class Atmosphere { Clear = 0, Storm = 1, Dust = 2, Fog = 3 };
enum class RainKind { None = 0, Light = 1, Medium = 2, Heavy = 3 };

// The sky's weather manager: cloud cover and atmosphere on the component, the rain kind as one
// global that the road surfaces and the rain effect read back.
class SkyWeather : public engine::Component {
public:
    CloudCover clouds = CloudCover::None;
    Atmosphere atmosphere = Atmosphere::Clear;
    static RainKind rain;

    // Values outside the kinds read as the nearest kind, so stored numbers never index past them.
    static CloudCover cloudsFrom(int value);
    static Atmosphere atmosphereFrom(int value);
    static RainKind rainFrom(int value);
};
