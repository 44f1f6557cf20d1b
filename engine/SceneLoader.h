// The scene as data: JSON files under assets/scene, loaded and checked before the first frame.
//
// File format (one root file, which may include others):
//   { "include": ["panels/main_menu.json", ...],   // paths relative to the including file
//     "defs":      { "NAME": OBJECT, ... },   // reusable objects, built only where used
//     "objects":   [ OBJECT, ... ],     // live scene roots
//     "templates": [ OBJECT, ... ] }    // template roots (copied at run time, never live)
//   OBJECT = { "id": "unique.id", "name": "Bowl", "tag": "bowl", "active": true,
//              "position": [x,y,z], "rotation": [x,y,z] (Euler degrees) or z, "scale": [x,y,z] or s,
//              "components": [ { "type": "ClassName", "enabled": true, FIELD: VALUE, ... } ],
//              "children": [ OBJECT, ... ] }
//   Reference fields hold an object id ("mixing.bowl"); null or "" is empty. Component
//   references pick the first component of the field's class on that object. Arrays are JSON
//   arrays. Enums take their value's word or number (the words of each enum are written once,
//   in its EnumTraits table: a tween's "curve" is "linear", "easeIn", "easeOut" or "easeInOut").
//   Bindings ("event": "click", "press", "down", "up" or "finished"):
//   { "event": "click", "target": "id", "component": "Class", "op": "Name", "arg": "id", "number": 0 }
//   { "event": "click", "message": "ActiveNextITem" }   // sends a declared message upward
//   A binding is resolved to its class and operation once every field is set; a target, class,
//   operation or message that is not there is an error of the binding's field. A declared
//   message that no registered class receives is an error of the root file.
// Ids are unique across all files; an object without an id cannot be referenced.
//
// Using a def: OBJECT = { "use": "NAME", "id": ..., "name": ..., "tag": ..., "active": ...,
//   "position": ..., "rotation": ..., "scale": ... } builds the def's object (with its whole
//   hierarchy), the keys given here replacing the def's own; no other keys go with "use".
//   Defs are visible from every loaded file, and their names are unique. Inside a def, ids and
//   references that start with "~" are relative to the object that uses it: "~x" becomes
//   USINGID + "~x" (so one button bar can sit on several panels), and such a def needs an
//   "id" on the using object. Defs may use other defs (not themselves).
//
// Loading order: a file's includes come first (depth first, each file once), then its own
// objects and templates. An include cycle or a missing file is an error. Position and scale
// arrays may leave out z ([x, y]). Objects nest at most 64 levels deep. A "comment" key is allowed anywhere
// and ignored; any other unknown key is an error.
//
// Errors name the file, the object (its id, else its path of names) and the field:
//   "panels/menu.json: object 'menu.play', field 'Bindings.bindings': unknown id 'menu.pley'"
// Syntax errors give the line and column: "panels/menu.json:12:5: JSON syntax error: ...".
#pragma once

#include <string>

#include "engine/SceneCheck.h"

namespace eng {

class Scene;

// Loads `rootFile` into `scene` as a scene load (live roots that do not survive loads go
// first). Live objects are built inactive and activated with their file flags once every
// field is set, roots last, so awake notices see a complete scene; templates stay dormant.
// Every component's validate() runs before the first frame. Returns false with errors in
// `check` (nothing is left half-built: what was built is cleared on failure).
bool loadScene(Scene& scene, const std::string& rootFile, SceneCheck& check);

}  // namespace eng
