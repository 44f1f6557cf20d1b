// The player's profile: a score kept in the stored settings, and the moment of the daily
// video bonus, renewed once a whole day has passed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/RegistryBuilder.h"

class Player : public eng::Component {
    ENG_COMPONENT(Player)
public:
    int32_t score = 0;
    int32_t stars = 0;
    int32_t maxStars = 25;

    static constexpr const char* GAME_LAST_OPENED = "VAOpened";
    static constexpr const char* Video_Bonus_Index = "VAIndex";

    void IsBonusReady();
    int GetPlayerScore();
    void SetPlayerScore(int value);
    void UpdatePlayerScore(int value);
    void SavePlayerScore();
    bool DeductPlayerCoins(int value);

    void start() override;

    // The stored form of a moment: "YYYY-MM-DD HH:MM:SS"; parse refuses anything else.
    static std::string formatTime(const eng::DateTime& t);
    static bool parseTime(const std::string& text, eng::DateTime& out);

private:
    void initializeDailyVideoAdCount();
    void saveCurrentTime();
    // The stored renewal moment, or `now` when it is absent or unreadable.
    eng::DateTime lastOpened(const eng::DateTime& now);
};
