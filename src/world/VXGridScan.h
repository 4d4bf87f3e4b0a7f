#pragma once

#include <string_view>
#include <vector>

#include "world/VXGridItem.h"

// One pass over a cell table in the plain JSON the world generator writes, without building a
// document. Returns false, leaving the outputs alone, at anything else (escapes, text outside
// ASCII, a duplicate key, a value of the wrong kind, a count out of range): the document reader
// then reads it, or names what is wrong with it.
//
// `keys`, when given, gets for each cell the grid place it names ("i" and "j", whole numbers,
// 0 where absent) and whether it has a position and turn at all, for readers that need them.
struct CellKeys {
    int i = 0, j = 0;
    bool position = false, eulerAngles = false;
};
bool scanCellTable(std::string_view text, std::vector<VXGridItem>& lst, int& qtdeI, int& qtdeJ,
                   std::vector<CellKeys>* keys = nullptr);
