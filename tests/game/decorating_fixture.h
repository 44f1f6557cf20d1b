// The cream and sprinkles screens built by hand: the cupcake's pictures, the piping brush's
// template, the decorations' templates, a sound manager whose cues carry their field names
// and the shine burst. Frames of 0.02 s make one physics step each.
#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/BoxCollider.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/decorating/SprinkleScene.h"
#include "game/decorating/ToppingBrush.h"
#include "game/decorating/ToppingScreen.h"
#include "game/mixing/EmitShineParticles.h"
#include "game/mixing/ToolController.h"
#include "game/shell/GameManager.h"
#include "tests/game/mixing_fixture.h"
#include "tests/game/shell_support.h"
#include "ui/Bindings.h"
#include "ui/Drag.h"
#include "ui/Picture.h"

// The helpers are public so the rigs below can build with them.
class DecoratingFixture : public MixingFixture {
public:
    static constexpr float kStep = 0.02f;  // one physics step a frame

    // Every cue gets a clip named after its field, so a test can tell from the audio events which
    // cue was played; awsomeSound is a list, so its one entry carries the index 0.
    DecoratingFixture() {
        engine.audio().setClipFolder(shelltest::clipFolder(
            {"buttonClickSound", "awsomeSound0", "trashSound", "levelSuccessSound", "shine"}));
        gm = scene().createObject("GameManager")->addComponent<GameManager>();
        eng::Object* sm = scene().createObject("SoundManager");
        sm->addComponent<eng::AudioSource>()->channel = eng::AudioChannel::Main;
        auto* s = sm->addComponent<SoundManager>();
        s->buttonClickSound = {"buttonClickSound"};
        s->awsomeSound = {eng::ClipName{"awsomeSound0"}};
        s->trashSound = {"trashSound"};
        s->levelSuccessSound = {"levelSuccessSound"};
        eng::Object* shine = scene().createObject("Shine");
        auto* source = shine->addComponent<eng::AudioSource>();
        // A channel of its own gives the burst's events the source "shine", which is what shines()
        // counts apart from the cues of the main source.
        source->channel = eng::AudioChannel::Shine;
        source->clip = eng::ClipName{"shine"};
        shine->addComponent<EmitShineParticles>();
    }

    // A null parent leaves the object at the top of the scene. The position is set after the
    // parenting, so `at` is relative to the parent.
    eng::Object* make(const std::string& name, eng::Object* parent, eng::Vec3 at = {}) {
        eng::Object* o = scene().createObject(name);
        if (parent) o->setParent(parent, false);
        o->localPosition = at;
        return o;
    }
    ui::Texture* texture(const std::string& name, eng::Object* parent, const std::string& picture) {
        auto* t = make(name, parent)->addComponent<ui::Texture>();
        t->picture = eng::PictureName{picture};
        return t;
    }
    // Numbers start at 0: pictures("cup_front_", 3) gives cup_front_0, cup_front_1 and
    // cup_front_2, so the number in a name is also its index in the list.
    static std::vector<eng::PictureName> pictures(const std::string& stem, int n) {
        std::vector<eng::PictureName> out;
        for (int i = 0; i < n; ++i) out.push_back({stem + std::to_string(i)});
        return out;
    }
    // The cup of either screen: front and back, three designs.
    template <class Panel>
    void cupPictures(Panel& screen, eng::Object* panel) {
        // Works for both screens because they use the same four field names. The cup starts with
        // design 0, the first entry of each list filled below.
        screen.cup = texture("CupFront", panel, "cup_front_0");
        screen.cupBack = texture("CupBack", panel, "cup_back_0");
        screen.CupTextures = pictures("cup_front_", 3);
        screen.cupBackTextures = pictures("cup_back_", 3);
    }
    // A button object named `name` (the panels read the name).
    eng::Object* button(const std::string& name) { return make(name, nullptr); }
    // At 0.02 s a frame, steps(50) plays one second.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kStep);
    }
    // Counts over the whole event list, not since the last call; to see new bursts, take the count
    // before and after.
    int shines() {
        int n = 0;
        for (auto& e : engine.audio().events()) n += e.source == "shine" && e.event == "play";
        return n;
    }
    // Matches the start of the line, and errors only: a warning with the same text does not count.
    bool loggedError(const std::string& prefix) {
        for (auto& l : engine.log().lines())
            if (l.level == eng::LogLevel::Error && l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }

    GameManager* gm = nullptr;
};

