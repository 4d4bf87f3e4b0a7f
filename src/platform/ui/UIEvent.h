#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of handlers a control calls, in the order they were added (onClick, onValueChanged).
// Handlers may add or remove handlers while being called; the change applies from the next call.
template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    int addListener(Handler handler) {
        listeners_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
