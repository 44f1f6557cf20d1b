// Trigger contacts between box colliders, stepped every 0.02 s of game time (rule 7).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Scene;
class Object;
class BoxCollider;
class Component;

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

    // A collider of the scene, held through its life token.
    struct Entry {
        BoxCollider* collider;
        std::weak_ptr<void> life;
        bool live = false;                             // switched on when the pass began
        float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;  // its box when the pass began
        bool alive() const;
    };

private:
    using Key = std::pair<const BoxCollider*, const BoxCollider*>;  // (trigger, other)
    struct Contact {
        Key key;
        std::weak_ptr<void> trigger, other;  // tell a destroyed collider from a new one at its address
        uint32_t triggerEpoch = 0, otherEpoch = 0;
    };

    void pass(Scene& scene);
    // The scene's colliders in hierarchy order, found again only when the scene's structure
    // changed since the last pass.
    void refresh(Scene& scene);
    void collect(const Object& o);
    bool lasted(const Key& key, const BoxCollider& trigger, const BoxCollider& other) const;
    enum class Notice { Enter, Stay };
    void notify(const Entry& receiver, const Entry& other, Notice kind);

    double clock_ = 0.0;
    const Scene* scene_ = nullptr;
    uint64_t structure_ = 0;
    std::vector<Entry> entries_;
    // The contacts of the last pass and of this one, each sorted by key; their room is kept.
    std::vector<Contact> touching_, now_;
    // The receiving object's components during one notice.
    std::vector<std::pair<Component*, std::weak_ptr<void>>> receivers_;
};

}  // namespace eng
