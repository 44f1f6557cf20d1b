// The class registry by name, class look-ups through the bases, and the value readers shared
// by every field type.
#include "engine/Registry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {

// Takes the first entry whose number matches, so when two words share a value the one declared
// earlier is the word shown. Null means the value has no word; enumJson then writes the bare
// number.
const char* EnumInfo::nameOf(int v) const {
    for (auto& [name, value] : values)
        if (value == v) return name.c_str();
    return nullptr;
}

// Leaves out untouched when the word is unknown, which readEnum relies on to keep a field's old
// value.
bool EnumInfo::valueOf(std::string_view name, int& out) const {
    for (auto& [n, value] : values)
        if (n == name) {
            out = value;
            return true;
        }
    return false;
}

// Walks from this class up through its bases, so a field registered again under the same name in a
// derived class hides the base's one.
const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::findOp(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& o : c->ops)
            if (o.name == n) return &o;
    return nullptr;
}

// Finds an operation by the member pointer it was registered with. A function inherited from a
// base keeps the base's pointer type, so its key still matches when the walk reaches the class
// that registered it.
const OpInfo* ClassInfo::findOp(const OpKey& key) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& o : c->ops)
            if (o.key == key) return &o;
    return nullptr;
}

// Compares addresses, not names: this works because the registration macros keep one static
// ClassInfo per class. A copy of a ClassInfo would not count as the same class.
bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

// The chain is gathered from the derived class upwards and then read backwards: for C derived from
// B derived from A, the result holds A's fields, then B's, then C's. The pointers lead into the
// classes' own field vectors, so they hold only while no field is added.
std::vector<const FieldInfo*> ClassInfo::allFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base) chain.push_back(c);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

// Built on first call, so registrars in other source files can use it during static
// initialisation, whatever order those files are initialised in.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

// Keeps the pointer without owning it, so the description must live as long as the registry.
// Adding the same description again is silently ignored.
void Registry::add(const ClassInfo* info) {
    if (!info) return;
    for (const ClassInfo* c : classes_) {
        if (c == info) return;
        if (c->name == info->name) {  // first registration wins; scenes could not tell them apart
            std::fprintf(stderr,
                         "[error] Two component classes are named %s; the second is not known by name\n",
                         info->name.c_str());
            return;
        }
    }
    classes_.push_back(info);
}

const ClassInfo* Registry::find(std::string_view name) const {
    for (const ClassInfo* c : classes_)
        if (c->name == name) return c;
    return nullptr;
}

// Each registrar offers Component again, which add ignores after the first time, so the base class
// is known by name whichever registrar runs first. Calling get() also makes a macro-registered
// class describe its fields and operations.
Registrar::Registrar(const ClassInfo& (*get)()) {
    Registry::instance().add(&Component::staticClass());
    Registry::instance().add(&get());
}

Json floatJson(float v) {
    if (!std::isfinite(v)) return nullptr;
    char buf[32];
    // Tries 6 to 9 significant digits and stops at the first text that reads back as the same
    // float. 0.1f already succeeds with 6 digits as 0.1, while 1.0f / 3 needs 8 and becomes
    // 0.33333334. Nine digits are enough for any finite float.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        const double d = std::strtod(buf, nullptr);
        if (static_cast<float>(d) == v) return d == 0.0 ? 0.0 : d;
    }
    return static_cast<double>(v);
}

