// Panel navigation: registration at start-up, push, pop, pop-to-state, the two ways of
// showing a panel (fresh copies of templates, or the same objects) and the back key.
#include "game/shell/GameNavigationController.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BasePanel.h"
#include "game/shell/GameManager.h"

using Nav = GameNavigationController;

namespace {
// Keeps a stack of states and makes the visible panels follow it. At start the panels are entered
// in a table by state, hidden, and the initial state is pushed. After that each push or pop
// changes the stack first, then tells the listeners, then shows the panel of the new top.
// ShowPanel and HideMenu hold the difference between the modes: Objects switches the registered
// panel itself, Prefabs makes a live copy when showing and destroys it when hiding.
const eng::EnumInfo kStates{{{"MainMenu", 0},
                             {"SelectionScene", 1},
                             {"LevelSelection", 2},
                             {"ExitPopUp", 3},
                             {"MixingScene", 4},
                             {"PouringScreen", 5},
                             {"BakingScreen", 6},
                             {"DecorationScene", 7},
                             {"ToppingScreen", 8},
                             {"SprinklesScene", 9}}};
const eng::EnumInfo kModes{{{"Prefabs", 0}, {"Objects", 1}}};
}  // namespace

const eng::EnumInfo& eng::EnumTraits<Nav::GameState>::info() { return kStates; }
const eng::EnumInfo& eng::EnumTraits<Nav::Mode>::info() { return kModes; }

const char* gameStateName(GameState g) {
    const char* n = kStates.nameOf(static_cast<int>(g));
    return n ? n : "?";
}

ENG_REGISTER(GameNavigationController, eng::Component) {
    r.field("panels", &Nav::panels);
    r.field("mode", &Nav::mode);
    r.field("isBackBtnPressed", &Nav::isBackBtnPressed);
    r.field("initialState", &Nav::initialState);
    r.field("navigationStack", &Nav::navigationStack);
    r.op("PopMenu", &Nav::PopMenu);
    r.op("PurgeNavigationStack", &Nav::PurgeNavigationStack);
}

namespace {
std::string stateText(GameState g) { return gameStateName(g); }
}  // namespace

GameNavigationController* Nav::Instance() {
    // The lookup is repeated while no controller is held, so a call made before the scene has one
    // does not fix the answer at null.
    if (!instance && eng::hasCurrent())
        instance.reset(eng::current().scene().findObjectOfType<GameNavigationController>(false));
    return instance.get();
}

// --- creation and first run ---

void Nav::awake() {
    AddGameStateChangedListener([this](GameState g) { HandleGameStateChanged(g); });
    // The newcomer of a reloaded scene goes; the first controller keeps its stack.
    if (engine().scene().countWithTag("GameNavigationController") >= 2)
        engine().scene().destroy(&object());
    else
        object().dontDestroyOnLoad = true;
}

void Nav::start() {
    // A newcomer that awake marked for destruction may still get its start call; without this
    // check it would build and show a second set of panels.
    if (object().destroyPending()) return;
    // The table must be filled first, because both the hiding and the first push find their panels
    // through it.
    PopulatePanelsHashTable();
    InitializeNavigationStack();
    HideAllPanels();
    if (!navigationStack.empty())
        ShowPanel(GetMenuForState(navigationStack.back()));
    else
        PushPanel(initialState);
}

void Nav::PopulatePanelsHashTable() {
    panelsTable.clear();
    createdPanels.clear();
    for (size_t i = 0; i < panels.size(); ++i) {
        BasePanel* p = panels[i].get();
        if (!p) {
            engine().log().error("[Navigation] panels[" + std::to_string(i) + "] is empty; skipped");
            continue;
        }
        engine().log().info("Creating Menu " + stateText(p->state));
        if (GetMenuForState(p->state))
            // Hidden like the others all the same, so it never lies over the screens.
            engine().log().error("[Navigation] a second panel for state " + stateText(p->state) + " (" +
                                 p->object().name + ") was not registered");
        else
            panelsTable.emplace_back(p->state, p);
        // Every panel object ends up hidden, having had its creation notices once.
        p->object().setActive(true);
        p->object().setActive(false);
    }
}

// The stack is a registered field, so it may arrive with content; whatever it holds is dropped
// here.
void Nav::InitializeNavigationStack() { navigationStack.clear(); }

void Nav::HideAllPanels() {
    // In Prefabs mode this finds no live copies, as the table of copies was cleared just before.
    // In Objects mode each registered panel gets its disappear notices once.
    for (auto& entry : panelsTable)
        if (BasePanel* p = entry.second.get()) HideMenu(p);
}

