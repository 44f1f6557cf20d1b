// The profile's first-launch set-up, the daily bonus renewal and the score operations.
#include "game/shell/Player.h"

#include "engine/Engine.h"
#include "engine/RegistryBuilderImpl.h"

ENG_REGISTER(Player, eng::Component) {
    r.field("score", &Player::score);
    r.field("stars", &Player::stars);
    r.field("maxStars", &Player::maxStars);
    r.op("IsBonusReady", &Player::IsBonusReady);
    r.op("SetPlayerScore", &Player::SetPlayerScore);
    r.op("UpdatePlayerScore", &Player::UpdatePlayerScore);
    r.op("SavePlayerScore", &Player::SavePlayerScore);
}

namespace {
const char* const kScoreSet = "IsPlayerScoreSet";
const char* const kScore = "PlayerScore";
constexpr int64_t kDay = 24 * 60 * 60;
}  // namespace

std::string Player::formatTime(const eng::DateTime& t) {
    std::string s = t.toIso();
    if (s.size() > 10 && s[10] == 'T') s[10] = ' ';
    return s;
}

bool Player::parseTime(const std::string& text, eng::DateTime& out) {
    if (text.size() != 19 || text[10] != ' ') return false;
    std::string iso = text;
    iso[10] = 'T';
    return eng::DateTime::parseIso(iso, out);
}

void Player::start() {
    eng::Settings& s = engine().settings();
    // The first launch's four keys reach the store in one write, so a game killed half-way
    // leaves all of them or none; the batch holds the flushes below until it ends.
    eng::Settings::Batch together(s);
    if (s.getString(kScoreSet) != "True") {
        // First-launch values: a store that was locked when the game started reads as empty,
        // and these must not overwrite what it holds once the lock goes.
        s.setDefaultInt(kScore, score);
        s.setDefaultString(kScoreSet, "True");
        s.flush();
    } else {
        score = s.getInt(kScore, 0);
    }
    initializeDailyVideoAdCount();
    IsBonusReady();
}

eng::DateTime Player::lastOpened(const eng::DateTime& now) {
    eng::Settings& s = engine().settings();
    if (!s.hasKey(GAME_LAST_OPENED)) return now;
    std::string text = s.getString(GAME_LAST_OPENED);
    eng::DateTime t;
    if (parseTime(text, t)) return t;
    engine().log().warning("[Player] stored \"" + std::string(GAME_LAST_OPENED) +
                           "\" is not a date and time (\"" + text + "\"); treated as absent");
    return now;
}

void Player::initializeDailyVideoAdCount() {
    eng::DateTime now = engine().clock().now();
    // Only an absent (or unreadable) moment reads back as exactly now: the first launch.
    if (formatTime(lastOpened(now)) == formatTime(now)) saveCurrentTime();
}

void Player::saveCurrentTime() {
    eng::Settings& s = engine().settings();
    const std::string now = formatTime(engine().clock().now());
    if (s.hasKey(GAME_LAST_OPENED)) {
        // An unreadable stored moment is renewed.
        s.setString(GAME_LAST_OPENED, now);
        s.setInt(Video_Bonus_Index, 2);
    } else {
        // The first launch: what a store locked at start holds stays.
        s.setDefaultString(GAME_LAST_OPENED, now);
        s.setDefaultInt(Video_Bonus_Index, 2);
    }
    s.flush();
}

void Player::IsBonusReady() {
    eng::DateTime now = engine().clock().now();
    int64_t elapsed = now.toSeconds() - lastOpened(now).toSeconds();
    int64_t days = elapsed / kDay;  // truncated toward zero: 23 h 59 min is 0 days
    engine().log().info(std::to_string(days));
    if (days >= 1) {
        // Not flushed: the store is written at the latest when the game ends.
        eng::Settings& s = engine().settings();
        s.setString(GAME_LAST_OPENED, formatTime(now));
        s.setInt(Video_Bonus_Index, 2);
    }
}

int Player::GetPlayerScore() { return engine().settings().getInt(kScore, 0); }

void Player::SetPlayerScore(int value) {
    score = value;
    SavePlayerScore();
}

void Player::UpdatePlayerScore(int value) {
    score += value;
    SavePlayerScore();
}

void Player::SavePlayerScore() {
    engine().settings().setInt(kScore, score);
    engine().settings().flush();
}

bool Player::DeductPlayerCoins(int value) {
    engine().log().info(std::to_string(score));
    if (static_cast<int64_t>(score) - value < 0) return false;
    score -= value;
    SavePlayerScore();
    return true;
}
