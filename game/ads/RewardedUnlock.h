// A locked item that a rewarded video can unlock. The unlock steps are shared with the ad
// manager's reward handler; the component puts a stored unlock back each time the item appears.
#pragma once

#include <string>

#include "engine/Component.h"

namespace eng {
class BoxCollider;
}

class RewardedUnlock : public eng::Component {
    ENG_COMPONENT(RewardedUnlock)
public:
    int kind = 0;  // which child of the item is its lock (see lockChildIndex)

    // The lock child of an item of `kind`: 0 -> 3 (the fourth child), 1 -> 1, 2 -> 2;
    // -1 for any other kind (no lock: nothing to unlock).
    static int lockChildIndex(int kind);
    // The stored key of an item's unlock: its name followed directly by its parent's name.
    static std::string unlockKey(const eng::Object& item);
    // Makes the item touchable and takes its lock away. False when `kind` has no lock child.
    static bool unlock(eng::Object& item, int kind);
    // Whether `item` carries a lock that is still on (its lock picture still shows), and the
    // box of that lock (null when the item has no lock left).
    static bool isLocked(const eng::Object& item);
    static eng::BoxCollider* lockBox(const eng::Object& item);

    void start() override;
    void validate(eng::SceneCheck& check) const override;
};
