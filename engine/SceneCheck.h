// The load-time check of a scene: the errors found while loading, each naming the file, the
// object and the field, and the asset look-ups the checks may use.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;
class Component;

// Collects load-time errors; each names the file, the object and the field.
class SceneCheck {
public:
    // `field` is the component's field name; the message names the class with it.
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
    static constexpr size_t kMaxErrors = 200;
    std::vector<std::string> errors_;
    std::unordered_map<const Object*, std::string> files_;
};

// How errors name an object: its id, else its path of names from the root ("Panel/Play").
std::string objectLabel(const Object& o);

}  // namespace eng
