// The scene: root objects of the live scene, the template set, look-ups, template copies,
// deferred destroys and scene loads. Its scheduler (engine/Scheduler.h) keeps the timed calls
// and routines of its components.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scheduler.h"

namespace eng {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();

    Engine& engine() const { return engine_; }
    Scheduler& scheduler() { return scheduler_; }

    // Creates a root object of the live scene (active; lifecycle runs as components are added).
    Object* createObject(std::string name);
    // Creates a root object of the template set: never active in the hierarchy, never matched
    // by look-ups, never updated. Templates are the source of copies.
    Object* createTemplate(std::string name);

    // Copies `source` (live or template) with its whole hierarchy, every component and every
    // registered field; references inside the copied hierarchy are remapped to the copy,
    // references outside stay. The copy keeps the source's local transform and active flag and
    // is placed under `parent` (null: a root) keeping its world placement when worldStays.
    Object* instantiate(const Object& source, Object* parent = nullptr, bool worldStays = true);

    // Marks `obj` for destruction at the end of the frame (rule 2): it stays a child of its
    // parent until then. Destroy notices run at that time, deepest first.
    void destroy(Object* obj);
    // Runs the pending destroys now (the frame loop calls this at the end of every frame).
    void flushDestroys();

    // Look-ups over the live scene, in hierarchy order (depth first, children in order).
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    Component* findObjectOfType(const ClassInfo& cls, bool includeInactive = false) const;
    std::vector<Component*> findObjectsOfType(const ClassInfo& cls, bool includeInactive = false) const;
    // Objects carrying `tag`, active or not, pending destroys included until their destroy
    // begins at the end of the frame (live scene only).
    int countWithTag(const std::string& tag) const;
    Object* findWithTag(const std::string& tag) const;  // first active in hierarchy
    Object* findByName(const std::string& name) const;  // first active in hierarchy
    // The first object active in the hierarchy, depth first, that `match` accepts.
    Object* findFirstActive(const std::function<bool(const Object&)>& match) const;
    // Visits every live object depth first (inactive ones too).
    void forEach(const std::function<void(Object&)>& fn) const;

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    const std::vector<std::unique_ptr<Object>>& templates() const { return templates_; }

    // Changes whenever the live scene gains or loses an object or a component, or an object
    // moves in the hierarchy: what keeps a list of the scene's components in hierarchy order
    // (the contact pass, the renderer) rebuilds it only then. Active flags, enabled flags and
    // transforms do not change it.
    uint64_t structureVersion() const { return structureVersion_; }
    void structureChanged() { ++structureVersion_; }
    // Creation notices sent so far (diagnostics: a frame in which a component woke up for the
    // first time is not a steady one).
    uint64_t awakeCount() const { return awakeCount_; }

    // A scene load: destroys every live root not marked dontDestroyOnLoad (at once, with
    // destroy notices), then `build` creates the new scene's objects.
    void load(const std::function<void(Scene&)>& build);

    // Destroys every live object at once with its notices (the end of the application); tag
    // counts read 0 for all of them from the first notice on.
    void destroyAll();

private:
    friend class Object;
    friend class Component;
    friend class Engine;

    struct Held {
        Object* obj = nullptr;
        std::weak_ptr<void> life;
    };
    struct FirstRun {
        Component* c = nullptr;
        std::weak_ptr<void> life;
    };

    // Frame phases, in the order the engine runs them (timed calls and routines run in the
    // scheduler between the updates and the late updates).
    void runFirstRuns();
    void runUpdates();

    // Lifecycle (rule 1) of a subtree that became active or inactive in the hierarchy.
    static void activateTree(Object& o);
    static void deactivateTree(Object& o);
    static void sendAwakeAndEnable(Component& c);
    static void queueFirstRun(Component& c);
    // Runs one notice, keeping exceptions out of the frame loop.
    static void notify(Component& c, const char* what, void (Component::*fn)());
    static void logError(const Object* o, const std::string& text);

    using Snapshot = std::vector<std::pair<Component*, std::weak_ptr<void>>>;
    static void gatherUpdates(const Object& o, Snapshot& out);
    struct WalkItem {
        void* item = nullptr;  // a Component or an Object, as the stretch holding it says
        std::weak_ptr<void> life;
    };
    using Walk = std::vector<WalkItem>;
    struct Stretch;
    static Walk& walkOf(Object& o, Walk& own);
    static Component* findIn(const Object& o, const ClassInfo& cls, bool includeInactive);
    static Object* firstActiveIn(Object& o, const std::function<bool(const Object&)>& match);
    void destroyNow(Object* obj);
    void destroyNotices(Object& o);
    static void markDestroying(Object& o);
    std::vector<std::unique_ptr<Object>>* containerOf(const Object& o);
    std::unique_ptr<Object> cloneTree(const Object& src,
                                      std::vector<std::pair<const Object*, Object*>>& objects,
                                      std::vector<std::pair<const Component*, Component*>>& comps);

    Engine& engine_;
    Scheduler scheduler_;  // before the objects: their components leave it as they go
    std::vector<FirstRun> firstRuns_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<std::unique_ptr<Object>> templates_;
    std::vector<Held> pendingDestroy_;
    uint64_t structureVersion_ = 1;
    uint64_t awakeCount_ = 0;
    // Room kept from frame to frame for the lists each phase walks, so a steady scene's
    // frames allocate nothing.
    Snapshot updateScratch_;
    std::vector<FirstRun> firstRunBatch_;
    Walk walk_;  // the lifecycle walks' stretches (activateTree, deactivateTree)
};

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    return static_cast<T*>(findObjectOfType(T::staticClass(), includeInactive));
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : findObjectsOfType(T::staticClass(), includeInactive))
        out.push_back(static_cast<T*>(c));
    return out;
}

// Destroy shorthand used by game code.
void destroy(Object* obj);

}  // namespace eng
