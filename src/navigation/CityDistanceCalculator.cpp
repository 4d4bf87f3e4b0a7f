/*
 * Measures each city against each other one in a sequence spread over many frames, then offers the
 * sorted result as text. CalcLowestDistance() lowers done and starts the sequence, which collects
 * into local variables and publishes both results together at the end. Until done is true again,
 * the public fields and table() still show the previous run, or nothing.
 */
#include "navigation/CityDistanceCalculator.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

int CityDistanceCalculator::TargetDistance::CompareTo(const TargetDistance& other) const {
    if (distance < other.distance) return -1;
    if (distance == other.distance) return 0;
    return 1;
}

int CityDistanceCalculator::CityDistance::CompareTo(const CityDistance& other) const {
    // City names are plain capitals, so a byte order agrees with a culture-aware one.
    return city.compare(other.city) < 0 ? -1 : city == other.city ? 0 : 1;
}

const std::vector<std::string>& CityDistanceCalculator::cities() {
    static const std::vector<std::string> names{"BERLIN", "GRAZ",      "MILAN",  "MUNICH", "NUREMBERG", "PRAGUE",
                                                "SALZBURGH", "VENICE", "VIENNA", "ZURICH", "PARIS"};
    return names;
}

void CityDistanceCalculator::CalcLowestDistance() {
    done = false;
    startSequence(calcLowestDistance());
}

Sequence CityDistanceCalculator::calcLowestDistance() {
    std::vector<CityDistance> results;
    float smallest = std::numeric_limits<float>::infinity();
    std::string pairA, pairB;
    for (const std::string& a : cities()) {
        CityDistance entry{a, {}};
        // Both directions of a pair are measured, as separate routes. Eleven cities give 110
        // measurements, and with the extra wait after each city a run takes 121 waits.
        for (const std::string& b : cities()) {
            if (b == a) continue;
            const float d = measure ? measure(a, b) : 0.0f;
            entry.distance.push_back({b, d});
            // Strictly less, so the first of equal pairs wins. Without a measure function each
            // distance is 0 and the closest pair is BERLIN - GRAZ.
            if (d < smallest) {
                smallest = d;
                pairA = a;
                pairB = b;
            }
            co_await nextFrame();
        }
        std::sort(entry.distance.begin(), entry.distance.end(),
                  [](const TargetDistance& x, const TargetDistance& y) { return x.CompareTo(y) < 0; });
        results.push_back(std::move(entry));
        co_await nextFrame();
    }
    // The walking order is not alphabetical: PARIS is measured last but listed between NUREMBERG
    // and PRAGUE.
    std::sort(results.begin(), results.end(), [](const CityDistance& x, const CityDistance& y) { return x.CompareTo(y) < 0; });
    cityDistances = std::move(results);
    smallestDistance = CityDistance{pairA, {{pairB, smallest}}};
    done = true;
}

std::string CityDistanceCalculator::table() const {
    std::string out;
    char line[128];
    for (const CityDistance& c : cityDistances) {
        out += c.city + "\n";
        for (const TargetDistance& t : c.distance) {
            std::snprintf(line, sizeof line, "  %-10s %8.2f km\n", t.target.c_str(), static_cast<double>(t.distance));
            out += line;
        }
    }
    // Empty until a run has finished, and front() needs an element.
    if (!smallestDistance.distance.empty()) {
        std::snprintf(line, sizeof line, "closest: %s - %s %.2f km\n", smallestDistance.city.c_str(),
                      smallestDistance.distance.front().target.c_str(),
                      static_cast<double>(smallestDistance.distance.front().distance));
        out += line;
    }
    return out;
}
