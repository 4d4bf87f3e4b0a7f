/*
 * Forwards a component's everyday requests to the object that owns it and, through that object, to
 * the world, its scheduler and its clock. The component holds nothing but its flags, so each call
 * here goes through owner_, which GameObject::attach sets; none may run before that, a constructor
 * included.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->world().noteStructureChange();
    // The flag is already stored, so a component not yet awake or on an inactive object only
    // remembers the choice; the world is told to activate or deactivate it just when the change
    // takes effect now.
    if (!awoken_ || destroyPending_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        owner_->world().activate(this);
    } else {
        owner_->world().deactivate(this);
    }
}

SequenceId Component::startSequence(Sequence sequence) {
    // An id of 0 means that nothing was started.
    if (destroyPending_ || !owner_->activeInHierarchy()) return 0;
    return owner_->world().scheduler().start(std::move(sequence), this);
}

void Component::stopSequence(SequenceId id) { owner_->world().scheduler().stop(id); }
void Component::stopAllSequences() { owner_->world().scheduler().stopAll(this); }

void Component::invoke(std::function<void()> call, float delay) {
    owner_->world().scheduler().invoke(this, std::move(call), delay);
}

void Component::invokeRepeating(std::function<void()> call, float delay, float rate) {
    owner_->world().scheduler().invokeRepeating(this, std::move(call), delay, rate);
}

void Component::cancelInvoke() { owner_->world().scheduler().cancelInvoke(this); }
bool Component::isInvoking() const { return owner_->world().scheduler().isInvoking(this); }

const Time& Component::time() const { return owner_->world().time(); }

}  // namespace engine