namespace detail {

// Renders a bad value for an error message, cut to 57 bytes plus three dots so a large array or
// object cannot flood it.
std::string describeValue(const Json& v) {
    std::string text = v.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

Json objectName(const Object* o) { return o ? Json(o->name) : Json(nullptr); }

bool readBool(const Json& v, bool& out, std::string& error) {
    if (!v.is_boolean()) {
        error = "expected true or false, not " + describeValue(v);
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool readInt(const Json& v, int& out, std::string& error) {
    if (v.is_number_integer()) {
        // An unsigned value above the long long range is clamped to its maximum, so it fails the
        // range test below instead of wrapping to a negative number that might pass.
        const long long n = v.is_number_unsigned()
                                ? static_cast<long long>(std::min<unsigned long long>(
                                      v.get<unsigned long long>(), std::numeric_limits<long long>::max()))
                                : v.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            error = describeValue(v) + " is beyond a 32-bit whole number";
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Accepts a whole number written with a decimal point: 3.0 gives 3, while 3.5 falls
        // through to the error. The range is tested before the cast, because casting a double
        // outside int's range is undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
    }
    error = "expected a whole number, not " + describeValue(v);
    return false;
}

bool readFloat(const Json& v, float& out, std::string& error) {
    if (!v.is_number()) {
        error = "expected a number, not " + describeValue(v);
        return false;
    }
    // A float holds about 3.4e38; a larger number would become infinity (or worse) and then
    // poison every position, time or fill computed from it.
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        error = describeValue(v) + " is beyond a float";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// A null in the scene counts as the empty string.
bool readString(const Json& v, std::string& out, std::string& error) {
    if (v.is_null()) {
        out.clear();
        return true;
    }
    if (!v.is_string()) {
        error = "expected a string, not " + describeValue(v);
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool readPicture(const Json& v, std::string& out, std::string& error) {
    if (v.is_number_integer()) {  // pictures named by number ("0", "1", ...)
        out = v.dump();
        return true;
    }
    return readString(v, out, error);
}

// Two numbers give a point with z at 0, so [4, 5] becomes (4, 5, 0). The result is assigned only
// after every number has been read, so a failure leaves out as it was.
bool readVec3(const Json& v, Vec3& out, std::string& error) {
    if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
        bool numbers = true;
        for (auto& e : v) numbers = numbers && e.is_number();
        if (numbers) {
            float c[3] = {0.f, 0.f, 0.f};
            for (size_t i = 0; i < v.size(); ++i)
                if (!readFloat(v[i], c[i], error)) {
                    // Replaces readFloat's message with one that names the axis: [0, 1e39] reports
                    // y.
                    error = std::string(1, "xyz"[i]) + " is " + describeValue(v[i]) + ", beyond a float";
                    return false;
                }
            out = {c[0], c[1], c[2]};
            return true;
        }
    }
    error = "expected [x, y] or [x, y, z] numbers, not " + describeValue(v);
    return false;
}

// A lone number is a turn about z, so 90 means the same as [0, 0, 90]. Unlike readVec3, a
// two-number array is refused here.
bool readQuat(const Json& v, Quat& out, std::string& error) {
    if (v.is_number()) {
        float z = 0.f;
        if (!readFloat(v, z, error)) return false;
        out = Quat::fromEuler({0.f, 0.f, z});
        return true;
    }
    Vec3 e;
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) {
        if (!readVec3(v, e, error)) return false;
        out = Quat::fromEuler(e);
        return true;
    }
    error = "expected degrees about z or [x, y, z] degrees, not " + describeValue(v);
    return false;
}

Json vecJson(Vec3 v) { return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }

Json eulerJson(Quat q) {
    auto tidy = [](float a) {
        // Rounds to four decimals to hide the error of the trip through a quaternion: 89.99999
        // becomes 90.
        const double r = std::round(static_cast<double>(a) * 1e4) / 1e4;
        return r == 0.0 ? 0.0 : r;  // no "-0"
    };
    const Vec3 e = q.toEuler();
    return Json::array({tidy(e.x), tidy(e.y), tidy(e.z)});
}

bool readEnum(const Json& v, const EnumInfo& info, int& out, std::string& error) {
    if (v.is_string()) {
        if (info.valueOf(v.get<std::string>(), out)) return true;
    } else if (v.is_number_integer()) {
        int n = 0;
        std::string inner;
        // A number is accepted only if the enum lists it, so a field cannot be given an unnamed
        // value from a scene. The text in inner is dropped because the message built below says
        // more.
        if (readInt(v, n, inner) && info.nameOf(n)) {
            out = n;
            return true;
        }
    }
    std::string names;
    if (info.noun.empty()) {
        for (auto& [name, value] : info.values) names += (names.empty() ? "" : ", ") + name;
        error = "expected one of " + names + ", not " + describeValue(v);
        return false;
    }
    // "unknown curve 'bouncy' (linear, easeIn, easeOut or easeInOut)"
    for (size_t i = 0; i < info.values.size(); ++i)
        names += (i == 0                        ? ""
                  : i + 1 == info.values.size() ? " or "
                                                : ", ") +
                 (info.values[i].first.empty() ? "\"\"" : info.values[i].first);
    // Short words appear in single quotes; longer ones go through describeValue to be shortened.
    const bool word = v.is_string() && v.get<std::string>().size() <= 60;
    const std::string shown = word ? "'" + v.get<std::string>() + "'" : describeValue(v);
    error = "unknown " + info.noun + " " + shown + " (" + names + ")";
    return false;
}

Json enumJson(const EnumInfo& info, int value) {
    if (const char* n = info.nameOf(value)) return n;
    return value;
}

// True with a null out means the reference is deliberately empty, so callers must look at both the
// return value and out.
bool readObject(const Json& v, RefResolver& resolver, Object*& out, std::string& error) {
    out = nullptr;
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return true;
    if (!v.is_string()) {
        error = "expected an object id, not " + describeValue(v);
        return false;
    }
    const std::string id = v.get<std::string>();
    out = resolver.resolve(id);
    if (!out) {
        error = "unknown id '" + id + "'";
        return false;
    }
    return true;
}

bool readComponent(const Json& v, RefResolver& resolver, const ClassInfo& cls, Component*& out,
                   std::string& error) {
    out = nullptr;
    Object* o = nullptr;
    if (!readObject(v, resolver, o, error)) return false;
    // An empty reference is valid and ends here; only an object that lacks the class is an error.
    // Past this point v is known to be a non-empty string, which the message below depends on.
    if (!o) return true;
    out = o->getComponent(cls);
    if (!out) {
        error = "object '" + v.get<std::string>() + "' has no " + cls.name + " component";
        return false;
    }
    return true;
}

}  // namespace detail

}  // namespace eng
