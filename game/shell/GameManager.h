// The play state: the choices carried from stage to stage, the mixing progress, the oven's
// time-up flag, pause and sound-pause flags, and the player profile.
#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "game/common/Singleton.h"
#include "game/shell/Player.h"

class GameManager : public Singleton<GameManager> {
    ENG_COMPONENT(GameManager)
public:
    eng::Ref<Player> player;
    int32_t selectedFruitNo = 0;
    int32_t cupNumber = 0;
    int32_t ToppingNumber = 0;
    bool isGameOver = false;
    bool isPaused = false;
    bool isSoundPaused = false;
    int32_t OnMixingItemNumber = 0;

    void PauseGame();
    void UnPauseGame();

    void awake() override;
    void onDestroy() override;
};
