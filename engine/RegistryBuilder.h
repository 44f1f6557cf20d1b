// The typed side of the registry: ClassBuilder turns member pointers into FieldInfo and
// OpInfo entries, with the field kind deduced from the member's type.
#pragma once

#include <string>
#include <vector>

#include "engine/Binding.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

// Name of a picture of the art library ("0", "button_sound", "book_leaf").
struct PictureName {
    std::string name;
    friend bool operator==(const PictureName&, const PictureName&) = default;
};

// Name of a sound clip of the sound library ("buttonClickSound", "welldoneSound0").
struct ClipName {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const ClipName&, const ClipName&) = default;
};

// Specialise for each enum used as a field:
//   template <> struct EnumTraits<GameState> { static const EnumInfo& info(); };
template <class E>
struct EnumTraits;

// The scene word of an enum value ("easeIn"), or null for a value without one.
template <class E>
const char* enumWord(E value) {
    return EnumTraits<E>::info().nameOf(static_cast<int>(value));
}

struct ClassInfo;
struct FieldInfo;

// Registers a class by name at program start.
struct Registrar {
    explicit Registrar(const ClassInfo& (*get)());
};

template <class C>
class ClassBuilder {
public:
    // Supported member types: bool, int, float, std::string, Vec3, Quat, enums with EnumTraits,
    // PictureName, ClipName, Ref<Object>, Ref<T> for any component class T, Binding, and
    // std::vector of any of these.
    template <class M, class B>
    ClassBuilder& field(const char* name, M B::*member);

    // Operations: void (C::*)(), void (C::*)(Object*), void (C::*)(bool), void (C::*)(int),
    // void (C::*)(Object*, int). Base-class member functions are accepted too.
    template <class F>
    ClassBuilder& op(const char* name, F fn);

    static ClassInfo build(const char* name, const ClassInfo* base, void (*describe)(ClassBuilder&));
    static ClassInfo buildAbstract(const char* name, const ClassInfo* base, void (*describe)(ClassBuilder&));
    // What the registration macros use: names `info` first, then describes it.
    static void fill(ClassInfo& info, const char* name, const ClassInfo* base,
                     void (*describe)(ClassBuilder&), bool abstractClass);

private:
    ClassInfo* info_ = nullptr;
};

}  // namespace eng

// Template definitions live in RegistryBuilderImpl.h (needs Object and Component complete).
