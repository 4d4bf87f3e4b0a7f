#pragma once

#include <string_view>
#include <vector>

#include "navigation/Placa.h"
#include "platform/core/Handle.h"
#include "world/VXGridItem.h"

// Writes a cell's sign texts into a tile's signs: group k of item.textos (split at '@') goes to
// sign k, part m of the group (split at '|') to the sign's line m; positions and sizes are taken
// in the order of all lines of all signs. Data that falls short of the signs' lines changes
// nothing and returns false. Allocates nothing once the lines' strings have room for the texts.
bool fillSigns(const VXGridItem& item, const std::vector<engine::Ref<Placa>>& placas);

// Part k of text split at separator; false when there are fewer parts.
bool splitPart(std::string_view text, char separator, std::size_t k, std::string_view& out);
