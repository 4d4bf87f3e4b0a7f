/*
 * Delivers events to handlers chosen by the event's static type. subscribe() wraps the typed
 * handler in one taking a void pointer and files it under the type's key; publish() looks up the
 * same key, which is what makes the cast back valid. Delivery runs over a copy of the list, then
 * entries with dead owners are swept from all channels.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace engine {

// Typed publish/subscribe. A subscription held by an owner ends when the owner is destroyed.
class Notifications {
public:
    using Token = std::uint64_t;

    template <class Event> Token subscribe(std::function<void(const Event&)> handler, const Object* owner = nullptr) {
        Token token = nextToken_++;
        auto& list = channels_[key<Event>()];
        list.push_back({token, owner ? owner->handleId() : HandleId{}, owner != nullptr,
                        [h = std::move(handler)](const void* e) { h(*static_cast<const Event*>(e)); }});
        return token;
    }

    template <class Event> void publish(const Event& event) {
        auto it = channels_.find(key<Event>());
        if (it == channels_.end()) return;
        // Handlers may subscribe or unsubscribe while we deliver: walk a snapshot.
        std::vector<Entry> snapshot = it->second;
        for (const Entry& e : snapshot) {
            if (e.hasOwner && !handles::resolve(e.owner)) continue;
            // An earlier handler in this snapshot may have unsubscribed this one. A handler added
            // during delivery is not in the snapshot and waits for the next publish.
            if (!isLive(e.token)) continue;
            e.call(&event);
        }
        prune();
    }

    void unsubscribe(Token token);
    void clear() { channels_.clear(); }
    std::size_t subscriberCount() const;

private:
    struct Entry {
        Token token;
        HandleId owner;
        // Tells a subscription without an owner from one whose owner has died, as both handles
        // resolve to null.
        bool hasOwner;
        std::function<void(const void*)> call;
    };
    // Each Event type instantiates its own static, whose address serves as the map key.
    template <class Event> static const void* key() {
        static const char tag = 0;
        return &tag;
    }
    bool isLive(Token token) const;
    void prune();

    std::map<const void*, std::vector<Entry>> channels_;
    Token nextToken_ = 1;
};

}  // namespace engine
