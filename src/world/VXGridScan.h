#pragma once

#include <string_view>
#include <vector>

#include "world/VXGridItem.h"

// One pass over a cell table in the plain JSON the world generator writes, without building a
// document. Returns false, leaving the outputs alone, at anything else (escapes, text outside
// ASCII, a duplicate key, a value of the wrong kind, a count out of range): the document reader
// then reads it, or names what is wrong with it.
bool scanCellTable(std::string_view text, std::vector<VXGridItem>& lst, int& qtdeI, int& qtdeJ);
