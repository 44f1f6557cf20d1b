// The trays' common first run and docking.
#include "game/baking/CakeTray.h"

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"

// Contact locks the tray, starts its scale tween and its glide together, then leaves the follow-up
// to the subclass through scheduleFirstStep.
ENG_REGISTER_ABSTRACT(CakeTray, ToolPattern) { r.field("palcement", &CakeTray::palcement); }

void CakeTray::start() { isToolDone = false; }

void CakeTray::OnTargetContact() {
    lockTool();
    playScaleOf(toolObject(), 0, true);
    glideTo(palcement);
    scheduleFirstStep();
}

void CakeTray::validate(eng::SceneCheck& check) const {
    validateTool(check, 0, 0);
    validateRef(check, palcement, "palcement");
    // Docking plays scale tween 0, so a tray needs at least one.
    if (const eng::Object* tool = toolObject(); tool && scaleCount(*tool) < 1)
        check.error(*this, "", "the tray '" + tool->name + "' needs a TweenScale");
}
