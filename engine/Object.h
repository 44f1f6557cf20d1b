// A scene object: name, tag, active flag, parent and children, transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

class Scene;

class Object {
public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";

    // Active flag (rule 1 lifecycle runs on changes of activeInHierarchy).
    bool activeSelf() const { return active_; }
    void setActive(bool on);
    bool activeInHierarchy() const;

    // Hierarchy. Children are owned by their parent; roots by the scene.
    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    size_t childCount() const { return children_.size(); }
    // Moves this object under `newParent` (null: a root of its scene). With worldStays the
    // world position, rotation and scale are kept, otherwise the local ones.
    void setParent(Object* newParent, bool worldStays = true);
    Object* findChild(std::string_view childName) const;  // direct children only

    // Transform. Local values are in the parent's space. The world values are cached: each
    // object keeps the local values and the parent's world stamp its world transform was made
    // from, so a read recomputes only the objects on its chain that moved (or whose parent
    // moved) since the last read, with one product each.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1.f, 1.f, 1.f};
    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    Quat rotation() const;  // world
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    // position() and lossyScale() from one read of the world transform.
    void positionAndScale(Vec3& position, Vec3& scale) const;
    // World point of a local point of this object, and back.
    Vec3 toWorld(Vec3 local) const;
    Vec3 toLocal(Vec3 world) const;

    // Components.
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(T::staticClass()));
    }
    Component* addComponent(const ClassInfo& cls);
    template <class T>
    T* getComponent() const;  // first component of class T or derived, enabled or not
    template <class T>
    std::vector<T*> getComponents() const;
    Component* getComponent(const ClassInfo& cls) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Scene membership.
    Scene* scene() const { return scene_; }
    bool isTemplate() const;  // belongs to the template set, not the live scene
    bool dontDestroyOnLoad = false;
    bool destroyPending() const { return destroyPending_; }
    // The destroy has begun (end of frame, scene load or shutdown): no longer counted by tag.
    bool destroying() const { return destroying_; }

    // Scene-file identity (unique within the loaded files), used by references.
    std::string id;

    const std::shared_ptr<void>& lifeToken() const { return life_; }

private:
    friend class Scene;
    friend class Component;
    // The world transform and what it was made from (stamp 0: never made).
    struct World {
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale;
        const Object* parent = nullptr;
        uint64_t parentStamp = 0;
        uint64_t stamp = 0;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const World& world() const;
    mutable World world_;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool active_ = true;
    bool destroyPending_ = false;
    bool destroying_ = false;
    bool template_ = false;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<void> life_;
};

template <class T>
T* Object::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace eng

#include "engine/RegistryBuilderImpl.h"