// The first match is the only one, since registration refuses a second panel for a state. Null
// means that none was registered or that its object is gone.
BasePanel* Nav::GetMenuForState(GameState g) const {
    for (auto& entry : panelsTable)
        if (entry.first == g) return entry.second.get();
    return nullptr;
}

// --- navigation ---

void Nav::PushPanel(GameState g) {
    // Looked up before anything changes, so a push without a panel leaves the stack and the screen
    // as they were.
    BasePanel* p = GetMenuForState(g);
    if (!p) {
        engine().log().error("[Navigation] PushPanel(" + stateText(g) +
                             "): no panel for this state; ignored");
        return;
    }
    // A popup leaves the panel beneath it on screen; an ordinary panel replaces it.
    if (!p->isPopup && !navigationStack.empty()) HideMenu(GetMenuForState(navigationStack.back()));
    // Pushed before the listeners run, so one that peeks at the stack already sees the new state.
    navigationStack.push_back(g);
    ChangeGameStateTo(g);
    ShowPanel(GetMenuForState(g));
}

// With MainMenu, SelectionScene, MixingScene on the stack, MixingScene is hidden and removed and
// SelectionScene is shown. The bottom state can't be popped, so the stack never empties this way.
// The panel below gets its appear notices again even if a popup had left it visible.
void Nav::PopMenu() {
    if (navigationStack.size() < 2) {
        engine().log().error("[Navigation] PopMenu needs two states on the stack; ignored");
        return;
    }
    HideMenu(GetMenuForState(navigationStack.back()));
    navigationStack.pop_back();
    GameState t = navigationStack.back();
    ChangeGameStateTo(t);
    ShowPanel(GetMenuForState(t));
}

void Nav::PopMenuToState(GameState g) {
    // This check also guards the loop below, which relies on meeting g before the stack runs out.
    if (std::find(navigationStack.begin(), navigationStack.end(), g) == navigationStack.end()) {
        engine().log().error("[Navigation] PopMenuToState(" + stateText(g) + "): not on the stack; ignored");
        return;
    }
    HideMenu(GetMenuForState(navigationStack.back()));
    // From MainMenu, SelectionScene, MixingScene, BakingScreen back to SelectionScene, the panels
    // of BakingScreen, MixingScene and SelectionScene are hidden in that order and two states are
    // popped. The target is hidden as well, so in Prefabs mode it comes back as a fresh copy.
    // Listeners hear one change, not one for each state passed.
    while (navigationStack.back() != g) {
        navigationStack.pop_back();
        HideMenu(GetMenuForState(navigationStack.back()));
    }
    ChangeGameStateTo(g);
    ShowPanel(GetMenuForState(g));
}

void Nav::ChangeGameStateTo(GameState g) {
    // A snapshot: listeners added or removed meanwhile take effect at the next change.
    std::shared_ptr<const ListenerList> listeners = std::atomic_load(&GameStateChanged);
    // Calling an empty std::function would throw, so such entries are passed over.
    for (auto& entry : *listeners)
        if (entry.second) entry.second(g);
}

void Nav::InformStateHandler(GameState g) { ChangeGameStateTo(g); }

void Nav::HandleGameStateChanged(GameState) {}

GameState Nav::NavigationStackPeek() const {
    if (navigationStack.empty()) {
        eng::current().log().error("[Navigation] NavigationStackPeek on an empty stack");
        return initialState;
    }
    return navigationStack.back();
}

// Clears the states alone: no panel is hidden and no listener is told.
void Nav::PurgeNavigationStack() { navigationStack.clear(); }

Nav::ListenerId Nav::AddGameStateChangedListener(OnGameStateChange listener) {
    ListenerId id = nextListenerId_++;
    // The current list is copied, extended and swapped in, so a loop running over the old one
    // keeps valid iterators. Ids count up from 1 and are not reused after a removal.
    auto next = std::make_shared<ListenerList>(*std::atomic_load(&GameStateChanged));
    next->emplace_back(id, std::move(listener));
    std::atomic_store(&GameStateChanged, std::shared_ptr<const ListenerList>(std::move(next)));
    return id;
}

void Nav::RemoveGameStateChangedListener(ListenerId id) {
    auto next = std::make_shared<ListenerList>(*std::atomic_load(&GameStateChanged));
    std::erase_if(*next, [id](const auto& e) { return e.first == id; });
    std::atomic_store(&GameStateChanged, std::shared_ptr<const ListenerList>(std::move(next)));
}

size_t Nav::GameStateChangedListenerCount() const { return std::atomic_load(&GameStateChanged)->size(); }

// --- showing and hiding ---

