// The world files: cells.json, templates.json and places.json, each reader on the same input.
#include "FuzzInput.h"
#include "content/world/WorldData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view text = fuzz::text(data, size);
    content::world::WorldData d;
    content::world::readTemplates(d, text);
    content::world::readCells(d, text);
    content::world::readPlaces(d, text);
    for (int j = 0; j < d.qtdeJ; ++j)
        for (int i = 0; i < d.qtdeI; ++i)
            if (!d.cell(i, j)) __builtin_trap();  // every cell the counts promise is there
    return 0;
}
