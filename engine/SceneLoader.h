// The scene as data: JSON files under assets/scene, loaded and checked before the first frame.
//
// File format (one root file, which may include others):
//   { "include": ["panels/main_menu.json", ...],
//     "objects":   [ OBJECT, ... ],     // live scene roots
//     "templates": [ OBJECT, ... ] }    // template roots (copied at run time, never live)
//   OBJECT = { "id": "unique.id", "name": "Bowl", "tag": "bowl", "active": true,
//              "position": [x,y,z], "rotation": [x,y,z] (Euler degrees) or z, "scale": [x,y,z] or s,
//              "components": [ { "type": "ClassName", "enabled": true, FIELD: VALUE, ... } ],
//              "children": [ OBJECT, ... ] }
//   Reference fields hold an object id ("mixing.bowl"); null or "" is empty. Component
//   references pick the first component of the field's class on that object. Arrays are JSON
//   arrays. Enums take their value name or number. Bindings:
//   { "event": "click", "target": "id", "component": "Class", "op": "Name", "arg": "id", "number": 0 }
// Ids are unique across all files; an object without an id cannot be referenced.
#pragma once

#include <string>
#include <vector>

#include "engine/Registry.h"

namespace eng {

class Scene;
class Object;
class Component;

// Collects load-time errors; each names the file, the object and the field.
class SceneCheck {
public:
    void error(const Component& c, const std::string& field, const std::string& message);
    void error(const std::string& file, const std::string& object, const std::string& field,
               const std::string& message);
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }
    // Where each object came from (filled by the loader).
    std::string fileOf(const Object& o) const;
    void setFile(const Object& o, std::string file);
    // Asset look-ups the checks may use (set by the app; empty functions accept anything).
    std::function<bool(const std::string&)> pictureExists;
    std::function<bool(const std::string&)> clipExists;

private:
    std::vector<std::string> errors_;
    std::vector<std::pair<const Object*, std::string>> files_;
};

// Loads `rootFile` into `scene` (live objects are created inactive-first and activated after
// every field is set, so awake notices see a complete scene; templates stay dormant).
// Every component's validate() runs before the first frame. Returns false with errors in
// `check` (nothing is left half-built: the scene is cleared on failure).
bool loadScene(Scene& scene, const std::string& rootFile, SceneCheck& check);

}  // namespace eng
