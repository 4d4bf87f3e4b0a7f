#pragma once

#include <array>
#include <string_view>

// The thirteen trucks in list order, with the selection list's title and description.
namespace gameplay::trucks {

struct Entry {
    std::string_view id;
    std::string_view title;
    std::string_view description;
};
const std::array<Entry, 13>& catalogue();
const Entry* find(std::string_view id);

}  // namespace gameplay::trucks
