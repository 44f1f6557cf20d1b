// Base of the components that exist once per run (play state, sound manager, gallery saver):
// Instance() yields the one in the scene, or makes one on a new object that survives loads.
// The instance reference and the quitting flag belong to the current context (one run).
#pragma once

#include <mutex>
#include <random>  // engine/Engine.h uses std::mt19937
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/PerContext.h"
#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"
#include "engine/Scene.h"

template <class T>
class Singleton : public eng::Component {
public:
    static const eng::ClassInfo& staticClass();

    static T* Instance();

    // The instance going away means the game is shutting down: never make another.
    void onDestroy() override { markQuitting(); }

    static inline eng::ContextFlag<Singleton<T>> applicationIsQuitting;

protected:
    static void markQuitting() { applicationIsQuitting = true; }

    static inline eng::ContextRef<T, Singleton<T>> _instance;
    // Re-entrant: a component made by Instance() may ask for the instance again from its own
    // creation notice (the play state does), on the same thread, before the first call returns.
    static std::recursive_mutex& _lock() {
        static std::recursive_mutex m;
        return m;
    }

private:
    static const std::string& typeName() { return T::staticClass().name; }
};

template <class T>
const eng::ClassInfo& Singleton<T>::staticClass() {
    // Abstract and unnamed in the registry: derived classes carry the names.
    static const eng::ClassInfo info = eng::ClassBuilder<Singleton<T>>::buildAbstract(
        "Singleton", &eng::Component::staticClass(), [](eng::ClassBuilder<Singleton<T>>&) {});
    return info;
}

template <class T>
T* Singleton<T>::Instance() {
    if (!eng::hasCurrent()) return nullptr;
    eng::Engine& engine = eng::current();
    if (applicationIsQuitting) {
        engine.log().warning("[Singleton] Instance '" + typeName() +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(_lock());
    if (T* known = _instance.get()) return known;

    eng::Scene& scene = engine.scene();
    _instance.reset(scene.template findObjectOfType<T>(false));
    if (scene.template findObjectsOfType<T>(false).size() >= 2) {
        engine.log().error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopenning the scene might fix it.");
        return _instance.get();
    }
    if (!_instance) {
        eng::Object* obj = scene.createObject("(singleton) " + typeName());
        _instance.reset(obj->template addComponent<T>());
        obj->dontDestroyOnLoad = true;
        engine.log().info("[Singleton] An instance of " + typeName() + " is needed in the scene, so '" +
                          obj->name + " (eng::Object)' was created with DontDestroyOnLoad.");
    } else {
        engine.log().info("[Singleton] Using instance already created: " + _instance->object().name);
    }
    return _instance.get();
}
