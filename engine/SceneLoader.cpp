// The scene loader: reads the scene files, builds their objects, sets their fields, checks
// every component, then wakes the scene; on any error it clears what it built.
#include "engine/SceneLoader.h"

#include "engine/Binding.h"
#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneFiles.h"

namespace eng {

namespace {

class Loader {
public:
    Loader(Scene& scene, SceneCheck& check)
        : scene_(scene), check_(check), files_(check), builder_(scene, check, files_) {}

    // The steps of a load, in order; false at the first step that leaves errors.
    bool run(const std::string& rootFile);
    // Destroys what a failed load built.
    void clear();

private:
    // Pictures and clips named by a component's fields exist.
    void checkAssets(const Component& c);
    // Bindings resolved to their operations, the asset check and each component's own
    // validate(), for every built component.
    void checkComponents();

    Scene& scene_;
    SceneCheck& check_;
    SceneFiles files_;
    SceneBuilder builder_;
};

bool Loader::run(const std::string& rootFile) {
    files_.read(rootFile);
    if (!check_.ok()) return false;  // without every file the rest would only add noise
    builder_.build();
    builder_.setFields();
    checkMessageReceivers(check_, rootFile);
    checkComponents();
    if (!check_.ok()) return false;
    builder_.activate();
    return true;
}

void Loader::checkComponents() {
    for (Object* o : builder_.built()) {
        for (auto& c : o->components()) {
            resolveBindings(*c, check_);
            checkAssets(*c);
            try {
                c->validate(check_);
            } catch (const std::exception& e) {
                check_.error(*c, "", std::string("check failed: ") + e.what());
            }
        }
    }
}

void Loader::checkAssets(const Component& c) {
    for (const FieldInfo* f : c.classInfo().allFields()) {
        const FieldKind kind = f->kind == FieldKind::Array ? f->element : f->kind;
        if (kind != FieldKind::Picture && kind != FieldKind::Clip) continue;
        const auto& exists = kind == FieldKind::Picture ? check_.pictureExists : check_.clipExists;
        if (!exists || !f->get) continue;
        Json v;
        try {
            v = f->get(c);
        } catch (const std::exception&) {
            continue;
        }
        std::vector<std::string> names;
        if (v.is_string()) names.push_back(v.get<std::string>());
        if (v.is_array())
            for (auto& e : v)
                if (e.is_string()) names.push_back(e.get<std::string>());
        for (auto& n : names)
            if (!n.empty() && !exists(n))
                check_.error(c, f->name,
                             (kind == FieldKind::Picture ? "unknown picture '" : "unknown clip '") + n + "'");
    }
}

void Loader::clear() {
    for (Object* t : builder_.templateRoots()) scene_.destroy(t);
    builder_.forget();
    scene_.flushDestroys();
    scene_.load([](Scene&) {});
}

}  // namespace

bool loadScene(Scene& scene, const std::string& rootFile, SceneCheck& check) {
    Loader loader(scene, check);
    bool ok = false;
    try {
        scene.load([&](Scene&) { ok = loader.run(rootFile); });
    } catch (const std::exception& e) {
        check.error(rootFile, "", "", std::string("scene load failed: ") + e.what());
        ok = false;
    }
    if (!ok) {
        if (check.ok()) check.error(rootFile, "", "", "scene load failed");
        try {
            loader.clear();
        } catch (const std::exception&) {
        }
    }
    return ok;
}

}  // namespace eng
