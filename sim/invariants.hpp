// Rules the game's state keeps after every frame, checked by tidebreaker-sim's `check on`.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/game.hpp"

// Looks at the game whenever it waits (between frames the simulated game always waits once) and
// judges every frame that ran since the last look. Counters that the game's own rules let drift
// from their tables are followed through the events that move them, never loosened to a range.
class InvariantChecker {
public:
    // The game as it stands becomes the starting point; its counters must already match the tables.
    void Start(const Game& g);
    // Empty when all holds, else what broke.
    std::string Observe(const Game& g);
    // A real game that fell behind its pace runs frames back to back without waiting: in a replay
    // of one, several frames between two looks are judged by the last one's state.
    void AllowUnwaitedFrames() { unwaitedFrames_ = true; }

    // What the checked play went through: games begun, games that ended in a game over or in the
    // ending, and missions won in games after the first and in games after a won one.
    struct Tally {
        int games = 0, lost = 0, won = 0, laterMissions = 0, missionsAfterAWin = 0;
    };
    const Tally& Played() const { return tally_; }

private:
    // What one look keeps of the game.
    struct Look {
        int64_t frames = 0;
        decltype(Game::Charges) charges;
        decltype(Game::Subs) subs;
        decltype(Game::Planes) planes;
        decltype(Game::Bombs) bombs;
        decltype(Game::Blasts) blasts;
        decltype(Game::Popups) popups;
        decltype(Game::BossShots) shots;
        int16_t subCount = 0, planeCount = 0, chargeCount = 0, subsSunk = 0;
        bool titleShown = false, nameEntryShown = false, endingShown = false;
        Timer timer2, timer3;
        std::string stage;
        int64_t tick = 0;
    };
    static Look Take(const Game& g);
    void Follow(const Look& before, const Look& now);
    std::string Count(const Look& before, const Look& now);
    std::string Judge(const Game& g, const Look& now) const;
    std::string JudgeProgress(const Game& g, const Look& before, const Look& now);

    bool started_ = false;
    bool unwaitedFrames_ = false;
    Look last_;
    Tally tally_;
    bool gameEnded_ = false;    // the current game has reached a game over or the ending
    bool afterAWin_ = false;    // a game was won before the current one began
    int64_t lastProgress_ = 0;  // tick of the latest frame, or of the latest look at a held game
    bool heldAtLastLook_ = false;
    // Counter minus the records it counts, as the game's rules have left it.
    int subDrift_ = 0, planeDrift_ = 0, chargeDrift_ = 0;
    // Records freed wholesale by a new game or mission: they keep their old fields until reused.
    template <typename Records>
    using Kept = std::array<bool, Records::Size>;
    Kept<decltype(Game::Charges)> keptCharges_{};
    Kept<decltype(Game::Subs)> keptSubs_{};
    Kept<decltype(Game::Planes)> keptPlanes_{};
    Kept<decltype(Game::Bombs)> keptBombs_{};
    Kept<decltype(Game::Blasts)> keptBlasts_{};
    Kept<decltype(Game::BossShots)> keptShots_{};
};
