// The simulated platform: a clock that moves only when the game waits, scripted input, images
// kept in memory, and a log of sounds, launches and pages, for tests and tidebreaker-sim.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/common_platform.hpp"
#include "platform/common/pad_poll.hpp"

// Whoever scripts the simulation: told when the game waits and may hand time over.
class SimDriver {
public:
    virtual ~SimDriver() = default;
    // The tick up to which time may pass before the driver must act again.
    virtual int64_t TimeLimit() = 0;
    // Called when the game waits and TimeLimit() has been reached; queues input, moves the limit,
    // or ends the program by throwing.
    MAY_NOT_RETURN virtual void Act() = 0;
    // Called each time the game is about to wait, before pending input is looked at; it too may
    // end the program.
    MAY_NOT_RETURN virtual void BeforeWait() {}
};

class SimPlatform : public CommonPlatform {
public:
    SimPlatform(std::string assetDir, std::string dataDir);
    ~SimPlatform() override;

    SimDriver* driver = nullptr;
    int64_t tick = 0;
    uint64_t seed = 0;
    bool held[3] = {false, false, false};
    bool latched[3] = {false, false, false};
    PadPoll pad;  // the scripted game controller's steering, read by the same poll as the keys
    std::deque<InputEvent> events;
    Image mainImage, highImage;
    std::vector<std::string> effects;  // effect names and "-" for a stop
    int launches = 0;
    std::string lastLaunch;
    std::string lastLaunchArg;
    std::string browserPage;
    bool highShown = false, highOwned = false;
    bool textInput = false;
    bool customPointer = false;
    bool onlyInstance = true;
    std::string date = "12/12/2026";
    std::vector<std::string> errors;
    // Stands in for the player's own folders, as `data` and `runtime` inside it: tidebreaker-sim
    // keeps every file of a run in its folder, so a run never reaches a player's scores or the
    // keyword file a running game's companion reads. Empty: the player's folders, as the game finds
    // them (unit tests point the XDG variables at folders of their own).
    std::string playerFolder;

    // Input helpers.
    void Press(PollKey k) {
        held[static_cast<int>(k)] = true;
        latched[static_cast<int>(k)] = true;
    }
    void Release(PollKey k) { held[static_cast<int>(k)] = false; }
    void Tap(PollKey k) { latched[static_cast<int>(k)] = true; }
    void Push(const InputEvent& ev) { events.push_back(ev); }

    int64_t Tick() override { return tick; }
    bool KeyHeld(PollKey k) override;
    bool NextEvent(InputEvent& ev) override;
    MAY_NOT_RETURN void WaitUntil(int64_t until) override;
    uint64_t SeedEntropy() override;

    void Present(WindowId w, const Image& img) override;
    void ShowHighWindow(bool shown, bool ownedByMain) override {
        highShown = shown;
        highOwned = ownedByMain;
    }
    void SetMainWindowSize() override {}
    void SetPointer(bool custom) override { customPointer = custom; }
    void SetTextInput(bool on) override { textInput = on; }
    void ShowError(const std::string& message) override { errors.push_back(message); }

    std::string AssetDir() override { return assetDir_; }
    std::string DataDir() override { return dataDir_; }
    void PlayWave(const std::string& path) override;
    void StopWave() override { effects.push_back("-"); }
    bool Launch(const std::string& program, const std::string& arg) override {
        ++launches;
        lastLaunch = program;
        lastLaunchArg = arg;
        return true;
    }
    bool OpenPage(const std::string& path) override {
        browserPage = path;
        return true;
    }
    std::string TodayShortDate() override { return date; }
    bool IsOnlyInstance() override { return onlyInstance; }
    std::string UserDataFolder() override;
    std::string UserRuntimeFolder() override;

private:
    std::string assetDir_, dataDir_;
};
