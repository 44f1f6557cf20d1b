// Selectors of the automation driver: find live objects and read fields by class, tag, name
// or handler, in hierarchy order, through the class registry.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Object;
class Scene;
class Component;
class ClassInfo;
}  // namespace eng

namespace app {

struct Selection {
    enum class Kind { Object, Value, Array } kind = Kind::Object;
    eng::Object* object = nullptr;  // Object: null for an empty reference field
    nlohmann::json value;           // Value
    // Array: either objects (reference elements, null where empty) or plain values.
    bool arrayOfObjects = false;
    std::vector<eng::Object*> objects;
    nlohmann::json values = nlohmann::json::array();
};

// Resolves `sel` in the live scene. False with `error` filled when it is malformed or matches
// nothing.
bool select(const eng::Scene& scene, const std::string& sel, Selection& out, std::string& error);

// The driver's description of an object ("name", "tag", ..., "components", and the picture,
// label, collider, drag and tool-controller fields where the object has them).
nlohmann::json describe(const eng::Object& obj);
// The reply body of a selection: "object", "value", or "length" and "items".
nlohmann::json describe(const Selection& s);

// Live objects active in the hierarchy, depth first, children in order.
std::vector<eng::Object*> activeObjects(const eng::Scene& scene);
// Components of `cls` (or derived) whose object is active in the hierarchy, in that order.
std::vector<eng::Component*> activeComponents(const eng::Scene& scene, const eng::ClassInfo& cls);

// A float as JSON without the noise of its widening to double (0.3f reads 0.3), as scene
// values are written (eng::floatJson): no "-0", and null for NaN and the infinities.
nlohmann::json tidy(float f);
// Every floating-point number in `j`, tidied as if it were a float.
void tidyFloats(nlohmann::json& j);

}  // namespace app
