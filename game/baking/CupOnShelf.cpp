// The shelf cup's docking on the cupcake and the choice it makes there.
#include "game/baking/CupOnShelf.h"

#include <string>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/common/Messages.h"
#include "game/common/NameNumber.h"
#include "game/mixing/EmitShineParticles.h"
#include "game/mixing/ToolController.h"
#include "game/mixing/ToolPattern.h"
#include "game/shell/GameManager.h"
#include "ui/Drag.h"
#include "ui/Picture.h"
#include "ui/Tween.h"

// Turns a cup dropped on the cupcake into a design choice. Contact locks the cup, starts its glide
// and growth, and schedules ActiveNext, which reads the design number out of the cup's own picture
// name. That number picks the front and back pictures for the cupcake and is stored in
// GameManager, after which a message upwards has the panel rebuild the shelf.
ENG_REGISTER(CupOnShelf, eng::Component) {
    r.field("gesture", &CupOnShelf::gesture);
    r.field("frontCup", &CupOnShelf::frontCup);
    r.field("BackCup", &CupOnShelf::BackCup);
    r.field("frontCups", &CupOnShelf::frontCups);
    r.field("backCups", &CupOnShelf::backCups);
    r.op("OnPressMe", &CupOnShelf::OnPressMe);
    r.op("OnReleaseMe", &CupOnShelf::OnReleaseMe);
    r.op("ActiveNext", &CupOnShelf::ActiveNext);
}

void CupOnShelf::OnPressMe() {
    if (gesture) gesture->setActive(false);
}

void CupOnShelf::onTriggerEnter(eng::BoxCollider& other) {
    if (other.object().tag != kTableTag) return;
    // The box that reports contacts is the one switched off here, so a cup docks once.
    ToolPattern::lockObject(object());
    // Only x and y come from the target; z is set to 0.
    const eng::Vec3 at = other.object().position();
    ui::moveTo(object(), {at.x, at.y, 0.f}, kGlide, true);
    ToolPattern::playScaleOf(&object(), 0, true);
    // The 0.8 s wait outlasts the 0.7 s glide by 0.1 s, so the cup has arrived before the cupcake
    // changes and the shelf is rebuilt.
    invoke(&CupOnShelf::ActiveNext, kActiveNextDelay);
}

void CupOnShelf::ActiveNext() {
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->PlayDoorClickSound();
    if (EmitShineParticles* burst = EmitShineParticles::Instance()) burst->EmitTheParticles();
    const auto* own = object().getComponent<ui::Texture>();
    const std::string name = own ? own->pictureName() : std::string();
    int32_t n = 0;
    // The order matters: n is compared only after a number was read. The cast turns a negative n
    // into a huge value, so one comparison refuses both ends. With five designs, 4 passes while 5
    // and -1 fail.
    if (!numberFromName(name, n) || static_cast<size_t>(n) >= frontCups.size() ||
        static_cast<size_t>(n) >= backCups.size()) {
        engine().log().error("CupOnShelf: the cup picture '" + name +
                             "' names no design; the cupcake keeps its cup");
    } else {
        if (frontCup) frontCup->setPicture(frontCups[n].name);
        if (BackCup) BackCup->setPicture(backCups[n].name);
        if (GameManager* gm = Singleton<GameManager>::Instance()) gm->cupNumber = n;
    }
    // Sent after a failed lookup too, so the shelf is refilled either way. It comes last because
    // the rebuild removes the shelf's children, this cup among them.
    sendMessageUpwards(msg::GenerateTableCupsAgain);
}

void CupOnShelf::validate(eng::SceneCheck& check) const {
    const eng::Object& cup = object();
    auto* box = cup.getComponent<eng::BoxCollider>();
    // The trigger reports the contact with the cupcake, and touches are what let the player drag
    // the cup.
    if (!box || !box->isTrigger || !box->touchable)
        check.error(*this, "",
                    "the cup '" + cup.name + "' needs one BoxCollider that is a trigger and takes touches");
    if (!cup.getComponent<ToolController>())
        check.error(*this, "", "the cup '" + cup.name + "' has no ToolController");
    if (!cup.getComponent<ui::Drag>()) check.error(*this, "", "the cup '" + cup.name + "' has no Drag");
    if (!cup.getComponent<ui::TweenScale>())
        check.error(*this, "", "the cup '" + cup.name + "' needs a TweenScale");
    if (!cup.getComponent<ui::Texture>())
        check.error(*this, "", "the cup '" + cup.name + "' needs its Texture");
    if (!gesture) check.error(*this, "gesture", "must name the shelf's hand hint");
    if (!frontCup) check.error(*this, "frontCup", "must name a Texture picture");
    if (!BackCup) check.error(*this, "BackCup", "must name a Texture picture");
    // One design number indexes both lists, so they must be equally long.
    if (frontCups.empty() || frontCups.size() != backCups.size())
        check.error(*this, "backCups", "needs one back picture for each front picture, and at least one");
}
