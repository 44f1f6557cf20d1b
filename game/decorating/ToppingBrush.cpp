// The brush's hand hint and its work on the cream.
#include "game/decorating/ToppingBrush.h"

#include "engine/BoxCollider.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/mixing/EmitShineParticles.h"
#include "game/mixing/ToolController.h"
#include "ui/Drag.h"
#include "ui/Picture.h"

// Turns trigger contacts into a cream that grows more opaque, and ends the brushing once it is
// whole. The state is the alpha of the cream's own picture: each contact step reads it, raises it
// and compares it with kWhole. The brush sits on a child of the tool object, which is why the
// ending hides the parent, and the press and release ops just hide and show the hand hint.
ENG_REGISTER(ToppingBrush, eng::Component) {
    r.field("nextButton", &ToppingBrush::nextButton);
    r.field("isToolDone", &ToppingBrush::isToolDone);
    r.op("OnParentPress", &ToppingBrush::OnParentPress);
    r.op("OnParentRelease", &ToppingBrush::OnParentRelease);
}

void ToppingBrush::start() { isToolDone = false; }

void ToppingBrush::OnParentPress(eng::Object* gesture) {
    if (gesture) gesture->setActive(false);
}

void ToppingBrush::OnParentRelease(eng::Object* gesture) {
    if (gesture && !isToolDone) gesture->setActive(true);
}

void ToppingBrush::brush(eng::BoxCollider& other) {
    // The trigger can meet other colliders; without the tag test their pictures would be faded
    // too.
    if (other.object().tag != kTargetTag) return;
    auto* cream = other.object().getComponent<ui::Picture>();
    if (!cream) return;
    cream->setAlpha(cream->alpha() + kStep);
    // Starting from 0, 99 steps give about 0.99 and the 100th about 1, which passes 0.999. The
    // limit lies under 1 because adding 0.01f repeatedly can end slightly below it.
    if (cream->alpha() <= kWhole) return;
    // No flag marks the cream as finished: a call that finds alpha above kWhole runs the whole
    // ending, so the tool is put away first.
    if (eng::Object* tool = object().parent()) tool->setActive(false);
    if (EmitShineParticles* burst = EmitShineParticles::Instance()) burst->EmitTheParticles();
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->PlayAwsomeSound();
    if (nextButton) nextButton->setActive(true);
}

void ToppingBrush::validate(eng::SceneCheck& check) const {
    const eng::Object* tool = object().parent();
    // The checks below read the tool, so without a parent there is nothing more to check.
    if (!tool) {
        check.error(*this, "", "the brush must sit on a child of its tool object");
        return;
    }
    if (!tool->getComponent<ToolController>())
        check.error(*this, "", "the tool object '" + tool->name + "' has no ToolController");
    if (!tool->getComponent<ui::Drag>())
        check.error(*this, "", "the tool object '" + tool->name + "' has no Drag");
    auto* box = tool->getComponent<eng::BoxCollider>();
    if (!box || !box->touchable)
        check.error(*this, "", "the tool object '" + tool->name + "' needs a BoxCollider that takes touches");
    // Two colliders with separate jobs: the tool's takes the touches, the brush's own is the
    // trigger that meets the cream.
    auto* trigger = object().getComponent<eng::BoxCollider>();
    if (!trigger || !trigger->isTrigger)
        check.error(*this, "", "the brush '" + object().name + "' needs a trigger BoxCollider");
    if (!nextButton) check.error(*this, "nextButton", "must name the panel's next button");
}
