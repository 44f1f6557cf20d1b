// What the cream and sprinkles screens refuse before the first frame: buttons whose names
// stand for no picture, lists of unequal length, a cream the brush cannot reach, a brush
// template without its parts.
#include <functional>

#include "game/baking/DecorationPanel.h"
#include "tests/game/decorating_fixture.h"

namespace {

// Builds a rig, binds its buttons, spoils one thing and calls the screen's validate() directly,
// without playing a frame. The messages it gathers are searched for a piece of the expected text.
// The rigs of one test share the fixture's scene, so the loops switch off the panel of a finished
// case before they build the next.
class DecoratingSceneCheck : public DecoratingFixture {
protected:
    // Buttons inside `panel` named `names`, each bound to `op` of `target` passing itself.
    std::vector<eng::Object*> bind(eng::Object* panel, eng::Component* target, const char* op,
                                   std::initializer_list<const char*> names) {
        std::vector<eng::Object*> out;
        for (const char* name : names) {
            eng::Object* b = make(name, panel);
            eng::Binding binding;
            binding.target = &target->object();
            // A binding finds its component by class name and its operation by text, so a misspelt
            // `op` compiles and shows up only when the scene is checked.
            binding.component = target->classInfo().name;
            binding.op = op;
            binding.arg = b;
            b->addComponent<ui::Bindings>()->bindings.push_back(binding);
            // Kept in the order of `names`, so a case can reach the button named "3" as b[3].
            out.push_back(b);
        }
        return out;
    }
    static std::vector<std::string> errorsOf(const eng::Component& c) {
        // A new collector for each call, so the errors of an earlier check never mix with this
        // one's.
        eng::SceneCheck check;
        c.validate(check);
        return check.errors();
    }
    // No error when `expected` is empty; else one that mentions it.
    static void expectErrors(const std::vector<std::string>& errors, const char* expected) {
        // The streamed front() is evaluated only when the expectation fails, that is, when the
        // list has an entry.
        if (*expected == '\0')
            EXPECT_TRUE(errors.empty()) << errors.front();
        else
            EXPECT_TRUE(mentions(errors, expected)) << (errors.empty() ? "no error" : errors.front());
    }
    // One matching message is enough; others may stand beside it, as one broken part can upset
    // several rules.
    static bool mentions(const std::vector<std::string>& errors, const std::string& text) {
        for (auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DecoratingSceneCheck, TheCreamScreenRefusesWhatItWouldTripOverInPlay) {
    struct Case {
        const char* what;
        // Runs once the rig is complete and its buttons are bound, so it can spoil either.
        std::function<void(ToppingRig&, std::vector<eng::Object*>&)> breakIt;
        const char* error;  // empty: no error at all
    };
    // The first case proves that the rig itself passes, so each later error comes from its own
    // change. Four pictures make 0 to 3 valid, and a button named "4" is the first one past the
    // end.
    const Case cases[] = {
        {"as built", [](ToppingRig&, std::vector<eng::Object*>&) {}, ""},
        {"a button that is not a number", [](ToppingRig&, std::vector<eng::Object*>& b) { b[3]->name = "x"; },
         "must be named with its number"},
        {"a button past the lists", [](ToppingRig&, std::vector<eng::Object*>& b) { b[3]->name = "4"; },
         "stands for 4, but the lists have 4 entries"},
        {"a button that passes something else",
         [](ToppingRig&, std::vector<eng::Object*>& b) {
             // The button still calls the right operation, but the screen could no longer read a
             // number from the object passed.
             b[1]->getComponent<ui::Bindings>()->bindings[0].arg.reset(nullptr);
         },
         "must pass itself as its argument"},
        {"unequal cream lists",
         [](ToppingRig& r, std::vector<eng::Object*>&) { r.screen->toppingOnCakeTexture.pop_back(); },
         "must list as many pictures as toppingOnCakeTexture"},
        {"unequal cup lists",
         [](ToppingRig& r, std::vector<eng::Object*>&) { r.screen->cupBackTextures.clear(); },
         "must list as many pictures as cupBackTextures"},
        {"a cream without the tag",
         [](ToppingRig& r, std::vector<eng::Object*>&) { r.cream->object().tag = "Cake"; },
         "must carry the tag 'Topping' and a BoxCollider"},
        {"a brush template without its cream picture",
         [this](ToppingRig& r, std::vector<eng::Object*>&) {
             // Has a first child, but one without a picture, so the check must look at the child's
             // component and not just count children.
             eng::Object* bare = make("BareBrush", r.panel);
             make("NoPicture", bare);
             r.screen->topingClone = bare;
         },
         "the brush's first child must carry the cream's picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToppingRig r(*this);
        auto buttons = bind(r.panel, r.screen, "OnToppingButtonClick", {"0", "1", "2", "3"});
        c.breakIt(r, buttons);
        expectErrors(errorsOf(*r.screen), c.error);
        r.panel->setActive(false);
    }
    // No bind() here: the rig makes no buttons of its own, which is an error in itself.
    ToppingRig bare(*this);
    EXPECT_TRUE(
        mentions(errorsOf(*bare.screen), "no button inside the panel is bound to OnToppingButtonClick"));
}

TEST_F(DecoratingSceneCheck, TheSprinklesScreenKnowsTheBinByItsExactName) {
    struct Case {
        const char* bin;
        int kinds;  // sprinkle pictures listed
        const char* error;
    };
    // "bin" in lower case is taken for an ordinary button and fails as a number. The last case
    // keeps the right name but lists 2 pictures for 3 templates.
    const Case cases[] = {
        {"Bin", 3, ""},
        {"bin", 3, "must be named with its number"},
        {"Bin", 2, "must list one picture per template of sprinkleClone (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bin);
        SprinkleRig r(*this);
        bind(r.panel, r.screen, "OnSprinkleButtonClick", {"0", "1", "2", c.bin});
        // Keeps all three pictures for 3 and drops the last for 2; the templates stay three.
        r.screen->sprinkleTextures.resize(static_cast<size_t>(c.kinds));
        expectErrors(errorsOf(*r.screen), c.error);
        r.panel->setActive(false);
    }
}

TEST_F(DecoratingSceneCheck, EveryCupTheTrayOffersHasItsPicturesOnBothScreens) {
    // A template and not an object in the scene, yet the screens' checks must still find it and
    // read its cups.
    auto* tray = scene().createTemplate("CupTray")->addComponent<DecorationPanel>();
    // The names are read as design numbers: 1 and 2 both lie within the rigs' designs 0 to 2.
    tray->cupTextures = {{"01"}, {"02"}};
    ToppingRig topping(*this);
    SprinkleRig sprinkles(*this);
    // One button is enough: the lists may hold more pictures than there are buttons.
    bind(topping.panel, topping.screen, "OnToppingButtonClick", {"0"});
    bind(sprinkles.panel, sprinkles.screen, "OnSprinkleButtonClick", {"0", "Bin"});
    EXPECT_TRUE(errorsOf(*topping.screen).empty()) << errorsOf(*topping.screen).front();
    EXPECT_TRUE(errorsOf(*sprinkles.screen).empty()) << errorsOf(*sprinkles.screen).front();
    // Added after both screens have passed, so the new cup alone explains the errors. Design 3
    // would need a fourth picture in the cup lists.
    tray->cupTextures.push_back({"03"});  // the rigs have designs 0 to 2
    expectErrors(errorsOf(*topping.screen), "the cup tray's design 3 has no cup picture here (3 designs)");
    expectErrors(errorsOf(*sprinkles.screen), "the cup tray's design 3 has no cup picture here (3 designs)");
}

}  // namespace
