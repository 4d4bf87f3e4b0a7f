#include "navigation/NetworkStream.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "navigation/NetworkFile.h"

namespace navigation {
namespace {

using nlohmann::json;

enum class Slot : std::uint8_t {
    Skip,  // a key the format does not know: its value is passed over
    Format,
    Version,
    Waypoints,
    Index,
    Speed,
    Position,
    Next,
    Left,
    Right,
    Rotation,
    Lanes,
    LaneDistance,
    Crossing,
    NotSpawner,
    RedLight,
    Bezier,
    PositionsBezier,
};

struct KeySlot {
    std::string_view key;
    Slot slot;
};
constexpr KeySlot kTopKeys[] = {{"format", Slot::Format}, {"version", Slot::Version}, {"waypoints", Slot::Waypoints}};
constexpr KeySlot kWaypointKeys[] = {
    {"index", Slot::Index},         {"speed", Slot::Speed},
    {"position", Slot::Position},   {"next", Slot::Next},
    {"left", Slot::Left},           {"right", Slot::Right},
    {"rotation", Slot::Rotation},   {"lanes", Slot::Lanes},
    {"laneDistance", Slot::LaneDistance}, {"crossing", Slot::Crossing},
    {"notSpawner", Slot::NotSpawner}, {"redLight", Slot::RedLight},
    {"bezier", Slot::Bezier},       {"positionsBezier", Slot::PositionsBezier},
};

Slot slotOf(std::span<const KeySlot> keys, std::string_view key) {
    for (const KeySlot& k : keys)
        if (k.key == key) return k.slot;
    return Slot::Skip;
}

constexpr std::uint32_t bit(Slot s) { return 1u << static_cast<unsigned>(s); }
constexpr std::uint32_t kTopRequired = bit(Slot::Format) | bit(Slot::Version) | bit(Slot::Waypoints);
constexpr std::uint32_t kWaypointRequired = bit(Slot::Index) | bit(Slot::Speed) | bit(Slot::Position) |
                                            bit(Slot::Next) | bit(Slot::Left) | bit(Slot::Right);

// Container depths: 1 the document, 2 the waypoint list, 3 a waypoint, 4 a vector or the curve's
// point list, 5 a curve point.
constexpr int kDocument = 1, kList = 2, kWaypoint = 3, kInner = 4, kPoint = 5;

class NetworkEvents final : public nlohmann::json_sax<json> {
public:
    std::vector<WaypointListItem> network;
    bool complete = false;

