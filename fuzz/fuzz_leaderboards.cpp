// The local leaderboard store (leaderboards.json).
#include "FuzzInput.h"
#include "platform/net/services/LocalGamesService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const auto dir = fuzz::freshFolder("haulier-fuzz-boards");
    // The file has to be in place before the service is built on the folder, so that its readers
    // meet the fuzzed text.
    fuzz::write(dir / "leaderboards.json", fuzz::text(data, size));
    engine::LocalGamesService service(dir, "Fuzz");
    service.best("board");
    return 0;
}
