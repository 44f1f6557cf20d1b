// The common steps of the draggable tools: first run, arming, hand hint, docking and hand-over.
#include "game/mixing/ToolPattern.h"

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/common/Messages.h"
#include "game/mixing/EmitShineParticles.h"
#include "game/mixing/ToolController.h"
#include "ui/Drag.h"
#include "ui/Tween.h"

// Carries a tool through its shared life: armed after a delay, dragged, locked on contact with its
// target, then moved by tweens or its controller until it hands over to the table. The component
// sits on a child of the tool object, so the helpers act on the parent while the trigger box is
// the child's own. Derived tools fill in OnTargetContact and chain their steps from there. A
// helper that finds no tool object or tween does nothing, which is why validateTool reports such
// gaps at load.
ENG_REGISTER_ABSTRACT(ToolPattern, eng::Component) {
    r.field("isToolDone", &ToolPattern::isToolDone);
    r.op("OnParentPress", &ToolPattern::OnParentPress);
    r.op("OnParentRelease", &ToolPattern::OnParentRelease);
    r.op("ActiveToolController", &ToolPattern::ActiveToolController);
}

void ToolPattern::start() {
    isToolDone = false;
    // ToolController::start waits the same second before storing startPos, if initial_pos_flag is
    // set; arming much earlier could let a released tool glide to a home not yet stored.
    invoke(&ToolPattern::ActiveToolController, 1.f);
}

void ToolPattern::OnParentPress(eng::Object* gesture) {
    if (gesture) gesture->setActive(false);
}

void ToolPattern::OnParentRelease(eng::Object* gesture) {
    if (gesture && !isToolDone) gesture->setActive(true);
}

void ToolPattern::ActiveToolController() {
    setControllerEnabled(true);
    if (eng::Object* tool = toolObject())
        if (auto* box = tool->getComponent<eng::BoxCollider>()) box->setEnabled(true);
    if (auto* trigger = object().getComponent<eng::BoxCollider>()) trigger->setEnabled(true);
}

void ToolPattern::DeactiveItem() {
    if (eng::Object* tool = toolObject()) tool->setActive(false);
    sendMessageUpwards(msg::ActiveNextITem);
}

void ToolPattern::onTriggerEnter(eng::BoxCollider& other) {
    // Contacts with other colliders are ignored, so a tool can be dragged across its neighbours
    // without starting its steps.
    if (other.object().tag != targetTag()) return;
    OnTargetContact();
}

// Null when this object has no parent; the helpers here test for that before they use it.
eng::Object* ToolPattern::toolObject() const { return object().parent(); }

ToolController* ToolPattern::controller() const {
    eng::Object* tool = toolObject();
    return tool ? tool->getComponent<ToolController>() : nullptr;
}

void ToolPattern::setControllerEnabled(bool on) const {
    if (ToolController* c = controller()) c->setEnabled(on);
}

void ToolPattern::lockTool() const {
    if (eng::Object* tool = toolObject()) lockObject(*tool);
}

void ToolPattern::lockObject(eng::Object& tool) {
    if (auto* c = tool.getComponent<ToolController>()) {
        c->setEnabled(false);
        // The finger has let go of the tool as far as it is concerned: once the tool's own
        // steps switch the controller back on, it glides home even under a finger still
        // down, so the tween that takes it away starts where it expects the tool to be.
        c->isPress = false;
    }
    if (auto* box = tool.getComponent<eng::BoxCollider>()) box->setEnabled(false);
    // Neither ActiveToolController nor setControllerEnabled switches the drag back on, so after
    // docking the tool is moved by its steps and its controller, not by the finger.
    if (auto* drag = tool.getComponent<ui::Drag>()) drag->setEnabled(false);
}

void ToolPattern::glideTo(const eng::Ref<eng::Object>& spot) const {
    eng::Object* tool = toolObject();
    if (!tool || !spot) return;
    // Lasts kStep, which is also the delay the tools give their next step, so that step begins as
    // the tool arrives.
    ui::moveTo(*tool, spot->position(), kStep, true);
}

// The index counts from zero among the tool object's rotation tweens. With forward false the tween
// runs back, as PourTool does to undo its docking turn.
void ToolPattern::playRotation(int index, bool forward) const {
    if (eng::Object* tool = toolObject())
        if (auto* t = ui::tweenAt<ui::TweenRotation>(*tool, index)) t->play(forward);
}

void ToolPattern::playPosition(int index, bool forward) const {
    playPositionOf(toolObject(), index, forward);
}

void ToolPattern::playPositionOf(eng::Object* obj, int index, bool forward) {
    if (obj)
        if (auto* t = ui::tweenAt<ui::TweenPosition>(*obj, index)) t->play(forward);
}

