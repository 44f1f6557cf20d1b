// Unlock steps of a locked item, and restoring an unlock paid for with a video.
#include "game/ads/RewardedUnlock.h"

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "ui/Button.h"
#include "ui/Picture.h"

// Turns a locked item into a touchable one by enabling its box and switching off the parts of one
// child, its lock. The `kind` number picks that child through lockChildIndex(), which unlocking,
// the lock queries and the scene check all use. No separate locked flag is kept: isLocked() reads
// the state from the lock's picture, which unlock() switches off. At start the component repeats
// the unlock if the settings hold 1 under the item's key.
ENG_REGISTER(RewardedUnlock, eng::Component) { r.field("kind", &RewardedUnlock::kind); }

int RewardedUnlock::lockChildIndex(int kind) {
    switch (kind) {
        case 0:
            return 3;
        case 1:
            return 1;
        case 2:
            return 2;
        default:
            return -1;
    }
}

std::string RewardedUnlock::unlockKey(const eng::Object& item) {
    // "Cake" under "Shelf" gives "CakeShelf", and without a parent just "Cake". Renaming either
    // object changes the key, so an unlock stored before is no longer found.
    return item.name + (item.parent() ? item.parent()->name : std::string());
}

namespace {
template <class T>
void disable(eng::Object& o) {
    if (T* c = o.getComponent<T>()) c->setEnabled(false);
}
}  // namespace

bool RewardedUnlock::unlock(eng::Object& item, int kind) {
    const int index = lockChildIndex(kind);
    if (index < 0) return false;
    // The steps also work with no current run; the messages are then left out.
    eng::Log* log = eng::hasCurrent() ? &eng::current().log() : nullptr;
    if (auto* box = item.getComponent<eng::BoxCollider>())
        box->setEnabled(true);
    else if (log)
        log->error("Unlocking '" + item.name + "': it has no box collider");
    eng::Object* lock = item.child(static_cast<size_t>(index));
    if (!lock) {
        if (log)
            log->error("Unlocking '" + item.name + "': it has no child " + std::to_string(index) +
                       " to unlock");
        // Still true: false is kept for a kind without a lock, so a missing box or lock child
        // shows up in the log and not in the result.
        return true;
    }
    // A Sprite comes before a Picture, in the same order as in isLocked(); the two must agree, or
    // an unlocked item could still read as locked.
    if (auto* sprite = lock->getComponent<ui::Sprite>())
        sprite->setEnabled(false);
    else
        disable<ui::Picture>(*lock);
    // Hiding the picture is not enough: the lock's own box and button would remain able to take
    // touches.
    disable<eng::BoxCollider>(*lock);
    disable<ui::Button>(*lock);
    return true;
}

namespace {
// Null when the item has no RewardedUnlock, its kind has no lock, or the child is not there;
// isLocked() reads each of these as not locked.
eng::Object* lockOf(const eng::Object& item) {
    const auto* lock = item.getComponent<RewardedUnlock>();
    const int index = lock ? RewardedUnlock::lockChildIndex(lock->kind) : -1;
    return index < 0 ? nullptr : item.child(static_cast<size_t>(index));
}
}  // namespace

bool RewardedUnlock::isLocked(const eng::Object& item) {
    const eng::Object* lock = lockOf(item);
    if (!lock) return false;
    if (auto* sprite = lock->getComponent<ui::Sprite>()) return sprite->enabled();
    const auto* picture = lock->getComponent<ui::Picture>();
    return picture && picture->enabled();
}

eng::BoxCollider* RewardedUnlock::lockBox(const eng::Object& item) {
    eng::Object* lock = isLocked(item) ? lockOf(item) : nullptr;
    return lock ? lock->getComponent<eng::BoxCollider>() : nullptr;
}

void RewardedUnlock::start() {
    // Only a stored 1 unlocks. Doing it again for an item already unlocked leaves the same parts
    // on and off.
    if (engine().settings().getInt(unlockKey(object()), 0) == 1) unlock(object(), kind);
}

void RewardedUnlock::validate(eng::SceneCheck& check) const {
    const int index = lockChildIndex(kind);
    if (index < 0)
        check.error(*this, "kind", "must be 0, 1 or 2 (the kinds that have a lock)");
    else if (!object().child(static_cast<size_t>(index)))
        check.error(*this, "kind",
                    "kind " + std::to_string(kind) + " needs a lock child at index " + std::to_string(index));
}
