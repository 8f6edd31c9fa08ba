// Reads a scenario script and drives the simulated game with it (tidebreaker-sim).
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <set>
#include <string>

#include "platform/sim/sim_platform.hpp"
#include "sim/bot.hpp"
#include "sim/invariants.hpp"

struct Game;

// Bounds for scripts that cannot be trusted (the fuzzer's): simulated time and file writes.
struct RunnerLimits {
    int64_t endTick = -1;    // the run ends, as at the script's end, once the tick reaches it; < 0: never
    bool writeFiles = true;  // false refuses `screenshot`
};

class ScriptRunner : public SimDriver {
public:
    ScriptRunner(Game& g, SimPlatform& sim, std::istream& script, RunnerLimits limits = {});
    int64_t TimeLimit() override;
    MAY_NOT_RETURN void Act() override;
    MAY_NOT_RETURN void BeforeWait() override;
    int Status() const { return failed_ ? 1 : 0; }
    bool ScriptDone() const { return scriptDone_; }  // the script ran to its end
    // Runs the script's leading `check` lines now, before the game starts (a replay's checker).
    MAY_NOT_RETURN void RunPrelude();
    // Applies a recorded `set NAME VALUE` change ("NAME VALUE") as the script once did.
    MAY_NOT_RETURN void ApplyChange(const std::string& change);
    // Told of every change `set` makes, so a recording can hold it.
    std::function<void(const std::string&)> onSet;

private:
    enum class Mode { Commands, Wait, Frames };
    int64_t ScriptLimit();
    bool NextLine(std::string& raw);
    [[noreturn]] void Fail(const std::string& message);
    // Each ends the run (Fail) on a bad command.
    MAY_NOT_RETURN bool Execute(const std::string& line);  // true when the game must run before the next command
    MAY_NOT_RETURN void InputKey(const std::string& key, bool down, bool up, bool repeat);
    std::string Centre(const std::string& name, int& x, int& y);
    MAY_NOT_RETURN bool ReadPlayed(const std::string& expr, std::string& value);

    Game& g_;
    SimPlatform& sim_;
    std::istream& in_;
    std::string pending_;  // a line read ahead by RunPrelude
    bool hasPending_ = false;
    int lineNo_ = 0;
    bool failed_ = false;
    bool scriptDone_ = false;
    Mode mode_ = Mode::Commands;
    int64_t target_ = 0;
    int64_t framesGoal_ = 0;
    int64_t lastFrames_ = 0;
    int64_t lastFrameTick_ = 0;
    bool botOn_ = false;
    BotState bot_;
    int64_t botWake_ = 0;
    RunnerLimits limits_;
    bool checkOn_ = false;
    std::set<std::string> keysDown_;  // keys the script holds down, which `repeat` may repeat
    InvariantChecker checker_;
};
