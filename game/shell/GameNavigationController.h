// The navigation controller: one stack of game states whose top is the screen shown, the
// panels registered under their states, and the device back key.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/PerContext.h"
#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"

class BasePanel;

class GameNavigationController : public eng::Component {
    ENG_COMPONENT(GameNavigationController)
public:
    enum class GameState : int32_t {
        MainMenu = 0,
        SelectionScene = 1,
        LevelSelection = 2,
        ExitPopUp = 3,
        MixingScene = 4,
        PouringScreen = 5,
        BakingScreen = 6,
        DecorationScene = 7,
        ToppingScreen = 8,
        SprinklesScene = 9,
    };
    enum class Mode : int32_t { Prefabs = 0, Objects = 1 };
    using OnGameStateChange = std::function<void(GameState)>;
    using ListenerId = uint64_t;

    // Scene fields.
    std::vector<eng::Ref<BasePanel>> panels;
    Mode mode = Mode::Prefabs;
    bool isBackBtnPressed = false;
    GameState initialState = GameState::MainMenu;

    // Run-time state (navigationStack bottom first; the top is the current screen).
    std::vector<std::pair<GameState, eng::Ref<BasePanel>>> panelsTable;  // in registration order
    std::vector<GameState> navigationStack;
    std::map<GameState, eng::Ref<BasePanel>> createdPanels;

    // The one controller; never makes one and logs nothing.
    static GameNavigationController* Instance();
    static void setInstance(GameNavigationController* c) { instance.reset(c); }

    void PushPanel(GameState g);
    void PopMenu();
    void PopMenuToState(GameState g);
    void ChangeGameStateTo(GameState g);
    GameState NavigationStackPeek() const;
    void PurgeNavigationStack();

    // GameStateChanged subscription; the list is replaced as a whole on every change, so a
    // listener may unsubscribe (or subscribe others) while the event is being raised.
    ListenerId AddGameStateChangedListener(OnGameStateChange listener);
    void RemoveGameStateChangedListener(ListenerId id);
    size_t GameStateChangedListenerCount() const;

    void awake() override;
    void start() override;
    void update() override;
    void validate(eng::SceneCheck& check) const override;

private:
    void PopulatePanelsHashTable();
    void InitializeNavigationStack();
    void HideAllPanels();
    BasePanel* GetMenuForState(GameState g) const;
    void ShowPanel(BasePanel* bm);
    void HideMenu(BasePanel* bm);
    void HandleGameStateChanged(GameState g);
    void InformStateHandler(GameState g);
    void ShowMenuAtState(GameState g);
    void HideMenuAtState(GameState g);
    void handleBackKey();

    using ListenerList = std::vector<std::pair<ListenerId, OnGameStateChange>>;
    std::shared_ptr<const ListenerList> GameStateChanged = std::make_shared<const ListenerList>();
    ListenerId nextListenerId_ = 1;

    static inline eng::ContextRef<GameNavigationController> instance;  // the current run's
};

using GameState = GameNavigationController::GameState;

// The state's name as the scene and the driver write it ("MainMenu"); "?" for other values.
const char* gameStateName(GameState g);

template <>
struct eng::EnumTraits<GameNavigationController::GameState> {
    static const eng::EnumInfo& info();
};
template <>
struct eng::EnumTraits<GameNavigationController::Mode> {
    static const eng::EnumInfo& info();
};
