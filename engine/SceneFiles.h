// The scene's files as read for a load: the root file and its includes (includes first,
// depth first, each file once), checked for syntax, shape and cycles, and the defs they
// declare. The objects are built from them afterwards (engine/SceneBuilder.h).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Registry.h"

namespace eng {

class SceneCheck;

struct SceneFile {
    std::string path;  // as named in messages
    Json doc;
};

// A reusable object of some file's "defs", built only where an object uses it.
struct SceneDef {
    const Json* object = nullptr;
    std::string file;
};

class SceneFiles {
public:
    explicit SceneFiles(SceneCheck& check) : check_(check) {}

    // Reads `rootFile` and what it includes; problems go to the check.
    void read(const std::string& rootFile);

    // In loading order.
    const std::vector<std::unique_ptr<SceneFile>>& files() const { return files_; }
    // The def of that name from any file, or null.
    const SceneDef* def(const std::string& name) const;

private:
    void readFile(const std::filesystem::path& path, const std::string& from);
    bool parse(const std::string& shown, const std::string& text, Json& out);
    // The file's top-level keys and shape; false when it cannot be used at all.
    bool checkShape(const SceneFile& f);
    void readIncludes(const SceneFile& f, const std::filesystem::path& path);
    void collectDefs(const SceneFile& f);

    SceneCheck& check_;
    std::vector<std::unique_ptr<SceneFile>> files_;
    std::set<std::string> loaded_;           // canonical paths read so far
    std::vector<std::string> includeStack_;  // canonical paths being read (cycle check)
    std::map<std::string, SceneDef> defs_;
};

// What kind of JSON value `j` is, for messages ("a string", "an array").
std::string describeJson(const Json& j);

}  // namespace eng
