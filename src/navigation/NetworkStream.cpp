#include "navigation/NetworkStream.h"

#include <cfloat>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "navigation/NetworkFile.h"
#include "shared/PlainJson.h"

namespace navigation {
namespace {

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

// What the scanner finds, in document order; each returns false at anything the format does not take.
class NetworkEvents {
public:
    std::vector<WaypointListItem> network;
    bool complete = false;

    bool null() { return scalar(); }
    bool boolean(bool value) {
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
    bool number_integer(std::int64_t value) { return number(static_cast<double>(value), value); }
    bool number_unsigned(std::uint64_t value) {
        // Beyond an int it is refused anyway; the document reader says so.
        return number(static_cast<double>(value),
                      value <= 2147483647u ? std::optional<long long>(static_cast<long long>(value)) : std::nullopt);
    }
    bool number_float(double value) { return number(value, std::nullopt); }
    bool string(std::string_view value) {
        if (skipping() || atSkippedKey()) return true;
        return depth_ == kDocument && slot_ == Slot::Format && value == kNetworkFormat;
    }

    bool start_object() {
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
    bool key(std::string_view key) {
        if (skipping()) return true;
        std::uint32_t& seen = depth_ == kDocument ? topSeen_ : seen_;
        slot_ = slotOf(depth_ == kDocument ? std::span<const KeySlot>(kTopKeys) : std::span<const KeySlot>(kWaypointKeys), key);
        if (slot_ == Slot::Skip) return true;
        if (seen & bit(slot_)) return false;  // which of two values counts is the document's call
        seen |= bit(slot_);
        return true;
    }
    bool end_object() {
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
    bool start_array() {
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
    bool end_array() {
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

// JSON as the world generator writes it: strings are plain ASCII without escapes. Anything else
// (an escape, other text, a nesting deeper than any network has, a number a double cannot hold)
// stops it like a broken file, and the document reader takes over. Numbers convert as the
// document reader converts them: a whole number that fits 64 bits stays whole, the rest is the
// nearest double.
class Scanner : shared::PlainJsonCursor {
public:
    Scanner(std::string_view text, NetworkEvents& events) : PlainJsonCursor(text), events_(events) {}

    bool document() {
        if (!value(0)) return false;
        skipSpace();
        return at_ == end_;
    }

private:
    static constexpr int kDeepest = 16;

    bool value(int depth) {
        skipSpace();
        if (at_ == end_ || depth > kDeepest) return false;
        std::string_view text;
        switch (*at_) {
            case '{': return object(depth);
            case '[': return array(depth);
            case '"': return string(text) && events_.string(text);
            case 't': return literal("true") && events_.boolean(true);
            case 'f': return literal("false") && events_.boolean(false);
            case 'n': return literal("null") && events_.null();
            default: return number();
        }
    }
    bool object(int depth) {
        ++at_;
        if (!events_.start_object()) return false;
        if (next('}')) return events_.end_object();
        do {
            std::string_view key;
            skipSpace();
            if (at_ == end_ || *at_ != '"' || !string(key) || !events_.key(key) || !next(':') || !value(depth + 1))
                return false;
        } while (next(','));
        return next('}') && events_.end_object();
    }
    bool array(int depth) {
        ++at_;
        if (!events_.start_array()) return false;
        if (next(']')) return events_.end_array();
        do {
            if (!value(depth + 1)) return false;
        } while (next(','));
        return next(']') && events_.end_array();
    }
    bool number() {
        const char* start = at_;
        bool whole = false;
        if (!numberText(whole)) return false;
        if (whole && *start == '-') {
            std::int64_t v = 0;
            if (const auto r = std::from_chars(start, at_, v); r.ec == std::errc() && r.ptr == at_) return events_.number_integer(v);
        } else if (whole) {
            std::uint64_t v = 0;
            if (const auto r = std::from_chars(start, at_, v); r.ec == std::errc() && r.ptr == at_) return events_.number_unsigned(v);
        }
        double v = 0.0;
        const auto r = std::from_chars(start, at_, v);
        return r.ec == std::errc() && r.ptr == at_ && events_.number_float(v);
    }

    NetworkEvents& events_;
};

}  // namespace

bool streamNetwork(std::string_view text, std::vector<WaypointListItem>& out) {
    NetworkEvents events;
    if (!Scanner(text, events).document() || !events.complete) return false;
    out = std::move(events.network);
    return true;
}

}  // namespace navigation
