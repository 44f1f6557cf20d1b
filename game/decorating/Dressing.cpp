// Numbered pictures and buttons of the cupcake screens.
#include "game/decorating/Dressing.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/SceneLoader.h"
#include "game/baking/DecorationPanel.h"
#include "game/common/NameNumber.h"
#include "ui/Bindings.h"
#include "ui/Picture.h"

namespace dressing {

// Shows a numbered picture from a list and checks that scenes offer only numbers their lists can
// serve. showEntry is the run-time part: a number outside the list is logged and leaves the
// picture unchanged. The validators report the same kind of mismatch through the scene check.
// Button checks and highestButton share one tree walk, forEachBound, and read the numbers from
// object names.
bool showEntry(const eng::Component& who, const char* field, const eng::Ref<ui::Texture>& target,
               const std::vector<eng::PictureName>& pictures, int n) {
    if (n < 0 || n >= static_cast<int>(pictures.size())) {
        who.engine().log().error(who.classInfo().name + ": number " + std::to_string(n) +
                                 " has no entry in " + field + " (" + std::to_string(pictures.size()) +
                                 " pictures); the picture stays as it is");
        return false;
    }
    if (target) target->setPicture(pictures[n].name);
    return true;
}

// Visits the root first and then its children, depth first, calling fn once for each matching
// binding, so an object with two matches is visited twice. `arg` is null when the binding names
// none.
void forEachBound(const eng::Object& root, const eng::Object& target, std::string_view op,
                  const std::function<void(const eng::Object& owner, const eng::Object* arg)>& fn) {
    if (auto* b = root.getComponent<ui::Bindings>())
        for (const eng::Binding& binding : b->bindings)
            if (binding.op == op && binding.target.get() == &target) fn(root, binding.arg.get());
    for (auto& child : root.children()) forEachBound(*child, target, op, fn);
}

// `limit` is the size of the lists, so with 12 entries the names "0" to "11" pass and "12" is
// reported. `words` holds names that are accepted without being numbers.
void validateButtons(eng::SceneCheck& check, const eng::Component& panel, std::string_view op, size_t limit,
                     const std::vector<std::string>& words) {
    int found = 0;
    forEachBound(panel.object(), panel.object(), op, [&](const eng::Object& owner, const eng::Object* arg) {
        // Counted before the checks, so a wrongly set up button does not also raise the "no
        // button" error below.
        ++found;
        const std::string at = "the " + std::string(op) + " button '" + eng::objectLabel(owner) + "'";
        // The argument must be the button itself because its name carries the choice.
        if (arg != &owner) {
            check.error(panel, "", at + " must pass itself as its argument");
            return;
        }
        if (std::find(words.begin(), words.end(), owner.name) != words.end()) return;
        int32_t n = 0;
        if (!numberFromName(owner.name, n))
            check.error(panel, "", at + " must be named with its number");
        else if (static_cast<size_t>(n) >= limit)
            check.error(panel, "",
                        at + " stands for " + owner.name + ", but the lists have " + std::to_string(limit) +
                            " entries");
    });
    if (found == 0) check.error(panel, "", "no button inside the panel is bound to " + std::string(op));
}

// `other` may be null when there is no list to match; otherField is read only when `other` is set.
void validateList(eng::SceneCheck& check, const eng::Component& who, const char* field,
                  const std::vector<eng::PictureName>& pictures, const char* otherField,
                  const std::vector<eng::PictureName>* other) {
    if (pictures.empty()) check.error(who, field, "needs at least one picture");
    if (other && other->size() != pictures.size())
        check.error(who, field,
                    std::string("must list as many pictures as ") + otherField + " (" +
                        std::to_string(other->size()) + ")");
}

void validateCupDesigns(eng::SceneCheck& check, const eng::Component& who, size_t fronts, size_t backs) {
    // Trays are gathered from the templates as well as the live scene, so one that is not yet
    // created is checked too. A template counts only if the component sits on its root object.
    std::vector<const DecorationPanel*> trays;
    for (auto& root : who.engine().scene().templates())
        if (auto* t = root->getComponent<DecorationPanel>()) trays.push_back(t);
    for (auto* t : who.engine().scene().findObjectsOfType<DecorationPanel>(true)) trays.push_back(t);
    for (const DecorationPanel* tray : trays)
        for (const eng::PictureName& pic : tray->cupTextures) {
            // A design needs both a front and a back: with 10 fronts and 8 backs, "7" passes and
            // "8" is reported as beyond 8 designs. Names that are not numbers are passed over
            // here.
            int32_t n = 0;
            if (numberFromName(pic.name, n) &&
                (static_cast<size_t>(n) >= fronts || static_cast<size_t>(n) >= backs))
                check.error(who, "CupTextures",
                            "the cup tray's design " + std::to_string(n) + " has no cup picture here (" +
                                std::to_string(std::min(fronts, backs)) + " designs)");
        }
}

int highestButton(const eng::Object& root, const eng::Object& target, std::string_view op) {
    // Stays -1 when no bound button has a number for a name, which keeps that case apart from a
    // highest button of 0.
    int highest = -1;
    forEachBound(root, target, op, [&](const eng::Object& owner, const eng::Object*) {
        int32_t n = 0;
        if (numberFromName(owner.name, n)) highest = std::max(highest, static_cast<int>(n));
    });
    return highest;
}

}  // namespace dressing
