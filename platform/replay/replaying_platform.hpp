// A platform that replays: it gives the game the recorded answers in the recorded order, so the
// game's own code reaches the same state, frame for frame. What the game shows and plays goes to
// the platform under it (a real window, or the simulation); what the game would change outside
// (files, programs, pages) is not done again.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/platform.hpp"
#include "platform/replay/replay_format.hpp"

// The game asked for something other than what the recording holds at that point: it is not the
// program the recording was made with, or the file was altered.
class ReplayMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplayingPlatform : public Platform {
public:
    // A still picture is shown this long (recorded time) before the replay skips to the next change.
    static constexpr int64_t kStillMs = 4000;

    struct Options {
        // At the recorded pace on the real clock, the player's Esc or close box ending the show
        // (the real window); otherwise as fast as the game asks (the simulation). At the real pace
        // the right and left arrows make it faster (2x, 4x, 8x) and slower again, a picture that
        // stays still for kStillMs goes on to the next change at once, and the window shows the
        // speed and, at the end, that the recording is over.
        bool realPace = false;
        // After the recording's last wait the platform under it takes over (the simulation's
        // script plays on); otherwise the last picture stays until the player ends the show.
        bool liveAfter = false;
        std::function<void()> beforeWait;                      // at every replayed wait
        std::function<void(const std::string&)> scriptChange;  // a recorded `set` to apply
        std::function<void(int64_t)> tickServed;               // each tick given to the game
    };

    ReplayingPlatform(Platform& inner, Recording recording, Options options);

    bool Replaying() const { return mode_ == Mode::Replay; }
    bool StoppedByPlayer() const { return stopped_; }

    int64_t Tick() override;
    bool KeyHeld(PollKey k) override;
    bool NextEvent(InputEvent& ev) override;
    MAY_NOT_RETURN void WaitUntil(int64_t tick) override;
    uint64_t SeedEntropy() override;

    void Present(WindowId w, const Image& img) override;
    void ShowHighWindow(bool shown, bool ownedByMain) override;
    void SetMainWindowSize() override { inner_.SetMainWindowSize(); }
    void SetPointer(bool custom) override { inner_.SetPointer(custom); }
    void SetTextInput(bool on) override { inner_.SetTextInput(on); }
    void ShowError(const std::string& message) override { inner_.ShowError(message); }

    TextImage RenderText(const FontSpec& font, const std::string& utf8) override;
    int TextWidth(const FontSpec& font, const std::string& utf8) override;
    int TextHeight(const FontSpec& font) override;

    std::string AssetDir() override { return inner_.AssetDir(); }
    std::string DataDir() override { return inner_.DataDir(); }
    bool LoadPicture(const std::string& path, RgbaPicture& out, std::string& error) override;
    void PlayWave(const std::string& path) override;
    void StopWave() override { inner_.StopWave(); }
    bool Launch(const std::string& program, const std::string& arg) override;
    bool OpenPage(const std::string& path) override;
    std::string TodayShortDate() override;
    bool IsOnlyInstance() override;
    bool InstalledCopy() override;

    bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max) override;
    bool ReplaceFile(const std::string& path, const std::string& bytes) override;
    bool WriteWholeFile(const std::string& path, const std::string& bytes) override;
    bool FileWritable(const std::string& path) override;
    bool FolderTakesFiles(const std::string& dir) override;
    std::string UserDataFolder() override;
    std::string UserRuntimeFolder() override;

private:
    // Replay: answers from the recording. Live: the platform under it answers (files only inside its
    // own data folder). Ending: the show is over; a close is given once and nothing is done outside.
    enum class Mode { Replay, Live, Ending };

    // The entry being served, read from the recording when the one before is used up; false past
    // the recording's last answer.
    bool Current();
    const ReplayAnswer& Take(Answer want);
    bool TakeFlag(Answer want) { return Take(want).value != 0; }
    const std::string& TakeString(Answer want);
    void Pace(int64_t tick);
    void WatchPlayer();
    void EndReplay();
    bool Inside(const std::string& path);
    // The real-clock moment the recorded `tick` is due at the chosen speed.
    int64_t DueFor(int64_t tick) const { return anchorReal_ + (tick - anchorTick_) / speed_; }
    void SetSpeed(int speed);
    // The game's last main picture, with what the replaying program shows over it.
    void ShowMain();

    Platform& inner_;
    Recording rec_;
    std::unique_ptr<AnswerReader> reader_;
    Options opt_;
    Mode mode_ = Mode::Replay;
    ReplayAnswer at_;  // the entry being served
    bool haveAt_ = false;
    uint32_t used_ = 0;    // of its count
    uint64_t served_ = 0;  // answers given: the recording's last wait ends the replay
    int64_t tick_ = 0;
    bool paceStarted_ = false;
    int64_t anchorReal_ = 0, anchorTick_ = 0;  // the real tick at which the recorded one was shown
    int speed_ = 1;
    bool fasterHeld_ = false, slowerHeld_ = false;
    int64_t lastChange_ = 0;  // the recorded tick of the latest picture or sound
    Image lastMain_;
    bool overShown_ = false;
    bool stopped_ = false;
    bool closeGiven_ = false;
    int64_t endReal_ = 0;
};