// The cream screen: cup pictures, the cream on the cupcake (tag "Topping", with its box), the
// holder of the brush and the brush's template, and the next button.
struct ToppingRig {
    // `f` can be any fixture that offers make, texture, pictures and cupPictures. Its type is
    // open, so member templates called on its results need the `template` keyword.
    template <class F>
    explicit ToppingRig(F& f) {
        panel = f.make("ToppingPanel", nullptr);
        screen = panel->template addComponent<ToppingScreen>();
        f.cupPictures(*screen, panel);
        // cream_9 is not among cream_0 to cream_3 listed below, so any picture the screen sets
        // shows as a change; bag_cream_9 on the brush works the same way.
        cream = f.texture("Cream", panel, "cream_9");
        cream->setAlpha(1.f);
        // The screen's scene check demands both this tag and a BoxCollider on the cream.
        cream->object().tag = "Topping";
        creamBox = cream->object().template addComponent<eng::BoxCollider>();
        creamBox->size = {240.f, 170.f, 0.f};
        creamBox->touchable = false;
        screen->toppingOnCake = cream;
        screen->toppingTextures = f.pictures("bag_cream_", 4);
        screen->toppingOnCakeTexture = f.pictures("cream_", 4);
        holder = f.make("Brushes", panel);
        screen->topingParent = holder;
        next = f.make("NextButton", panel, {500.f, -270.f, 0.f});
        screen->nextButton = next;

        // Kept inactive so the template itself takes no part in play; brushes are looked for under
        // the holder.
        eng::Object* tmpl = f.make("PipingBag", panel);
        tmpl->setActive(false);
        tmpl->template addComponent<ToolController>()->initial_pos_flag = true;
        tmpl->template addComponent<eng::BoxCollider>()->size = {150.f, 230.f, 0.f};
        tmpl->template addComponent<ui::Drag>();
        // The order of the children matters: the cream's picture must be the first, as the scene
        // check requires, and the tool the second, as brushComponent() reads child 1.
        f.texture("BagCream", tmpl, "bag_cream_9");
        eng::Object* tool = f.make("BagTool", tmpl);
        tool->template addComponent<ToppingBrush>()->nextButton = next;
        auto* trigger = tool->template addComponent<eng::BoxCollider>();
        // The trigger sits on the tool and not on the bag, whose own larger box is separate from
        // it.
        trigger->isTrigger = true;
        trigger->touchable = false;
        trigger->size = {40.f, 40.f, 0.f};
        f.make("HandHint", tmpl, {-20.f, -150.f, 0.f});
        screen->topingClone = tmpl;
    }
    // The last child is the newest brush; null while the holder is empty.
    eng::Object* brush() const {
        return holder->childCount() ? holder->child(holder->childCount() - 1) : nullptr;
    }
    ToppingBrush* brushComponent() const {
        return brush() ? brush()->child(1)->getComponent<ToppingBrush>() : nullptr;
    }
    // Puts the brush's trigger over the cream, or well away from it.
    void brushOver(bool over) const {
        // Needs a brush in the holder. The cream's box reaches 120 from its middle and the trigger
        // 20, so they meet within 140 across; 400 is well clear.
        brush()->setPosition(over ? eng::Vec3{0.f, 0.f, 0.f} : eng::Vec3{400.f, 0.f, 0.f});
    }

    eng::Object* panel = nullptr;
    ToppingScreen* screen = nullptr;
    ui::Texture* cream = nullptr;
    eng::BoxCollider* creamBox = nullptr;
    eng::Object* holder = nullptr;
    eng::Object* next = nullptr;
};

// The sprinkles screen: the cupcake's pictures, three decoration templates, the editing and
// the final controls, the background and the stars.
struct SprinkleRig {
    template <class F>
    explicit SprinkleRig(F& f) {
        panel = f.make("SprinklesPanel", nullptr);
        screen = panel->template addComponent<SprinkleScene>();
        f.cupPictures(*screen, panel);
        screen->ToppingOnCake = f.texture("Cream", panel, "cream_0");
        screen->toppingTextures = f.pictures("cream_", 4);
        decorations = f.make("Decorations", panel);
        screen->sprinkleParent = decorations;
        for (int i = 0; i < 3; ++i) {
            // All templates start with the same depth and a picture that is in no list, so
            // placed() shows what the screen changed on a decoration.
            ui::Texture* kind = f.texture("Kind" + std::to_string(i), panel, "kind_template");
            kind->depth = 5;
            kind->object().setActive(false);
            screen->sprinkleClone.push_back(&kind->object());
        }
        // One picture for each of the three templates; the scene check refuses any other count.
        screen->sprinkleTextures = f.pictures("sprinkle_", 3);
        for (const char* name : {"Title", "SprinkleButtons", "DoneButton"})
            screen->itemsToDeactive.push_back(f.make(name, panel));
        // These start hidden while the items above start shown, so a switch to the final controls
        // is visible in both lists.
        for (const char* name : {"FinalTitle", "FinalControls"}) {
            eng::Object* o = f.make(name, panel);
            o->setActive(false);
            screen->itemsToActive.push_back(o);
        }
        // Starts with a picture other than bgtexture, so the change of background can be seen.
        screen->bg = f.texture("Background", panel, "sprinkles_bg");
        screen->bgtexture = {"final_bg"};
        stars = f.make("Stars", panel);
        stars->setActive(false);
        screen->stars = stars;
    }
    // The decorations on the cupcake, oldest first, as "picture@depth".
    std::vector<std::string> placed() const {
        std::vector<std::string> out;
        for (auto& c : decorations->children()) {
            // A destroyed decoration can still be among the children while its removal is pending;
            // it no longer counts as placed.
            if (c->destroyPending()) continue;
            auto* p = c->getComponent<ui::Picture>();
            // Gives, for example, "sprinkle_1@5". Every child must carry a Picture, as the pointer
            // is used unchecked.
            out.push_back(p->pictureName() + "@" + std::to_string(p->depth));
        }
        return out;
    }

    eng::Object* panel = nullptr;
    SprinkleScene* screen = nullptr;
    eng::Object* decorations = nullptr;
    eng::Object* stars = nullptr;
};
