// The road network (network.json): the one-pass reader every load tries first, and the document
// reader behind it. What the first takes, the second must take alike.
#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "navigation/NetworkCheck.h"
#include "navigation/NetworkFile.h"
#include "navigation/NetworkStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view text = fuzz::text(data, size);
    std::vector<navigation::WaypointListItem> streamed;
    const bool plain = navigation::streamNetwork(text, streamed);
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        if (plain) __builtin_trap();  // the one-pass reader took what is not JSON
        return 0;
    }
    std::vector<navigation::WaypointListItem> out;
    std::string error;
    const bool read = navigation::networkFromJson(doc, "network.json", out, error);
    if (plain) {
        std::string invalid;
        if (read != navigation::checkNetwork(streamed, invalid) || (read && out.size() != streamed.size())) __builtin_trap();
    }
    return 0;
}
