// The per-class registry of fields and operations. One description per component class,
// written once next to the class, serves the scene loader (fields by name), template copies
// (field copy and reference remapping), timed calls and messages (operations by name) and
// the automation driver (reading fields by name).
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class Component;
class Object;
class RefBase;
struct Binding;
using Json = nlohmann::json;

// A float as JSON: the shortest decimal that reads back as the same float (0.1f is 0.1, not
// 0.100000001), 0 for -0, and null for NaN and the infinities, which JSON has no numbers for.
// Scene values and the automation driver's replies both write floats this way.
Json floatJson(float v);

// What a field holds, as the loader and the driver see it.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec3,
    Quat,
    Enum,          // integer enum with value names (scene files may use the name or the number)
    Picture,       // the name of a picture (SVG art) - eng::PictureName
    Clip,          // the name of a sound clip - eng::ClipName
    ObjectRef,     // Ref<Object>
    ComponentRef,  // Ref<SomeComponent>; refClass names the class
    Binding,       // eng::Binding (tap / press binding to a named operation)
    Array,         // std::vector of one of the kinds above; element describes it
};

// The words of an enum field, written once next to the enum:
//   const EnumInfo& EnumTraits<TweenCurve>::info() {
//       static const EnumInfo words = EnumInfo::of<TweenCurve>({{"linear", TweenCurve::Linear}, ...},
//       "curve"); return words;
//   }
struct EnumInfo {
    std::vector<std::pair<std::string, int>> values;  // name -> value, in declaration order
    // What the words stand for ("curve"): a bad scene value then reads "unknown curve 'x'
    // (linear, easeIn, easeOut or easeInOut)"; without it, "expected one of linear, ...".
    std::string noun = {};
    const char* nameOf(int v) const;
    bool valueOf(std::string_view name, int& out) const;

    template <class E>
    static EnumInfo of(std::initializer_list<std::pair<const char*, E>> words, std::string noun = {}) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info;
        for (const auto& [word, value] : words) info.values.emplace_back(word, static_cast<int>(value));
        info.noun = std::move(noun);
        return info;
    }
};

// How the loader resolves reference strings while setting fields.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Finds the object a scene file designates with `ref` (an object id), or null.
    virtual Object* resolve(const std::string& ref) = 0;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind element = FieldKind::Int;  // for Array
    std::string refClass;                // for ComponentRef (or an Array of them)
    const EnumInfo* enumInfo = nullptr;  // for Enum
    // Value as JSON: numbers, strings, [x,y,z]; references as the target object's name or null;
    // arrays as JSON arrays.
    std::function<Json(const Component&)> get;
    // Sets the field from a scene-file value; false with `error` filled on a bad value.
    std::function<bool(Component&, const Json&, RefResolver&, std::string& error)> set;
    // Copies the field from one component of the class to another (template copies).
    std::function<void(const Component& from, Component& to)> copy;
    // Every reference slot the field holds (none for plain values), for remapping and the driver.
    std::function<void(Component&, const std::function<void(RefBase&)>&)> forEachRef;
    // Array length (0 for non-arrays) and the objects an element or the field designates.
    std::function<size_t(const Component&)> size;
    // Every binding the field holds (set only for Binding fields and arrays of them), so the
    // loader can resolve them.
    std::function<void(Component&, const std::function<void(Binding&)>&)> forEachBinding;
};

// Arguments of an operation called by name (bindings pass an object, a bool or an integer).
struct OpArgs {
    Object* obj = nullptr;
    bool flag = false;
    int number = 0;
};

// The identity of the member function an operation was registered with (its pointer's type
// and bytes), so a typed call such as invoke(&Egg::BreakEggs, 0.7f) finds the registered name.
struct OpKey {
    const void* type = nullptr;  // one address per member-function-pointer type
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};

    template <class F>
    static OpKey of(F fn) {
        static_assert(std::is_member_function_pointer_v<F>, "an operation is a member function");
        static_assert(sizeof(F) <= sizeof(bytes), "member function pointers fit the key");
        static const char typeTag = 0;
        OpKey k;
        k.type = &typeTag;
        std::memcpy(k.bytes.data(), &fn, sizeof(F));
        return k;
    }
    friend bool operator==(const OpKey&, const OpKey&) = default;
};

struct OpInfo {
    enum class Sig { None, Object, Bool, Int, ObjectInt };
    std::string name;
    Sig sig = Sig::None;
    OpKey key;
    std::function<void(Component&, const OpArgs&)> call;
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> make;  // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // False when the class keeps the base's empty update(): the frame's update visit skips it.
    bool updates = true;

    // Look-ups include the base classes (own class first).
    const FieldInfo* findField(std::string_view n) const;
    const OpInfo* findOp(std::string_view n) const;
    const OpInfo* findOp(const OpKey& key) const;
    bool isA(const ClassInfo& other) const;
    // Every field of the class and its bases, base fields first (declaration order).
    std::vector<const FieldInfo*> allFields() const;
};

class Registry {
public:
    static Registry& instance();
    void add(const ClassInfo* info);
    const ClassInfo* find(std::string_view name) const;
    const std::vector<const ClassInfo*>& all() const { return classes_; }

private:
    std::vector<const ClassInfo*> classes_;
};

}  // namespace eng

#include "engine/RegistryBuilder.h"

// In the class body: ENG_COMPONENT(MainMenuPanel)
#define ENG_COMPONENT(Class)                                                     \
public:                                                                          \
    static const ::eng::ClassInfo& staticClass();                                \
    const ::eng::ClassInfo& classInfo() const override { return staticClass(); } \
                                                                                 \
private:

// In the class's .cpp file:
//   ENG_REGISTER(MainMenuPanel, BasePanel) {
//       r.field("character", &MainMenuPanel::character);
//       r.op("OnClickPlayButton", &MainMenuPanel::OnClickPlayButton);
//   }
// The body runs once, the first time the class is used; the class is known by name from
// program start (static registration: build the class's object file into the program).
// The description is filled in after the name is set, so a class may hold references to its
// own kind (a bowl's `nextBowl`) or to classes that refer back to it.
#define ENG_REGISTER_WITH(Class, Base, abstractClass)                                                 \
    static void engDescribe_##Class(::eng::ClassBuilder<Class>& r);                                   \
    const ::eng::ClassInfo& Class::staticClass() {                                                    \
        static ::eng::ClassInfo info;                                                                 \
        static bool described = false;                                                                \
        if (!described) {                                                                             \
            described = true;                                                                         \
            ::eng::ClassBuilder<Class>::fill(info, #Class, &Base::staticClass(), engDescribe_##Class, \
                                             abstractClass);                                          \
        }                                                                                             \
        return info;                                                                                  \
    }                                                                                                 \
    static const ::eng::Registrar engRegistrar_##Class(&Class::staticClass);                          \
    static void engDescribe_##Class([[maybe_unused]] ::eng::ClassBuilder<Class>& r)

#define ENG_REGISTER(Class, Base) ENG_REGISTER_WITH(Class, Base, false)

// For abstract classes (no factory): same use.
#define ENG_REGISTER_ABSTRACT(Class, Base) ENG_REGISTER_WITH(Class, Base, true)