void ToolPattern::playScaleOf(eng::Object* obj, int index, bool forward) {
    if (obj)
        if (auto* t = ui::tweenAt<ui::TweenScale>(*obj, index)) t->play(forward);
}

void ToolPattern::stopRotation(int index) const {
    if (eng::Object* tool = toolObject())
        if (auto* t = ui::tweenAt<ui::TweenRotation>(*tool, index)) t->setEnabled(false);
}

void ToolPattern::stopPosition(int index) const {
    if (eng::Object* tool = toolObject())
        if (auto* t = ui::tweenAt<ui::TweenPosition>(*tool, index)) t->setEnabled(false);
}

void ToolPattern::setShown(const eng::Ref<eng::Object>& obj, bool on) {
    if (obj) obj->setActive(on);
}

void ToolPattern::shine() {
    if (EmitShineParticles* burst = EmitShineParticles::Instance()) burst->EmitTheParticles();
}

SoundManager* ToolPattern::sound() { return Singleton<SoundManager>::Instance(); }

void ToolPattern::startLoop(void (SoundManager::*cue)()) {
    if (SoundManager* s = sound()) {
        (s->*cue)();
        // Set only when there was a sound manager to start the cue, so it marks a loop this tool
        // began.
        loopOn_ = true;
    }
}

void ToolPattern::stopLoop() {
    loopOn_ = false;
    if (SoundManager* s = sound()) s->StopInGameLoop();
}

void ToolPattern::onDisable() {
    // The loop source belongs to the sound manager: without the test, hiding a tool that has
    // finished would also silence a loop begun by something else.
    if (loopOn_) stopLoop();
}

bool ToolPattern::holdsTarget(const eng::Object& root, const std::string& tag) {
    // Tag and box must be on the same object: a tagged parent with the box on an untagged child
    // does not match.
    if (root.tag == tag && root.getComponent<eng::BoxCollider>()) return true;
    for (auto& child : root.children())
        if (holdsTarget(*child, tag)) return true;
    return false;
}

// A tween at index n needs a count of at least n + 1, and the tools choose the figures they pass
// to validateTool by that.
int ToolPattern::rotationCount(const eng::Object& obj) {
    return static_cast<int>(obj.getComponents<ui::TweenRotation>().size());
}

int ToolPattern::positionCount(const eng::Object& obj) {
    return static_cast<int>(obj.getComponents<ui::TweenPosition>().size());
}

int ToolPattern::scaleCount(const eng::Object& obj) {
    return static_cast<int>(obj.getComponents<ui::TweenScale>().size());
}

void ToolPattern::validateTool(eng::SceneCheck& check, int rotations, int positions) const {
    const eng::Object* tool = toolObject();
    if (!tool) {
        check.error(*this, "", "a tool component must sit on a child of its tool object");
        return;
    }
    if (!tool->getComponent<ToolController>())
        check.error(*this, "", "the tool object '" + tool->name + "' has no ToolController");
    if (!tool->getComponent<eng::BoxCollider>())
        check.error(*this, "", "the tool object '" + tool->name + "' has no BoxCollider");
    if (!tool->getComponent<ui::Drag>())
        check.error(*this, "", "the tool object '" + tool->name + "' has no Drag");
    // A box that takes no touches or a trigger that reports no contact leaves the tool
    // undraggable or undockable, and the table would wait for it for ever.
    if (auto* box = tool->getComponent<eng::BoxCollider>(); box && !box->touchable)
        check.error(*this, "", "the tool object '" + tool->name + "' must take touches");
    if (auto* trigger = object().getComponent<eng::BoxCollider>(); !trigger)
        check.error(*this, "", "the tool child '" + object().name + "' has no trigger BoxCollider");
    else if (!trigger->isTrigger)
        check.error(*this, "", "the tool child's BoxCollider on '" + object().name + "' must be a trigger");
    // Extra tweens pass; only a count too low for the highest index the tool plays is an error.
    if (rotationCount(*tool) < rotations)
        check.error(
            *this, "",
            "the tool object '" + tool->name + "' needs " + std::to_string(rotations) + " rotation tweens");
    if (positionCount(*tool) < positions)
        check.error(
            *this, "",
            "the tool object '" + tool->name + "' needs " + std::to_string(positions) + " position tweens");
}

// Reports an empty reference under its field name, whereas at run time setShown and glideTo skip
// it without a word.
void ToolPattern::validateRef(eng::SceneCheck& check, const eng::Ref<eng::Object>& ref,
                              const std::string& field) const {
    if (!ref) check.error(*this, field, "must name an object");
}
