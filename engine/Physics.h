// Trigger contacts between box colliders, stepped every 0.02 s of game time (rule 7).
#pragma once

#include <set>
#include <utility>

namespace eng {

class Scene;
class BoxCollider;

class Physics {
public:
    // Adds `gameDt` to the step clock and runs every whole 0.02 s step that is due:
    // each step reports onTriggerEnter for overlaps that began and onTriggerStay for
    // overlaps that last, to the components of each trigger collider's object.
    void step(Scene& scene, float gameDt);
    // Drops a collider from the contact table (disabled or destroyed).
    void forget(const BoxCollider* c);

private:
    double clock_ = 0.0;
    std::set<std::pair<const BoxCollider*, const BoxCollider*>> touching_;
};

}  // namespace eng
