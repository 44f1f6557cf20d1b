// The player profile: first-launch set-up, the daily renewal in whole days, a stored moment
// that cannot be read, and the score rules.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "engine/Engine.h"
#include "game/shell/Player.h"
#include "tests/game/shell_support.h"

using shelltest::World;

namespace {
// The same moment in two forms: the first sets the world's clock, the second is how the player
// stores it. They are not interchangeable, as the form with a "T" is refused when read back from
// the settings.
const char* const kNow = "2026-03-01T12:00:00";
const char* const kNowText = "2026-03-01 12:00:00";

// The player's start-up has run by the time this returns, so stored values a test wants it to find
// must be set before the call.
Player* addPlayer(World& w) {
    Player* p = w.make("Player")->addComponent<Player>();
    w.frame();
    return p;
}
}  // namespace

TEST(ShellPlayer, FirstLaunchSetsEverythingUp) {
    World w(kNow);
    Player* p = addPlayer(w);
    auto& s = w.engine.settings();
    EXPECT_EQ(s.getString("IsPlayerScoreSet"), "True");
    EXPECT_TRUE(s.hasKey("PlayerScore"));
    // The fallback of -1 tells a stored 0 from a missing key; reading with a fallback of 0 could
    // not.
    EXPECT_EQ(s.getInt("PlayerScore", -1), 0);
    EXPECT_EQ(s.getString("VAOpened"), kNowText);
    EXPECT_EQ(s.getInt("VAIndex"), 2);
    EXPECT_EQ(w.logged("0"), 1);
    EXPECT_EQ(p->score, 0);
    EXPECT_EQ(p->maxStars, 25);
}

namespace {
// Remembers the keys of each write the settings hand to the store.
struct KeyRecorder : eng::SettingsStore {
    // Not owned. The settings own the recorder and keep it as long as they live, so the vector
    // must be declared before the world and outlive it.
    std::vector<std::set<std::string>>* writes;
    explicit KeyRecorder(std::vector<std::set<std::string>>* w) : writes(w) {}
    // Succeeds without adding any values, so the game sees empty settings, as on a first launch.
    bool load(std::map<std::string, Value>&, eng::Log&) override { return true; }
    bool save(const std::map<std::string, Value>& changed, const std::vector<std::string>&,
              eng::Log&) override {
        std::set<std::string> keys;
        for (const auto& kv : changed) keys.insert(kv.first);
        writes->push_back(keys);
        return true;
    }
};
}  // namespace

// A game killed during its first launch must not leave one or two of the four keys: they
// go to the store in a single write. Later launches write nothing at start.
TEST(ShellPlayer, TheFirstLaunchWritesItsFourKeysInOneTransaction) {
    std::vector<std::set<std::string>> writes;
    {
        World w(kNow);
        w.engine.settings().open(std::make_unique<KeyRecorder>(&writes));
        addPlayer(w);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0],
                  (std::set<std::string>{"IsPlayerScoreSet", "PlayerScore", "VAOpened", "VAIndex"}));
    }
    // The first world has ended by now, so anything it wrote while closing down is dropped along
    // with the rest.
    writes.clear();
    World later(kNow);
    later.engine.settings().open(std::make_unique<KeyRecorder>(&writes));
    auto& s = later.engine.settings();
    s.setString("IsPlayerScoreSet", "True");
    s.setString("VAOpened", "2026-02-27 12:00:00");
    s.setInt("VAIndex", 0);
    // Taken after the three values above are set, so their own writes are not held against the
    // player's start.
    size_t before = writes.size();
    addPlayer(later);
    EXPECT_EQ(writes.size(), before) << "the renewal is written when the game ends, not at start";
    // The stored moment is two whole days old, so the renewal has happened and can already be
    // read, although the store has not been given it yet.
    EXPECT_EQ(s.getInt("VAIndex"), 2);
}

