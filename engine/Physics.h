// Trigger contacts between box colliders, stepped every 0.02 s of game time (rule 7).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Scene;
class BoxCollider;

class Physics {
public:
    // Adds `gameDt` to the step clock and runs every whole 0.02 s step that is due:
    // each step reports onTriggerEnter for overlaps that began and onTriggerStay for
    // overlaps that last, to the components of each trigger collider's object (and, when
    // both colliders are triggers, to the other's object too).
    void step(Scene& scene, float gameDt);
    // Drops a collider from the contact table (disabled or destroyed). Colliders also drop
    // out by themselves: a contact only lasts while both stay alive and switched on.
    void forget(const BoxCollider* c);
    // Contacts that lasted into the last step (tests and diagnostics).
    size_t contactCount() const { return touching_.size(); }

    // A collider in one pass, held through its life token.
    struct Entry {
        BoxCollider* collider;
        std::weak_ptr<void> life;
        bool alive() const;
    };

private:
    struct Contact {
        std::weak_ptr<void> trigger, other;  // tell a destroyed collider from a new one at its address
        uint32_t triggerEpoch = 0, otherEpoch = 0;
    };
    using Key = std::pair<const BoxCollider*, const BoxCollider*>;  // (trigger, other)

    void pass(Scene& scene);
    bool lasted(const Key& key, const BoxCollider& trigger, const BoxCollider& other) const;

    double clock_ = 0.0;
    std::map<Key, Contact> touching_;
    std::vector<Entry> entries_;  // the pass's colliders; its room is kept between steps
};

}  // namespace eng
