/*
 * Removes subscriptions by token or once their owner is gone, and answers the liveness test that
 * publish() makes before each call.
 */
#include "platform/core/Notifications.h"

#include <algorithm>

namespace engine {

// The token does not tell its event type, so every channel is searched; an unknown token changes
// nothing.
void Notifications::unsubscribe(Token token) {
    for (auto& [key, list] : channels_) {
        std::erase_if(list, [&](const Entry& e) { return e.token == token; });
    }
}

bool Notifications::isLive(Token token) const {
    for (const auto& [key, list] : channels_) {
        for (const Entry& e : list) {
            if (e.token == token) return true;
        }
    }
    return false;
}

void Notifications::prune() {
    for (auto& [key, list] : channels_) {
        std::erase_if(list, [](const Entry& e) { return e.hasOwner && !handles::resolve(e.owner); });
    }
}

std::size_t Notifications::subscriberCount() const {
    std::size_t n = 0;
    for (const auto& [key, list] : channels_) n += list.size();
    return n;
}

}  // namespace engine
