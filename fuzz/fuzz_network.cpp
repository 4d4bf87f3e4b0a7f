// The road network (network.json).
#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "navigation/NetworkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const auto doc = nlohmann::json::parse(fuzz::text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    std::vector<navigation::WaypointListItem> out;
    std::string error;
    navigation::networkFromJson(doc, "network.json", out, error);
    return 0;
}
