// Load-time errors: how each names its file, object and field, and where objects came from.
#include "engine/SceneCheck.h"

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {

std::string objectLabel(const Object& o) {
    if (!o.id.empty()) return o.id;
    std::string path = o.name;
    for (const Object* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

void SceneCheck::error(const Component& c, const std::string& field, const std::string& message) {
    const std::string& cls = c.classInfo().name;
    error(fileOf(c.object()), objectLabel(c.object()), field.empty() ? cls : cls + "." + field, message);
}

void SceneCheck::error(const std::string& file, const std::string& object, const std::string& field,
                       const std::string& message) {
    // A broken file can repeat one mistake on every object; the first lines tell the story.
    if (errors_.size() > kMaxErrors) return;
    if (errors_.size() == kMaxErrors) {
        errors_.push_back("(more errors not shown)");
        return;
    }
    std::string line = file.empty() ? "(scene)" : file;
    line += ": ";
    if (!object.empty()) line += "object '" + object + "'" + (field.empty() ? ": " : ", ");
    if (!field.empty()) line += "field '" + field + "': ";
    errors_.push_back(line + message);
}

std::string SceneCheck::fileOf(const Object& o) const {
    for (const Object* p = &o; p; p = p->parent())
        if (auto it = files_.find(p); it != files_.end()) return it->second;
    return "";
}

void SceneCheck::setFile(const Object& o, std::string file) { files_[&o] = std::move(file); }

}  // namespace eng
