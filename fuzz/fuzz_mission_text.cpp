// Mission texts of the trucks.
#include "FuzzInput.h"
#include "gameplay/MissionText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    // The path is fixed and the text is passed in, so just the content varies.
    gameplay::missions::readMission("Missions/fuzz/0.txt", fuzz::text(data, size));
    return 0;
}