    bool null() override { return scalar(); }
    bool boolean(bool value) override {
        if (skipping() || atSkippedKey()) return true;
        if (depth_ != kWaypoint) return false;
        WaypointListItem& w = network.back();
        switch (slot_) {
            case Slot::Crossing: w.crossing = value; return true;
            case Slot::NotSpawner: w.notSpawner = value; return true;
            case Slot::RedLight: w.redLight = value; return true;
            case Slot::Bezier: w.bezier = value; return true;
            default: return false;
        }
    }
    bool number_integer(number_integer_t value) override { return number(static_cast<double>(value), value); }
    bool number_unsigned(number_unsigned_t value) override {
        // Beyond an int it is refused anyway; the document reader says so.
        return number(static_cast<double>(value),
                      value <= 2147483647u ? std::optional<long long>(static_cast<long long>(value)) : std::nullopt);
    }
    bool number_float(number_float_t value, const string_t&) override { return number(value, std::nullopt); }
    bool string(string_t& value) override {
        if (skipping() || atSkippedKey()) return true;
        return depth_ == kDocument && slot_ == Slot::Format && value == kNetworkFormat;
    }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override {
        if (skipping() || atSkippedKey()) return enterSkipped();
        if (depth_ == 0) {
            depth_ = kDocument;
            return true;
        }
        if (depth_ != kList) return false;
        network.emplace_back();
        seen_ = 0;
        depth_ = kWaypoint;
        return true;
    }
    bool key(string_t& key) override {
        if (skipping()) return true;
        std::uint32_t& seen = depth_ == kDocument ? topSeen_ : seen_;
        slot_ = slotOf(depth_ == kDocument ? std::span<const KeySlot>(kTopKeys) : std::span<const KeySlot>(kWaypointKeys), key);
        if (slot_ == Slot::Skip) return true;
        if (seen & bit(slot_)) return false;  // which of two values counts is the document's call
        seen |= bit(slot_);
        return true;
    }
    bool end_object() override {
        if (skipping()) return leaveSkipped();
        if (depth_ == kWaypoint) {
            const WaypointListItem& w = network.back();
            const std::uint32_t required = kWaypointRequired | (w.bezier ? bit(Slot::PositionsBezier) : 0u);
            depth_ = kList;
            return (seen_ & required) == required;
        }
        depth_ = 0;
        complete = (topSeen_ & kTopRequired) == kTopRequired;
        return complete;
    }
    bool start_array(std::size_t) override {
        if (skipping() || atSkippedKey()) return enterSkipped();
        if (depth_ == kDocument && slot_ == Slot::Waypoints) {
            depth_ = kList;
            return true;
        }
        if (depth_ == kWaypoint) {
            WaypointListItem& w = network.back();
            if (slot_ == Slot::Position || slot_ == Slot::Rotation) {
                vector_ = slot_ == Slot::Position ? &w.position : &w.rotation;
                components_ = 0;
            } else if (slot_ == Slot::PositionsBezier) {
                w.positionsBezier.clear();
                vector_ = nullptr;
            } else {
                return false;
            }
            depth_ = kInner;
            return true;
        }
        if (depth_ == kInner && !vector_) {
            vector_ = &network.back().positionsBezier.emplace_back(0.0f);
            components_ = 0;
            depth_ = kPoint;
            return true;
        }
        return false;
    }
    bool end_array() override {
        if (skipping()) return leaveSkipped();
        if (depth_ == kList) {
            depth_ = kDocument;
            return true;
        }
        // A vector or a curve point closes: it must have had all three numbers.
        const bool closesVector = depth_ == kPoint || (depth_ == kInner && vector_);
        if (closesVector && components_ != 3) return false;
        if (depth_ == kPoint) vector_ = nullptr;
        depth_ = depth_ == kPoint ? kInner : kWaypoint;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool skipping() const { return skipFrom_ > 0; }
    // A value under a key the format does not know, at the document's or a waypoint's level.
    bool atSkippedKey() const { return (depth_ == kDocument || depth_ == kWaypoint) && slot_ == Slot::Skip; }
    bool scalar() const { return skipping() || atSkippedKey(); }
    bool enterSkipped() {
        if (!skipping()) skipFrom_ = depth_;
        ++depth_;
        return true;
    }
    bool leaveSkipped() {
        if (--depth_ == skipFrom_) skipFrom_ = 0;
        return true;
    }

    // The same tests as the document reader: a float must hold the value, an int must be whole and
    // in range.
    bool number(double value, std::optional<long long> whole) {
        if (skipping() || atSkippedKey()) return true;
        const bool finite = std::isfinite(value) && std::fabs(value) <= double(FLT_MAX);
        if (depth_ == kInner || depth_ == kPoint) {
            if (!vector_ || components_ >= 3 || !finite) return false;
            (*vector_)[components_++] = static_cast<float>(value);
            return true;
        }
        if (depth_ == kDocument) return slot_ == Slot::Version && whole && *whole == kNetworkVersion;
        if (depth_ != kWaypoint) return false;
        WaypointListItem& w = network.back();
        const bool isInt = whole && *whole >= -2147483647LL && *whole <= 2147483647LL;
        const int i = isInt ? static_cast<int>(*whole) : 0;
        switch (slot_) {
            case Slot::Index: w.index = i; return isInt;
            case Slot::Next: w.next = i; return isInt;
            case Slot::Left: w.left = i; return isInt;
            case Slot::Right: w.right = i; return isInt;
            case Slot::Lanes: w.lanes = i; return isInt;
            case Slot::Speed: w.speed = static_cast<float>(value); return finite;
            case Slot::LaneDistance: w.laneDistance = static_cast<float>(value); return finite;
            default: return false;
        }
    }

    int depth_ = 0;
    int skipFrom_ = 0;  // > 0 inside a passed-over value: the depth it closes back to
    Slot slot_ = Slot::Skip;
    std::uint32_t topSeen_ = 0;
    std::uint32_t seen_ = 0;  // keys of the waypoint being read
    glm::vec3* vector_ = nullptr;
    int components_ = 0;
};

}  // namespace

bool streamNetwork(std::string_view text, std::vector<WaypointListItem>& out) {
    NetworkEvents events;
    if (!json::sax_parse(text, &events) || !events.complete) return false;
    out = std::move(events.network);
    return true;
}

}  // namespace navigation