TEST(ShellPlayer, TheBonusRenewsOnlyAfterAWholeDay) {
    // `line` is the number of days the player logs: the difference divided by 24 hours and cut
    // toward zero. 47 h gives 1, 5 h ahead gives 0 and 30 h ahead gives -1. The bonus renews from
    // 1 upward, so a clock set back never renews it.
    struct Case {
        const char* stored;
        const char* line;
        bool renewed;
    };
    const Case cases[] = {
        {"2026-02-28 13:00:00", "0", false},  // 23 h
        {"2026-02-28 12:00:01", "0", false},  // a second short of a day
        {"2026-02-28 12:00:00", "1", true},   // exactly a day
        {"2026-02-28 11:00:00", "1", true},   // 25 h
        {"2026-02-27 13:00:00", "1", true},   // 47 h
        {"2026-02-26 12:00:00", "3", true},
        {"2026-03-01 17:00:00", "0", false},   // 5 h ahead: truncated to 0
        {"2026-03-02 18:00:00", "-1", false},  // 30 h ahead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        World w(kNow);
        auto& s = w.engine.settings();
        s.setString("IsPlayerScoreSet", "True");
        s.setString("VAOpened", c.stored);
        s.setInt("VAIndex", 0);
        addPlayer(w);
        EXPECT_EQ(w.logged(c.line), 1);
        // Without a renewal the old moment must stay as it was. If it were moved to now on each
        // start, someone who plays daily at shorter intervals would never reach a whole day.
        EXPECT_EQ(s.getString("VAOpened"), c.renewed ? kNowText : c.stored);
        EXPECT_EQ(s.getInt("VAIndex"), c.renewed ? 2 : 0);
    }
}

TEST(ShellPlayer, AnUnreadableStoredMomentIsRenewedWithAWarning) {
    for (const char* bad :
         {"", "yesterday", "2026-02-30 10:00:00", "2026-02-28T12:00:00", "03/01/2026 12:00:00"}) {
        SCOPED_TRACE(bad);
        World w(kNow);
        auto& s = w.engine.settings();
        // The key exists but its text cannot be used: among the cases are a day that February does
        // not have and a date in another order. Each must end like a first launch, with the
        // present moment stored and the index at 2.
        s.setString("VAOpened", bad);
        addPlayer(w);
        EXPECT_EQ(s.getString("VAOpened"), kNowText);
        EXPECT_EQ(s.getInt("VAIndex"), 2);
        int warnings = 0;
        for (const auto& l : w.engine.log().lines()) warnings += l.level == eng::LogLevel::Warning;
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(w.logged("0"), 1);
    }
}

TEST(ShellPlayer, TheStoredFormReadsBackAsTheSameMoment) {
    // Day, hour, minute and second have one digit each, so the text is right only if they are
    // padded with zeros.
    eng::DateTime t{2031, 12, 9, 7, 5, 3};
    EXPECT_EQ(Player::formatTime(t), "2031-12-09 07:05:03");
    eng::DateTime back;
    ASSERT_TRUE(Player::parseTime(Player::formatTime(t), back));
    EXPECT_EQ(back.toSeconds(), t.toSeconds());
}

TEST(ShellPlayer, ScoreLoadsAndDeductionsStopAtZero) {
    World w(kNow);
    auto& s = w.engine.settings();
    s.setString("IsPlayerScoreSet", "True");
    s.setInt("PlayerScore", 40);
    Player* p = addPlayer(w);
    EXPECT_EQ(p->score, 40);
    // Refused as a whole: asking for 41 out of 40 takes nothing, neither from the field nor from
    // the stored score.
    EXPECT_FALSE(p->DeductPlayerCoins(41));
    EXPECT_EQ(p->score, 40);
    EXPECT_EQ(s.getInt("PlayerScore"), 40);
    EXPECT_EQ(w.logged("40"), 1);
    // Spending the exact balance is allowed; only a larger amount is refused.
    EXPECT_TRUE(p->DeductPlayerCoins(40));
    EXPECT_EQ(p->score, 0);
    EXPECT_EQ(s.getInt("PlayerScore", -1), 0);

    p->SetPlayerScore(3);
    // 3 - 5 = -2 is stored as it is, without stopping at zero.
    p->UpdatePlayerScore(-5);  // only deductions refuse to go below zero
    EXPECT_EQ(s.getInt("PlayerScore"), -2);
    p->score = 99;  // changed without saving
    // The answer comes from the stored score, not from the field, so 99 is not seen.
    EXPECT_EQ(p->GetPlayerScore(), -2);
}

TEST(ShellPlayer, AStoredScoreIsIgnoredUntilItHasBeenSetUp) {
    World w(kNow);
    // IsPlayerScoreSet is left out on purpose: without it the start counts as a first launch and
    // overwrites the 40 with 0.
    w.engine.settings().setInt("PlayerScore", 40);
    Player* p = addPlayer(w);
    EXPECT_EQ(p->score, 0);
    EXPECT_EQ(w.engine.settings().getInt("PlayerScore"), 0);
}
