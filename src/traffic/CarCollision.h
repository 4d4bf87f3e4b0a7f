#pragma once

#include <string>
#include <utility>

// A vehicle in front of a traffic car; `responsible`: this car must stop for it.
struct CarCollision {
    std::string otherName;
    bool responsible = false;

    CarCollision() = default;
    CarCollision(std::string name, bool mustStop) : otherName(std::move(name)), responsible(mustStop) {}
};
