// The play state's start-up (one per run survives a reloaded scene) and the pause switch.
#include "game/shell/GameManager.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "game/audio/SoundManager.h"
#include "game/shell/Player.h"

ENG_REGISTER(GameManager, Singleton<GameManager>) {
    r.field("player", &GameManager::player);
    r.field("selectedFruitNo", &GameManager::selectedFruitNo);
    r.field("cupNumber", &GameManager::cupNumber);
    r.field("ToppingNumber", &GameManager::ToppingNumber);
    r.field("isGameOver", &GameManager::isGameOver);
    r.field("isPaused", &GameManager::isPaused);
    r.field("isSoundPaused", &GameManager::isSoundPaused);
    r.field("OnMixingItemNumber", &GameManager::OnMixingItemNumber);
    r.op("PauseGame", &GameManager::PauseGame);
    r.op("UnPauseGame", &GameManager::UnPauseGame);
}

namespace {
const char* const kTag = "GameManager";

// Objects carrying the tag other than `self`, leaving out those already on their way out.
int othersWithTag(const eng::Scene& scene, const eng::Object& self) {
    int n = 0;
    scene.forEach([&](eng::Object& o) {
        if (&o != &self && o.tag == kTag && !o.destroyPending()) ++n;
    });
    return n;
}
}  // namespace

void GameManager::awake() {
    // The newcomer of a reloaded scene goes; the first one keeps the play state.
    if (engine().scene().countWithTag(kTag) < 2)
        object().dontDestroyOnLoad = true;
    else
        engine().scene().destroy(&object());

    GameManager* gm = Instance();
    if (!gm) return;
    bool wasPaused = gm->isSoundPaused;
    gm->isSoundPaused = false;
    // Keep the speaker in step with the flag the sound button shows.
    if (wasPaused)
        if (SoundManager* s = Singleton<SoundManager>::Instance()) s->PlayUnMuteSound();
}

void GameManager::onDestroy() {
    // Only the last play state going away means the game is ending.
    if (othersWithTag(engine().scene(), object()) == 0) markQuitting();
}

void GameManager::PauseGame() {
    isPaused = true;
    engine().time().setTimeScale(0.f);
}

void GameManager::UnPauseGame() {
    isPaused = false;
    engine().time().setTimeScale(1.f);
}
