// Template side of the registry and of Ref<T>: how each supported member type is read from a
// scene value, rendered as JSON, copied and searched for references.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Registry.h"

namespace eng {

// ---- Ref<T> ----------------------------------------------------------------------------

template <class T>
void Ref<T>::reset(T* p) {
    // A null p leaves an empty life token, which counts as expired, so get() reports null through
    // the same test that catches a destroyed target.
    ptr_ = p;
    life_ = p ? p->lifeToken() : std::weak_ptr<void>();
    // Storing the function here lets retarget() be called where T is only declared. An empty
    // reference has none, so retargeting it to a non-null object leaves it empty.
    retarget_ = p ? &Ref::retargetTo : nullptr;
    if constexpr (std::is_same_v<T, Object>) {
        object_ = p;
        component_ = nullptr;
    } else {
        // The component and its owner are cached as base pointers now, while T is complete, so
        // targetObject() and targetComponent() need no knowledge of T later.
        component_ = p;
        object_ = p ? &p->object() : nullptr;
    }
}

// Moves a reference to the matching target on obj. For components the match is by position among
// those of class T: if the old target was the second T on its object, index is 1 and the reference
// moves to the second T on obj. If obj has only one, the reference becomes empty rather than
// pointing at a different one.
template <class T>
void Ref<T>::retargetTo(Ref& r, Object* obj, const Component* oldTarget) {
    if constexpr (std::is_same_v<T, Object>) {
        r.reset(obj);
    } else {
        // Stays 0 when there is no old target, or when it is not in the list, so the first T on
        // obj is chosen.
        size_t index = 0;
        if (oldTarget) {
            auto mine = oldTarget->object().template getComponents<T>();
            for (size_t i = 0; i < mine.size(); ++i)
                if (static_cast<const Component*>(mine[i]) == oldTarget) index = i;
        }
        auto theirs = obj->template getComponents<T>();
        r.reset(index < theirs.size() ? theirs[index] : nullptr);
    }
}

namespace detail {

// Non-template helpers (Registry.cpp).
std::string describeValue(const Json& v);
Json objectName(const Object* o);
// readBool, readInt, readFloat, readString, readVec3 and readQuat write to out only on success, so
// a bad scene value leaves the field with the value it had.
bool readBool(const Json& v, bool& out, std::string& error);
bool readInt(const Json& v, int& out, std::string& error);
bool readFloat(const Json& v, float& out, std::string& error);
bool readString(const Json& v, std::string& out, std::string& error);
bool readVec3(const Json& v, Vec3& out, std::string& error);
bool readQuat(const Json& v, Quat& out, std::string& error);
Json vecJson(Vec3 v);
// Euler degrees rounded to 1/10000 so a 90 degree turn reads back as 90.
Json eulerJson(Quat q);
bool readEnum(const Json& v, const EnumInfo& info, int& out, std::string& error);
Json enumJson(const EnumInfo& info, int value);
bool readPicture(const Json& v, std::string& out, std::string& error);
// Scene value -> object (null or "" is empty); false with `error` on an unknown id.
bool readObject(const Json& v, RefResolver& resolver, Object*& out, std::string& error);
// Same, then the first component of `cls` on that object.
bool readComponent(const Json& v, RefResolver& resolver, const ClassInfo& cls, Component*& out,
                   std::string& error);
bool readBinding(const Json& v, RefResolver& resolver, Binding& out, std::string& error);
Json bindingJson(const Binding& b);

using RefVisitor = std::function<void(RefBase&)>;

// Each specialisation supplies the same six members, and ClassBuilder::field uses all of them:
// kind, toJson, fromJson, refs, refClass and enumInfo. A new field type needs the full set, even
// where a member has nothing to report. The second parameter exists only so a specialisation can
// be limited by a condition.
template <class M, class = void>
struct FieldTraits;  // unsupported member types stop at compile time here

// The pattern for plain values: no references to visit, no class name and no enum words.
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static Json toJson(bool v) { return v; }
    static bool fromJson(bool& m, const Json& v, RefResolver&, std::string& e) { return readBool(v, m, e); }
    static void refs(bool&, const RefVisitor&) {}
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static Json toJson(int v) { return v; }
    static bool fromJson(int& m, const Json& v, RefResolver&, std::string& e) { return readInt(v, m, e); }
    static void refs(int&, const RefVisitor&) {}
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static Json toJson(float v) { return floatJson(v); }
    static bool fromJson(float& m, const Json& v, RefResolver&, std::string& e) { return readFloat(v, m, e); }
    static void refs(float&, const RefVisitor&) {}
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

// Reading null clears the string, so a scene can blank a default this way.
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static Json toJson(const std::string& v) { return v; }
    static bool fromJson(std::string& m, const Json& v, RefResolver&, std::string& e) {
        return readString(v, m, e);
    }
    static void refs(std::string&, const RefVisitor&) {}
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

// Each coordinate is written through floatJson, so a non-finite one shows as null within the
// array.
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static Json toJson(Vec3 v) { return vecJson(v); }
    static bool fromJson(Vec3& m, const Json& v, RefResolver&, std::string& e) { return readVec3(v, m, e); }
    static void refs(Vec3&, const RefVisitor&) {}
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

// JSON carries Euler degrees while the member stays a quaternion. The rounding affects only the
// JSON: the field's copy function assigns the quaternion itself.
template <>
struct FieldTraits<Quat> {
    static constexpr FieldKind kind = FieldKind::Quat;
    static Json toJson(Quat q) { return eulerJson(q); }
    static bool fromJson(Quat& m, const Json& v, RefResolver&, std::string& e) { return readQuat(v, m, e); }
    static void refs(Quat&, const RefVisitor&) {}
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

// A whole number in the scene is taken as a name, so 7 and "7" choose the same picture.
template <>
struct FieldTraits<PictureName> {
    static constexpr FieldKind kind = FieldKind::Picture;
    static Json toJson(const PictureName& v) { return v.name; }
    static bool fromJson(PictureName& m, const Json& v, RefResolver&, std::string& e) {
        return readPicture(v, m.name, e);
    }
    static void refs(PictureName&, const RefVisitor&) {}
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

// Read as a plain string, so unlike a picture name a number here is an error.
template <>
struct FieldTraits<ClipName> {
    static constexpr FieldKind kind = FieldKind::Clip;
    static Json toJson(const ClipName& v) { return v.name; }
    static bool fromJson(ClipName& m, const Json& v, RefResolver&, std::string& e) {
        return readString(v, m.name, e);
    }
    static void refs(ClipName&, const RefVisitor&) {}
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

// Covers every enum type, but compiles only for one that has an EnumTraits specialisation with its
// words.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static Json toJson(E v) { return enumJson(EnumTraits<E>::info(), static_cast<int>(v)); }
    static bool fromJson(E& m, const Json& v, RefResolver&, std::string& e) {
        // Read into a local int first, so m changes only when the value is one of the listed ones.
        int n = 0;
        if (!readEnum(v, EnumTraits<E>::info(), n, e)) return false;
        m = static_cast<E>(n);
        return true;
    }
    static void refs(E&, const RefVisitor&) {}
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return &EnumTraits<E>::info(); }
};

template <>
struct FieldTraits<Ref<Object>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    // Goes through get(), so a reference whose object has been destroyed is written as null.
    static Json toJson(const Ref<Object>& r) { return objectName(r.get()); }
    static bool fromJson(Ref<Object>& m, const Json& v, RefResolver& res, std::string& e) {
        Object* o = nullptr;
        if (!readObject(v, res, o, e)) return false;
        m.reset(o);
        return true;
    }
    static void refs(Ref<Object>& r, const RefVisitor& fn) { fn(r); }
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

// The condition leaves Ref<Object> to its own specialisation above, as Object is looked up
// directly and not through a component class.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<!std::is_same_v<T, Object>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    // Writes the name of the owning object, not of the component, so the JSON does not tell which
    // of several T components on that object is meant.
    static Json toJson(const Ref<T>& r) { return objectName(r.targetObject()); }
    static bool fromJson(Ref<T>& m, const Json& v, RefResolver& res, std::string& e) {
        Component* c = nullptr;
        if (!readComponent(v, res, T::staticClass(), c, e)) return false;
        // readComponent matches by the registered class chain, and the cast then confirms the real
        // C++ type. A null c is a valid empty reference and must not be reported as an error.
        T* t = c ? dynamic_cast<T*>(c) : nullptr;
        if (c && !t) {
            e = "the component found is not a " + T::staticClass().name;
            return false;
        }
        m.reset(t);
        return true;
    }
    static void refs(Ref<T>& r, const RefVisitor& fn) { fn(r); }
    // Called while a class is still being described. For a class that refers to its own kind this
    // reaches a ClassInfo that has its name but not yet all its fields, which is why fill sets the
    // name first.
    static std::string refClass() { return T::staticClass().name; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

template <>
struct FieldTraits<Binding> {
    static constexpr FieldKind kind = FieldKind::Binding;
    static Json toJson(const Binding& b) { return bindingJson(b); }
    static bool fromJson(Binding& m, const Json& v, RefResolver& res, std::string& e) {
        return readBinding(v, res, m, e);
    }
    // A binding holds two references, the object or component it acts on and its argument. Both
    // must be visited, or a template copy would keep one of them pointing into the template.
    static void refs(Binding& b, const RefVisitor& fn) {
        fn(b.target);
        fn(b.arg);
    }
    static std::string refClass() { return {}; }
    static const EnumInfo* enumInfo() { return nullptr; }
};

// Builds on the traits of the element type, so a vector works for any supported element without
// code of its own.
template <class E>
struct FieldTraits<std::vector<E>> {
    using Elem = FieldTraits<E>;
    static constexpr FieldKind kind = FieldKind::Array;
    static Json toJson(const std::vector<E>& v) {
        Json out = Json::array();
        // Indexes instead of taking references, because the elements of std::vector<bool> are
        // proxies and not real bools.
        for (size_t i = 0; i < v.size(); ++i) out.push_back(Elem::toJson(v[i]));
        return out;
    }
    static bool fromJson(std::vector<E>& m, const Json& v, RefResolver& res, std::string& e) {
        if (v.is_null()) {
            m.clear();
            return true;
        }
        if (!v.is_array()) {
            e = "expected an array, not " + describeValue(v);
            return false;
        }
        // The array is built aside and moved in only when every element has been read. [1, 2, "x"]
        // for a vector of int fails with a message starting "[2]: expected a whole number", and m
        // keeps its old contents.
        std::vector<E> out(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            // A separate element is needed because fromJson takes a plain reference, which
            // std::vector<bool> cannot give to its slots.
            E elem{};
            std::string inner;
            if (!Elem::fromJson(elem, v[i], res, inner)) {
                e = "[" + std::to_string(i) + "]: " + inner;
                return false;
            }
            out[i] = std::move(elem);
        }
        m = std::move(out);
        return true;
    }
    static void refs(std::vector<E>& v, const RefVisitor& fn) {
        // A vector of bool is skipped at compile time: its proxies cannot bind to the reference
        // this loop uses, and it has no references to visit.
        if constexpr (!std::is_same_v<E, bool>)
            for (auto& e : v) Elem::refs(e, fn);
    }
    static std::string refClass() { return Elem::refClass(); }
    static const EnumInfo* enumInfo() { return Elem::enumInfo(); }
};

// The bindOp overloads turn a typed member function into a uniform call, and the overload chosen
// by the function's signature sets sig, which tells which parts of OpArgs are used. B is the class
// that declares the function and may be a base of C. The cast to C is unchecked, so the component
// passed must really be a C.
template <class C, class B>
void bindOp(OpInfo& o, void (B::*fn)()) {
    o.sig = OpInfo::Sig::None;
    o.call = [fn](Component& c, const OpArgs&) { (static_cast<C&>(c).*fn)(); };
}
template <class C, class B>
void bindOp(OpInfo& o, void (B::*fn)(Object*)) {
    o.sig = OpInfo::Sig::Object;
    o.call = [fn](Component& c, const OpArgs& a) { (static_cast<C&>(c).*fn)(a.obj); };
}
template <class C, class B>
void bindOp(OpInfo& o, void (B::*fn)(bool)) {
    o.sig = OpInfo::Sig::Bool;
    o.call = [fn](Component& c, const OpArgs& a) { (static_cast<C&>(c).*fn)(a.flag); };
}
template <class C, class B>
void bindOp(OpInfo& o, void (B::*fn)(int)) {
    o.sig = OpInfo::Sig::Int;
    o.call = [fn](Component& c, const OpArgs& a) { (static_cast<C&>(c).*fn)(a.number); };
}
// The only form that takes two arguments, reading both obj and number from OpArgs.
template <class C, class B>
void bindOp(OpInfo& o, void (B::*fn)(Object*, int)) {
    o.sig = OpInfo::Sig::ObjectInt;
    o.call = [fn](Component& c, const OpArgs& a) { (static_cast<C&>(c).*fn)(a.obj, a.number); };
}

// A const member function has a different pointer type, so it needs its own overload; callers see
// it as an ordinary operation without arguments.
template <class C, class B>
void bindOp(OpInfo& o, void (B::*fn)() const) {
    o.sig = OpInfo::Sig::None;
    o.call = [fn](Component& c, const OpArgs&) { (static_cast<const C&>(c).*fn)(); };
}

}  // namespace detail

// ---- ClassBuilder ----------------------------------------------------------------------

template <class C>
template <class M, class B>
ClassBuilder<C>& ClassBuilder<C>::field(const char* name, M B::*member) {
    // For an inherited member, &C::member has the base's type, so B is deduced apart from C and
    // the relation is checked here.
    static_assert(std::is_base_of_v<B, C>, "the field must belong to the class or a base");
    using T = detail::FieldTraits<M>;
    FieldInfo f;
    f.name = name;
    f.kind = T::kind;
    // Must be decided at compile time, because only the vector traits have an Elem.
    if constexpr (T::kind == FieldKind::Array) f.element = T::Elem::kind;
    f.refClass = T::refClass();
    f.enumInfo = T::enumInfo();
    // This and the closures below keep only the member pointer and cast without a check, so each
    // must be given a component of class C or one derived from it.
    f.get = [member](const Component& c) { return T::toJson(static_cast<const C&>(c).*member); };
    f.set = [member](Component& c, const Json& v, RefResolver& r, std::string& e) {
        return T::fromJson(static_cast<C&>(c).*member, v, r, e);
    };
    // Copies a reference as it stands, still designating the original's target; moving it to the
    // copy's own objects is a separate step through forEachRef.
    f.copy = [member](const Component& from, Component& to) {
        static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
    };
    f.forEachRef = [member](Component& c, const std::function<void(RefBase&)>& fn) {
        T::refs(static_cast<C&>(c).*member, fn);
    };
    f.size = [member](const Component& c) -> size_t {
        if constexpr (T::kind == FieldKind::Array)
            return (static_cast<const C&>(c).*member).size();
        else
            return 0;
    };
    // Whether the binding is unset is tested at each visit, not at registration, so one filled in
    // later is still found.
    if constexpr (std::is_same_v<M, Binding>)  // a lone binding field may be left unset
        f.forEachBinding = [member](Component& c, const std::function<void(Binding&)>& fn) {
            Binding& b = static_cast<C&>(c).*member;
            if (!b.unset()) fn(b);
        };
    // In an array every binding is visited, unset ones included, unlike the single field above.
    if constexpr (std::is_same_v<M, std::vector<Binding>>)
        f.forEachBinding = [member](Component& c, const std::function<void(Binding&)>& fn) {
            for (Binding& b : static_cast<C&>(c).*member) fn(b);
        };
    // Growing this vector can move earlier entries, so pointers from findField or allFields must
    // not be kept until the description is complete.
    info_->fields.push_back(std::move(f));
    return *this;
}

template <class C>
template <class F>
ClassBuilder<C>& ClassBuilder<C>::op(const char* name, F fn) {
    OpInfo o;
    o.name = name;
    // The key is made from the pointer exactly as passed, so a typed call has to use a pointer of
    // the same type to find this name.
    o.key = OpKey::of(fn);
    // Picks the overload by signature; a function with an unsupported parameter list or a return
    // value fails to compile here.
    detail::bindOp<C>(o, fn);
    info_->ops.push_back(std::move(o));
    return *this;
}

template <class C>
void ClassBuilder<C>::fill(ClassInfo& info, const char* name, const ClassInfo* base,
                           void (*describe)(ClassBuilder&), bool abstractClass) {
    // Name and base are set before describe runs, because the description can come back to this
    // same info, for example through a Ref to the class's own kind, and needs the name by then.
    info.name = name;
    info.base = base;
    // &C::update names Component::update itself unless C or a base between overrides it.
    info.updates = !std::is_same_v<decltype(&C::update), void (Component::*)()>;
    // new C() would not compile for an abstract class or one without a default constructor, so the
    // factory is left out at compile time. The abstractClass flag also withholds it from a class
    // that could be built. In either case make stays empty and must be tested before it is called.
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
        if (!abstractClass) info.make = [] { return std::unique_ptr<Component>(new C()); };
    }
    ClassBuilder b;
    b.info_ = &info;
    if (describe) describe(b);
}

// Returns the description by value, without registering it. Registry::add and isA go by address,
// so the caller should keep the result in one lasting place before handing out pointers to it.
template <class C>
ClassInfo ClassBuilder<C>::build(const char* name, const ClassInfo* base, void (*describe)(ClassBuilder&)) {
    ClassInfo info;
    fill(info, name, base, describe, false);
    return info;
}

// Same as build, except that make stays empty even if C could be constructed.
template <class C>
ClassInfo ClassBuilder<C>::buildAbstract(const char* name, const ClassInfo* base,
                                         void (*describe)(ClassBuilder&)) {
    ClassInfo info;
    fill(info, name, base, describe, true);
    return info;
}

}  // namespace eng
