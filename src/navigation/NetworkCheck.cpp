/*
 * Walks the waypoint records in order and stops at the first broken rule, so the message names one
 * record and one field. Within a record the order of the tests matters: links are range-checked
 * before the curve tests use next as an array index.
 */
#include "navigation/NetworkCheck.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace navigation {
namespace {

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Curve ends are copied from next's position by the building step; a file round trip keeps them
// exact, so anything beyond rounding is a broken record.
constexpr float kCurveEndTolerance = 1e-3f;

}  // namespace

bool checkNetwork(const std::vector<WaypointListItem>& network, std::string& error) {
    const int count = static_cast<int>(network.size());
    for (int i = 0; i < count; ++i) {
        const WaypointListItem& w = network[static_cast<std::size_t>(i)];
        auto fail = [&](const std::string& what) {
            error = "waypoint " + std::to_string(i) + ": " + what;
            return false;
        };
        if (w.index != i) return fail("index is " + std::to_string(w.index) + ", expected " + std::to_string(i));
        // The record count itself is refused: with 3 records a link may be -1, 0, 1 or 2.
        for (auto [key, link] : {std::pair{"next", w.next}, std::pair{"left", w.left}, std::pair{"right", w.right}}) {
            if (link < -1 || link >= count) return fail(std::string(key) + " " + std::to_string(link) + " is not a waypoint");
        }
        if (w.lanes < 1) return fail("lanes is " + std::to_string(w.lanes) + ", expected 1 or more");
        if (!finite(w.position)) return fail("position is not finite");
        if (!finite(w.rotation)) return fail("rotation is not finite");
        if (!std::isfinite(w.speed)) return fail("speed is not finite");
        if (!std::isfinite(w.laneDistance)) return fail("laneDistance is not finite");
        if (w.inList || w.inSpawnerList) return fail("scratch mark set at rest");
        // With bezier false the curve points are not looked at, so leftover points do not fail the
        // record.
        if (w.bezier) {
            if (w.next < 0) return fail("bezier set without next");
            if (w.positionsBezier.size() < 2) return fail("bezier set with fewer than 2 curve points");
            for (const glm::vec3& p : w.positionsBezier) {
                if (!finite(p)) return fail("positionsBezier holds a point that is not finite");
            }
            const glm::vec3 end = network[static_cast<std::size_t>(w.next)].position;
            // A gap of 0.0005 passes and 0.002 fails. If next lies later in the list, its position
            // is still untested here; a NaN there makes this comparison false, and that record's
            // own position test then refuses the network.
            if (glm::length(w.positionsBezier.back() - end) > kCurveEndTolerance) {
                return fail("last curve point does not lie on next's position");
            }
        }
    }
    error.clear();
    return true;
}

}  // namespace navigation
