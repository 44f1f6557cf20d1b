// What the cupcake screens share: the pictures of the cupcake built so far, picked from the
// scene's lists by the numbers of the play state, and the load-time checks of those lists and
// of the numbered buttons.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"

namespace eng {
class Component;
class Object;
class SceneCheck;
}  // namespace eng
namespace ui {
class Texture;
}

namespace dressing {

// Shows entry `n` of `pictures` on `target`. A number outside the list is a scene fault: an
// error line names the component and the field, and the picture stays as it is.
bool showEntry(const eng::Component& who, const char* field, const eng::Ref<ui::Texture>& target,
               const std::vector<eng::PictureName>& pictures, int n);

// Every binding inside `root` that calls `op` on `target`'s object, with the object it passes.
void forEachBound(const eng::Object& root, const eng::Object& target, std::string_view op,
                  const std::function<void(const eng::Object& owner, const eng::Object* arg)>& fn);

// The numbers that the buttons bound to `op` stand for (their names), checked: each button
// passes itself, and its name is a number below `limit` or one of `words`.
void validateButtons(eng::SceneCheck& check, const eng::Component& panel, std::string_view op, size_t limit,
                     const std::vector<std::string>& words = {});

// A list of pictures that some number indexes: not empty, and as long as `other` when given.
void validateList(eng::SceneCheck& check, const eng::Component& who, const char* field,
                  const std::vector<eng::PictureName>& pictures, const char* otherField = nullptr,
                  const std::vector<eng::PictureName>* other = nullptr);

// The cup designs the cup tray can choose (the numbers its cup pictures are named with) must
// each have a front and a back picture here.
void validateCupDesigns(eng::SceneCheck& check, const eng::Component& who, size_t fronts, size_t backs);

// The highest button number bound to `op` inside `root` on `target` (-1 when none).
int highestButton(const eng::Object& root, const eng::Object& target, std::string_view op);

}  // namespace dressing
