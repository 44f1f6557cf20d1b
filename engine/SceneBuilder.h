// Builds a scene's objects from its files (engine/SceneFiles.h): objects and def uses, ids,
// transforms, and components through the class registry. Field values wait until every
// object exists, so a reference may name an object built later; setFields() then sets them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Registry.h"

namespace eng {

class Component;
class Object;
class Scene;
class SceneCheck;
class SceneFiles;

class SceneBuilder {
public:
    SceneBuilder(Scene& scene, SceneCheck& check, const SceneFiles& files)
        : scene_(scene), check_(check), files_(files) {}

    // Builds the "objects" and "templates" of every file, in loading order. Live roots are
    // built inactive; they take their file's flag in activate().
    void build();
    // Sets every field read by build(), references resolved by id.
    void setFields();
    // Gives the live roots their file's active flag, so awake notices see a complete scene.
    void activate();

    // Every object built, live and template.
    const std::vector<Object*>& built() const { return built_; }
    const std::vector<Object*>& templateRoots() const { return templateRoots_; }
    // Forgets what was built (the caller has destroyed it).
    void forget();

    // Where a piece of JSON is being built: its file, the relative-id prefix of the innermost
    // def use, and whether it is inside a def at all.
    struct Where {
        std::string file;
        std::string prefix;
        bool inDef = false;
    };

private:
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const Json* value;
        Where where;
    };
    // An object's keys: the using object's first, where it gives them.
    struct Keys {
        const Json& own;
        const Json* overrides;
        const Json* pick(const char* key) const;
    };

    Object* buildObject(const Json& j, const Where& w, Object* parent, bool templ,
                        const Json* overrides = nullptr);
    bool withinLimits(const Json& j, const Where& w, Object* parent);
    Object* buildUse(const Json& j, const Where& w, Object* parent, bool templ);
    Object* makeObject(const std::string& name, Object* parent, bool templ);
    std::string readId(const Keys& keys, const Where& w);
    std::string readName(const Keys& keys, const Where& w, const std::string& id);
    void registerId(Object& o, const Where& w, const std::string& label);
    bool readTagAndFlag(Object& o, const Keys& keys, const Where& w, const std::string& label);
    void setTransform(Object& o, const Keys& keys, const Where& w, const std::string& label);
    void buildContents(Object& o, const Json& j, const Where& w, bool templ, const std::string& label);
    void addComponents(Object& o, const Json& list, const Where& w);
    void readComponent(Object& o, const Json& cj, const Where& w, const std::string& at);
    void place(Object& o, Object* parent, bool templ, bool active);

    void err(const Where& w, const std::string& object, const std::string& field, const std::string& msg);

    Scene& scene_;
    SceneCheck& check_;
    const SceneFiles& files_;
    std::vector<std::string> useStack_;  // defs being expanded (cycle check)
    std::map<std::string, Object*> ids_;
    std::map<std::string, std::string> idFiles_;
    std::vector<PendingField> pending_;
    std::vector<std::pair<Object*, bool>> liveRoots_;  // with their file active flag
    std::vector<Object*> templateRoots_;
    std::vector<Object*> built_;
    bool tooMany_ = false;
};

}  // namespace eng