namespace {

// A panel shows and hides between its two notices, whichever way the controller shows it.
void appear(BasePanel& p) {
    p.MenuWillAppear();
    p.object().setActive(true);
    p.MenuDidAppear();
}

void disappear(BasePanel& p) {
    p.MenuWillDisappear();
    p.object().setActive(false);
    p.MenuDidDisappear();
}

}  // namespace

// Takes the registered panel, not the live copy; in Prefabs mode the copy is found or made from
// the registered panel's state.
void Nav::ShowPanel(BasePanel* bm) {
    if (!bm) return;
    if (mode == Mode::Objects) {
        appear(*bm);
        return;
    }
    if (mode != Mode::Prefabs) return;
    auto it = createdPanels.find(bm->state);
    // The entry may outlive its copy, for instance when the scene destroyed it; then a new copy is
    // made.
    if (it != createdPanels.end() && it->second) {
        appear(*it->second);
        return;
    }
    eng::Scene& scene = engine().scene();
    eng::Object* camera = scene.findWithTag("Camera");
    if (!camera)
        engine().log().warning("[Navigation] no object tagged \"Camera\"; the panel is placed at the root");
    eng::Object* copyObj = scene.instantiate(bm->object(), camera, true);
    if (!copyObj) {
        engine().log().error("[Navigation] the panel of " + stateText(bm->state) + " could not be copied");
        return;
    }
    copyObj->localScale = {1.f, 1.f, 1.f};
    // Asks for the registered panel's own class, so a derived panel is found as what it is. A copy
    // without that component can't be driven and is destroyed again.
    auto* copy = static_cast<BasePanel*>(copyObj->getComponent(bm->classInfo()));
    if (!copy) {
        scene.destroy(copyObj);
        return;
    }
    appear(*copy);
    createdPanels[bm->state] = copy;
}

void Nav::HideMenu(BasePanel* bm) {
    if (!bm) return;
    if (mode == Mode::Objects) {
        disappear(*bm);
        return;
    }
    if (mode != Mode::Prefabs) return;
    auto it = createdPanels.find(bm->state);
    if (it == createdPanels.end()) return;
    BasePanel* live = it->second.get();
    // The entry goes before the notices run, so a hook that hides the same state again finds
    // nothing and the copy isn't destroyed twice.
    createdPanels.erase(it);
    if (!live) return;
    disappear(*live);
    // Comes after the notices, which still need the object. What the copy held is lost, and the
    // next show starts from the template.
    engine().scene().destroy(&live->object());
}

void Nav::ShowMenuAtState(GameState g) { ShowPanel(GetMenuForState(g)); }
void Nav::HideMenuAtState(GameState g) { HideMenu(GetMenuForState(g)); }

// --- the device back key ---

void Nav::update() {
    if (object().destroyPending()) return;
    if (engine().input().backKeyDown()) handleBackKey();
}

// The key is ignored while isBackBtnPressed is set or the game is paused; with no GameManager the
// game counts as not paused. On the last state it ends the game, unlike a panel's back button.
void Nav::handleBackKey() {
    if (isBackBtnPressed) return;
    GameManager* gm = Singleton<GameManager>::Instance();
    if (gm && gm->isPaused) return;
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->StopInGameLoop();
    if (navigationStack.size() >= 2)
        PopMenu();
    else
        engine().quit();
}

void Nav::validate(eng::SceneCheck& check) const {
    // One panel per state, and one for the state shown first: otherwise a screen could never
    // be reached, or the game would open on nothing.
    bool initialHasPanel = false;
    for (size_t i = 0; i < panels.size(); ++i) {
        const std::string field = "panels[" + std::to_string(i) + "]";
        if (!panels[i]) {
            check.error(*this, field, "refers to no panel");
            continue;
        }
        // Objects mode shows and hides the panels themselves, which a template never is.
        if (mode == Mode::Objects && panels[i]->object().isTemplate())
            check.error(*this, field, "is a template, but mode Objects shows the scene's own panel objects");
        const GameState s = panels[i]->state;
        initialHasPanel = initialHasPanel || s == initialState;
        // Compares with earlier entries only, so a clash is reported once, at the later index:
        // with the same state at 0 and 2, the error names panels[2] and points to panels[0].
        for (size_t j = 0; j < i; ++j)
            if (panels[j] && panels[j]->state == s)
                check.error(*this, field,
                            "is a second panel for state " + stateText(s) + " (panels[" + std::to_string(j) +
                                "] has it already)");
    }
    if (!initialHasPanel)
        check.error(*this, "initialState", "no entry of panels shows " + stateText(initialState));
}
