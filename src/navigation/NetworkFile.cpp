/*
 * Converts the road network between waypoint records and JSON, and loads and saves it on disk.
 * Loading takes the whole file into memory and tries the one-pass stream reader first; if that
 * declines, the text is parsed into a JSON document and read key by key, which gives located error
 * messages. Both ways fill a local list, pass it through checkNetwork and only then move it to the
 * caller. Saving builds the document with networkToJson and goes through a temporary file.
 */
#include "navigation/NetworkFile.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "navigation/NetworkCheck.h"
#include "navigation/NetworkStream.h"
#include "platform/core/Log.h"

namespace navigation {
namespace {

using nlohmann::json;

// A float widens to double without loss, so the cast in readFiniteFloat gives back the same float.
json vec3ToJson(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

// A JSON number as a float, refused when a float cannot hold it (1e39 would become infinite).
bool readFiniteFloat(const json& j, float& value) {
    // Whole numbers convert too, so 80 and 80.0 read the same. The range test has to come before
    // the cast, because casting a double outside float's range is undefined.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return false;
    value = static_cast<float>(v);
    return true;
}

// Each reader fills `value` or explains what is wrong with the key, without the location prefix.
bool readVec3(const json& j, glm::vec3& value, std::string& why) {
    if (!j.is_array() || j.size() != 3) {
        why = "expected an array of 3 numbers";
        return false;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        if (!j[c].is_number()) {
            why = "element " + std::to_string(c) + " is not a number";
            return false;
        }
        // Components are written as they are read, so a failure at element 2 leaves the first two
        // already changed; the caller has to drop the record then.
        if (!readFiniteFloat(j[c], value[static_cast<int>(c)])) {
            why = "element " + std::to_string(c) + " is not a finite number: " + j[c].dump();
            return false;
        }
    }
    return true;
}

bool readFloat(const json& j, float& value, std::string& why) {
    if (!j.is_number()) {
        why = "expected a number";
        return false;
    }
    if (!readFiniteFloat(j, value)) {
        why = "not a finite number: " + j.dump();
        return false;
    }
    return true;
}

bool readInt(const json& j, int& value, std::string& why) {
    // The test is on the JSON type, not the value: 2 is accepted, 2.0 is a floating-point number
    // and is refused.
    if (!j.is_number_integer()) {
        why = "expected a whole number";
        return false;
    }
    const auto v = j.get<long long>();
    // The range is symmetric, as in the stream reader: -2147483647 is the lowest value taken, and
    // -2147483648 is refused although an int could hold it.
    if (v < -2147483647LL || v > 2147483647LL) {
        why = "out of range";
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool readBool(const json& j, bool& value, std::string& why) {
    if (!j.is_boolean()) {
        why = "expected true or false";
        return false;
    }
    value = j.get<bool>();
    return true;
}

bool readPoints(const json& j, std::vector<glm::vec3>& value, std::string& why) {
    if (!j.is_array()) {
        why = "expected an array of points";
        return false;
    }
    // Sized first so that readVec3 can fill each point in place. An empty array succeeds here;
    // checkNetwork refuses it later if bezier is set.
    value.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!readVec3(j[i], value[i], why)) {
            // Puts the point in front of readVec3's reason, as in "point 2: element 0 is not a
            // number".
            why = "point " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace

json networkToJson(const std::vector<WaypointListItem>& network) {
    json waypoints = json::array();
    for (const WaypointListItem& w : network) {
        // Made an array explicitly: a default json value is null, so a waypoint without curve
        // points would be written as null, which readPoints refuses.
        json points = json::array();
        for (const glm::vec3& p : w.positionsBezier) points.push_back(vec3ToJson(p));
        waypoints.push_back(json{{"index", w.index},
                                 {"speed", w.speed},
                                 {"position", vec3ToJson(w.position)},
                                 {"rotation", vec3ToJson(w.rotation)},
                                 {"next", w.next},
                                 {"left", w.left},
                                 {"right", w.right},
                                 {"lanes", w.lanes},
                                 {"laneDistance", w.laneDistance},
                                 {"crossing", w.crossing},
                                 {"notSpawner", w.notSpawner},
                                 {"redLight", w.redLight},
                                 {"bezier", w.bezier},
                                 {"positionsBezier", std::move(points)}});
    }
    return json{{"format", kNetworkFormat}, {"version", kNetworkVersion}, {"waypoints", std::move(waypoints)}};
}

// Checks the format, version and list keys before any record, then reads each record and finally
// tests the network as a whole. Unknown keys are passed over because only known ones are looked
// up.
bool networkFromJson(const json& document, std::string_view sourceName, std::vector<WaypointListItem>& out,
                     std::string& error) {
    const std::string source(sourceName);
    auto fail = [&](const std::string& what) {
        error = source + ": " + what;
        return false;
    };
    if (!document.is_object()) return fail("expected a JSON object at the top level");
    // The document is const, and operator[] on a const JSON object must not be given an absent
    // key, so contains comes first here and in the tests below.
    if (!document.contains("format") || document["format"] != kNetworkFormat) {
        return fail("key \"format\" must be \"" + std::string(kNetworkFormat) + "\"");
    }
    if (!document.contains("version") || !document["version"].is_number_integer()) {
        return fail("key \"version\" must be a whole number");
    }
    if (document["version"].get<long long>() != kNetworkVersion) {
        return fail("version " + document["version"].dump() + " is not supported (expected " +
                    std::to_string(kNetworkVersion) + ")");
    }
    if (!document.contains("waypoints") || !document["waypoints"].is_array()) {
        return fail("key \"waypoints\" must be an array");
    }

    const json& list = document["waypoints"];
    // Records start with the defaults of WaypointListItem, which is what an absent optional key
    // leaves in place.
    std::vector<WaypointListItem> network(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        // Counts by array position rather than by the record's own index, since index may be the
        // very key that is wrong.
        const std::string where = "waypoints[" + std::to_string(i) + "]";
        if (!entry.is_object()) return fail(where + ": expected an object");
        WaypointListItem& w = network[i];
        std::string why;
        // Key, whether it must be present, and how to read it.
        auto field = [&](const char* key, bool required, auto&& read) {
            // An absent optional key counts as success without calling the reader; an absent
            // required key fails with "missing".
            const auto it = entry.find(key);
            if (it == entry.end()) {
                if (required) why = "missing";
                return !required;
            }
            return read(*it);
        };
        bool ok = true;
        const char* badKey = nullptr;
        auto check = [&](const char* key, bool result) {
            if (ok && !result) {
                ok = false;
                badKey = key;
            }
        };
        check("index", field("index", true, [&](const json& j) { return readInt(j, w.index, why); }));
        check("speed", field("speed", true, [&](const json& j) { return readFloat(j, w.speed, why); }));
        check("position", field("position", true, [&](const json& j) { return readVec3(j, w.position, why); }));
        check("next", field("next", true, [&](const json& j) { return readInt(j, w.next, why); }));
        check("left", field("left", true, [&](const json& j) { return readInt(j, w.left, why); }));
        check("right", field("right", true, [&](const json& j) { return readInt(j, w.right, why); }));
        check("rotation", field("rotation", false, [&](const json& j) { return readVec3(j, w.rotation, why); }));
        check("lanes", field("lanes", false, [&](const json& j) { return readInt(j, w.lanes, why); }));
        check("laneDistance",
              field("laneDistance", false, [&](const json& j) { return readFloat(j, w.laneDistance, why); }));
        check("crossing", field("crossing", false, [&](const json& j) { return readBool(j, w.crossing, why); }));
        check("notSpawner", field("notSpawner", false, [&](const json& j) { return readBool(j, w.notSpawner, why); }));
        check("redLight", field("redLight", false, [&](const json& j) { return readBool(j, w.redLight, why); }));
        check("bezier", field("bezier", false, [&](const json& j) { return readBool(j, w.bezier, why); }));
        // Has to come after the bezier key has been read, because that value decides whether the
        // points are required. With bezier false they are still read if present.
        check("positionsBezier", field("positionsBezier", w.bezier,
                                       [&](const json& j) { return readPoints(j, w.positionsBezier, why); }));
        if (!ok) return fail(where + ".\"" + badKey + "\": " + why);
    }

    std::string invalid;
    // Needs the complete list: a link may point forward, so record 0 with next 5 can be judged
    // only once the number of records and their positions are known.
    if (!checkNetwork(network, invalid)) return fail(invalid);
    out = std::move(network);
    error.clear();
    return true;
}

bool loadNetworkFile(const std::string& path, std::vector<WaypointListItem>& out) {
    // Binary mode keeps the size found by seeking equal to the number of bytes read, with no
    // line-end conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::error(path + ": cannot open road network file");
        return false;
    }
    // Parsed from memory: the stream reader costs about as much again as the parse itself.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // An empty file skips the read and leaves the text empty; both readers refuse it, and it is
    // logged as not valid JSON.
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
    }
    // Also catches a short read: read sets the fail state when fewer bytes arrive than were asked
    // for.
    if (!in) {
        engine::Log::error(path + ": cannot read road network file");
        return false;
    }
    std::vector<WaypointListItem> network;
    if (streamNetwork(text, network)) {
        std::string invalid;
        // The stream reader vouches only for keys and types. Records that fail here are not handed
        // to the document reader, which would run the same check.
        if (!checkNetwork(network, invalid)) {
            engine::Log::error(path + ": " + invalid);
            return false;
        }
        out = std::move(network);
        return true;
    }
    // Not a plain network file: the document reader names what is wrong (or reads what it allows).
    json document = json::parse(text, nullptr, false);
    // The last argument of parse turns exceptions off, so malformed text arrives as a discarded
    // value instead.
    if (document.is_discarded()) {
        engine::Log::error(path + ": not valid JSON");
        return false;
    }
    std::string error;
    // The path goes in as the source name, so the message already starts with it and is logged
    // without another prefix.
    if (!networkFromJson(document, path, out, error)) {
        engine::Log::error(error);
        return false;
    }
    return true;
}

// Writes the records as given; checkNetwork runs on loading, not here.
bool saveNetworkFile(const std::string& path, const std::vector<WaypointListItem>& network) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename, which some platforms refuse on an
        // open file.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            engine::Log::error(temporary + ": cannot write road network file");
            return false;
        }
        file << networkToJson(network).dump(1) << '\n';
        // Pushes buffered text out so that a full disk shows in the stream state before the target
        // is replaced.
        file.flush();
        if (!file) {
            engine::Log::error(temporary + ": write failed");
            file.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The target is touched only here, once the whole text has been written; if the rename fails,
    // the temporary file is removed.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        engine::Log::error(path + ": cannot replace road network file");
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace navigation
