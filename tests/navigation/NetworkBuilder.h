#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "navigation/WaypointListItem.h"

namespace navigation::testing {

// Small networks written as a list of positions and links.
struct Link {
    int next = -1;
    int right = -1;
    int left = -1;
};

inline std::vector<WaypointListItem> makeNetwork(const std::vector<glm::vec3>& positions, const std::vector<Link>& links) {
    std::vector<WaypointListItem> out(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        out[i].position = positions[i];
        out[i].speed = 50.0f + static_cast<float>(i);
        out[i].index = static_cast<int>(i);
        if (i < links.size()) {
            out[i].next = links[i].next;
            out[i].right = links[i].right;
            out[i].left = links[i].left;
        }
    }
    return out;
}

// Random network on an integer lattice: few distinct coordinates so equal costs, equal keys and
// several waypoints on the end's exact position all occur. Links mostly go to nearby indices, as in
// real road data, with some long jumps and dead ends.
inline std::vector<WaypointListItem> randomLatticeNetwork(int count, unsigned seed, int latticeSize) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coordinate(0, latticeSize);
    std::uniform_int_distribution<int> near(-8, 8);
    std::uniform_int_distribution<int> any(0, count - 1);
    std::uniform_int_distribution<int> roll(0, 99);
    std::vector<WaypointListItem> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        WaypointListItem& w = out[static_cast<std::size_t>(i)];
        w.index = i;
        w.position = glm::vec3(coordinate(rng), roll(rng) < 20 ? coordinate(rng) % 3 : 0, coordinate(rng));
        auto pickLink = [&](int chance) {
            if (roll(rng) >= chance) return -1;
            const int target = roll(rng) < 90 ? i + near(rng) : any(rng);
            return target < 0 || target >= count ? -1 : target;
        };
        w.next = pickLink(90);
        w.right = pickLink(45);
        w.left = pickLink(30);
    }
    return out;
}

// Road grid on an integer lattice with unit spacing: every cost is a whole number of steps, so equal
// keys are everywhere. Each waypoint links to up to three of its four neighbours, chosen at random,
// and a few links are dropped so some regions are cut off.
inline std::vector<WaypointListItem> gridLatticeNetwork(int width, int height, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> roll(0, 99);
    std::vector<WaypointListItem> out(static_cast<std::size_t>(width * height));
    for (int z = 0; z < height; ++z) {
        for (int x = 0; x < width; ++x) {
            const int i = z * width + x;
            WaypointListItem& w = out[static_cast<std::size_t>(i)];
            w.index = i;
            w.position = glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(z));
            std::vector<int> neighbours;
            if (x + 1 < width) neighbours.push_back(i + 1);
            if (z + 1 < height) neighbours.push_back(i + width);
            if (x > 0) neighbours.push_back(i - 1);
            if (z > 0) neighbours.push_back(i - width);
            std::shuffle(neighbours.begin(), neighbours.end(), rng);
            int* links[3] = {&w.next, &w.right, &w.left};
            for (std::size_t k = 0; k < 3 && k < neighbours.size(); ++k) {
                *links[k] = roll(rng) < 92 ? neighbours[k] : -1;
            }
        }
    }
    return out;
}

}  // namespace navigation::testing
