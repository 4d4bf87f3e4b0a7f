#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Component.h"

// A developer's measuring aid: the road distance between every pair of destination cities, for
// each city the others nearest first, and the closest pair overall. One route a frame.
class CityDistanceCalculator : public engine::Component {
public:
    struct TargetDistance {
        std::string target;
        float distance = 0.0f;  // km
        // -1 when nearer, 0 when as near, 1 otherwise.
        int CompareTo(const TargetDistance& other) const;
    };
    struct CityDistance {
        std::string city;
        std::vector<TargetDistance> distance;  // nearest first
        int CompareTo(const CityDistance& other) const;
    };

    // The cities, in the order they are walked.
    static const std::vector<std::string>& cities();

    // Route length in km from one station to another (the garage menu's measurement).
    std::function<float(const std::string&, const std::string&)> measure;

    std::vector<CityDistance> cityDistances;
    CityDistance smallestDistance;
    bool Execute = false;
    bool done = false;

    void CalcLowestDistance();

    // The result as text: one block a city, then the closest pair.
    std::string table() const;

private:
    engine::Sequence calcLowestDistance();
};
