#include "platform/replay/replaying_platform.hpp"

#include <algorithm>
#include <utility>

#include "platform/replay/replay_overlay.hpp"

ReplayingPlatform::ReplayingPlatform(Platform& inner, Recording recording, Options options)
    : inner_(inner), rec_(std::move(recording)), opt_(std::move(options)) {
    reader_ = std::make_unique<AnswerReader>(rec_.packed, true);
}

bool ReplayingPlatform::Current() {
    if (!haveAt_) {
        haveAt_ = reader_->Next(at_);
        used_ = 0;
    }
    return haveAt_;
}

const ReplayAnswer& ReplayingPlatform::Take(Answer want) {
    if (!Current() || at_.what != want) {
        std::string n = std::to_string(served_ + 1);
        if (!haveAt_)
            throw ReplayMismatch("at answer " + n + " the game asked for " + AnswerName(want) +
                                 ", past the recording's end: this program is not the one it was recorded with");
        throw ReplayMismatch("at answer " + n + " the game asked for " + AnswerName(want) +
                             " where the recording holds " + AnswerName(at_.what) +
                             ": this program is not the one it was recorded with");
    }
    ++served_;
    if (++used_ >= at_.count) haveAt_ = false;
    return at_;
}

const std::string& ReplayingPlatform::TakeString(Answer want) { return Take(want).text; }

// The player may end the show at any time: Esc, or a close box; the arrows change its speed.
// Everything else they do is ignored.
void ReplayingPlatform::WatchPlayer() {
    if (!opt_.realPace) return;
    InputEvent ev;
    while (inner_.NextEvent(ev)) {
        if ((ev.kind == InputEvent::Kind::KeyPress && ev.code == 27) || ev.kind == InputEvent::Kind::Close)
            stopped_ = true;
    }
    // A press counts once, however long the key is held.
    const bool faster = inner_.KeyHeld(PollKey::Right), slower = inner_.KeyHeld(PollKey::Left);
    if (faster && !fasterHeld_) SetSpeed(std::min(speed_ * 2, 8));
    if (slower && !slowerHeld_) SetSpeed(std::max(speed_ / 2, 1));
    fasterHeld_ = faster;
    slowerHeld_ = slower;
    if (stopped_ && mode_ == Mode::Replay) {
        mode_ = Mode::Ending;
        endReal_ = inner_.Tick();
    }
}

void ReplayingPlatform::SetSpeed(int speed) {
    if (speed == speed_) return;
    // The recorded moment showing now stays where it is; from here time runs at the new speed.
    const int64_t now = inner_.Tick();
    anchorTick_ += (now - anchorReal_) * speed_;
    anchorReal_ = now;
    speed_ = speed;
    ShowMain();
}

void ReplayingPlatform::ShowMain() {
    if (lastMain_.width <= 0) return;
    if (speed_ == 1 && !overShown_) {
        inner_.Present(WindowId::Main, lastMain_);
        return;
    }
    Image shown = lastMain_;
    if (overShown_) {
        RgbaPicture ship;
        std::string error;
        inner_.LoadPicture(inner_.AssetDir() + "/assets/pictures/ship_right.png", ship, error);
        DrawRecordingOver(inner_, shown, ship, !rec_.ended);
    } else {
        DrawReplaySpeed(inner_, shown, speed_);
    }
    inner_.Present(WindowId::Main, shown);
}

void ReplayingPlatform::Present(WindowId w, const Image& img) {
    if (mode_ == Mode::Replay) lastChange_ = tick_;
    if (!opt_.realPace || w != WindowId::Main) {
        inner_.Present(w, img);
        return;
    }
    lastMain_ = img;
    ShowMain();
}

void ReplayingPlatform::ShowHighWindow(bool shown, bool ownedByMain) {
    if (mode_ == Mode::Replay) lastChange_ = tick_;
    inner_.ShowHighWindow(shown, ownedByMain);
}

void ReplayingPlatform::PlayWave(const std::string& path) {
    if (mode_ == Mode::Replay) lastChange_ = tick_;
    inner_.PlayWave(path);
}

namespace {
constexpr int64_t kMostBehindMs = 100;
}  // namespace

// Holds the recorded moment back until as much real time has passed as had in the game, at the
// chosen speed.
void ReplayingPlatform::Pace(int64_t tick) {
    if (!opt_.realPace || mode_ != Mode::Replay) return;
    const int64_t now = inner_.Tick();
    if (!paceStarted_) {
        paceStarted_ = true;
        anchorReal_ = now;
        anchorTick_ = lastChange_ = tick;
    }
    // Nothing has changed on the screen or in the speakers for a while: the rest of the stillness
    // (an idle title, a long pause) passes at once.
    const int64_t shown = std::min(tick, lastChange_ + kStillMs);
    // Fallen behind (this machine slower than the recorded one, at start-up say), the show goes on
    // from here rather than hurrying through what the player came to watch, the splash first.
    if (now > DueFor(shown) + kMostBehindMs) {
        anchorReal_ = now;
        anchorTick_ = shown;
    }
    WatchPlayer();
    while (mode_ == Mode::Replay && inner_.Tick() < DueFor(shown)) {
        inner_.WaitUntil(DueFor(shown));
        WatchPlayer();
    }
    if (shown != tick) {
        anchorReal_ = inner_.Tick();
        anchorTick_ = tick;
    }
}

void ReplayingPlatform::EndReplay() {
    if (opt_.liveAfter) {
        // The game's last wait lasted until the program's end.
        if (rec_.ended && rec_.endTick > tick_ && opt_.tickServed) opt_.tickServed(rec_.endTick);
        mode_ = Mode::Live;
        return;
    }
    // The last picture stays, saying that the recording is over, until the player has seen enough.
    if (opt_.realPace && !stopped_) {
        overShown_ = true;
        ShowMain();
    }
    while (!stopped_ && opt_.realPace) {
        inner_.WaitUntil(-1);
        WatchPlayer();
    }
    mode_ = Mode::Ending;
    endReal_ = inner_.Tick();
}

bool ReplayingPlatform::Inside(const std::string& path) {
    const std::string dir = inner_.DataDir() + "/";
    return path.compare(0, dir.size(), dir) == 0 && path.find("/../") == std::string::npos;
}

int64_t ReplayingPlatform::Tick() {
    if (mode_ == Mode::Live) return inner_.Tick();
    if (mode_ == Mode::Ending) return tick_ + (opt_.realPace ? inner_.Tick() - endReal_ : 0);
    tick_ += Take(Answer::Tick).value;
    if (opt_.tickServed) opt_.tickServed(tick_);
    Pace(tick_);
    return tick_;
}

bool ReplayingPlatform::KeyHeld(PollKey k) {
    if (mode_ == Mode::Live) return inner_.KeyHeld(k);
    if (mode_ == Mode::Ending) return false;
    const ReplayAnswer& e = Take(Answer::KeyHeld);
    if (e.value / 2 != static_cast<int>(k))
        throw ReplayMismatch("at answer " + std::to_string(served_) + " the game polled key " +
                             std::to_string(static_cast<int>(k)) + " where the recording polled key " +
                             std::to_string(e.value / 2) + ": this program is not the one it was recorded with");
    return e.value % 2 != 0;
}

bool ReplayingPlatform::NextEvent(InputEvent& ev) {
    if (mode_ == Mode::Live) return inner_.NextEvent(ev);
    WatchPlayer();
    if (mode_ == Mode::Ending) {
        // The game's own way out: its close box.
        if (closeGiven_) return false;
        closeGiven_ = true;
        ev = InputEvent{};
        ev.kind = InputEvent::Kind::Close;
        ev.window = WindowId::Main;
        return true;
    }
    const ReplayAnswer& e = Take(Answer::NextEvent);
    if (e.value < 0) return false;
    const RecordedEvent& r = e.event;
    Pace(r.tick);
    ev = r.ev;
    return true;
}

void ReplayingPlatform::WaitUntil(int64_t until) {
    if (mode_ == Mode::Live) {
        inner_.WaitUntil(until);
        return;
    }
    if (mode_ == Mode::Ending) {
        // The close is pending until the game serves it; after that nothing is left to wait for.
        if (!closeGiven_ || !opt_.realPace) return;
        inner_.WaitUntil(inner_.Tick() + 100);
        WatchPlayer();
        return;
    }
    const bool last = served_ + 1 == rec_.lastWait;
    Take(Answer::Wait);
    if (!last && opt_.beforeWait) opt_.beforeWait();
    // The script's changes made while the game waited, in their order.
    while (mode_ == Mode::Replay && Current() && at_.what == Answer::Script) {
        const std::string& change = TakeString(Answer::Script);
        if (opt_.scriptChange) opt_.scriptChange(change);
    }
    if (!last) return;
    EndReplay();
    if (mode_ == Mode::Live) inner_.WaitUntil(until);
}

uint64_t ReplayingPlatform::SeedEntropy() {
    if (mode_ == Mode::Live) return inner_.SeedEntropy();
    if (mode_ == Mode::Ending) return 0;
    return static_cast<uint64_t>(Take(Answer::Entropy).value);
}

TextImage ReplayingPlatform::RenderText(const FontSpec& font, const std::string& utf8) {
    if (mode_ != Mode::Replay) return inner_.RenderText(font, utf8);
    return reader_->Images()[static_cast<size_t>(Take(Answer::RenderText).value)];
}

int ReplayingPlatform::TextWidth(const FontSpec& font, const std::string& utf8) {
    if (mode_ != Mode::Replay) return inner_.TextWidth(font, utf8);
    return static_cast<int>(Take(Answer::TextWidth).value);
}

int ReplayingPlatform::TextHeight(const FontSpec& font) {
    if (mode_ != Mode::Replay) return inner_.TextHeight(font);
    return static_cast<int>(Take(Answer::TextHeight).value);
}

// Pictures come from this program's own folder; the recording holds only what they were, so a
// replay with other pictures stops rather than show another game.
bool ReplayingPlatform::LoadPicture(const std::string& path, RgbaPicture& out, std::string& error) {
    bool ok = inner_.LoadPicture(path, out, error);
    if (mode_ != Mode::Replay) return ok;
    const RecordedPicture& p = Take(Answer::Picture).picture;
    if (ok != p.ok ||
        (ok && (out.width != p.width || out.height != p.height || Crc32(out.rgba.data(), out.rgba.size()) != p.crc)))
        throw ReplayMismatch(path + " is not the picture the game was recorded with");
    return ok;
}

bool ReplayingPlatform::Launch(const std::string& program, const std::string& arg) {
    if (mode_ == Mode::Live) return inner_.Launch(program, arg);
    if (mode_ == Mode::Ending) return false;
    bool r = TakeFlag(Answer::Launch);
    // The simulation only notes a launch; a real one would start the music companion again.
    if (opt_.liveAfter) inner_.Launch(program, arg);
    return r;
}

bool ReplayingPlatform::OpenPage(const std::string& path) {
    if (mode_ == Mode::Live) return inner_.OpenPage(path);
    if (mode_ == Mode::Ending) return false;
    bool r = TakeFlag(Answer::OpenPage);
    if (opt_.liveAfter) inner_.OpenPage(path);
    return r;
}

std::string ReplayingPlatform::TodayShortDate() {
    if (mode_ == Mode::Live) return inner_.TodayShortDate();
    if (mode_ == Mode::Ending) return "";
    return TakeString(Answer::Date);
}

bool ReplayingPlatform::IsOnlyInstance() {
    if (mode_ == Mode::Live) return inner_.IsOnlyInstance();
    if (mode_ == Mode::Ending) return true;
    return TakeFlag(Answer::OnlyInstance);
}

bool ReplayingPlatform::InstalledCopy() {
    if (mode_ == Mode::Live) return inner_.InstalledCopy();
    if (mode_ == Mode::Ending) return false;
    return TakeFlag(Answer::Installed);
}

// The recorded files are given back; the player's files here are never read or written.
bool ReplayingPlatform::ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max) {
    bytes.clear();
    if (mode_ == Mode::Live) return Inside(path) && inner_.ReadOrCreateFile(path, bytes, max);
    if (mode_ == Mode::Ending) return false;
    const RecordedFile& f = Take(Answer::ReadFile).file;
    bytes = f.bytes.substr(0, max);
    return f.ok;
}

bool ReplayingPlatform::ReplaceFile(const std::string& path, const std::string& bytes) {
    if (mode_ == Mode::Live) return Inside(path) && inner_.ReplaceFile(path, bytes);
    if (mode_ == Mode::Ending) return true;
    return TakeFlag(Answer::ReplaceFile);
}

bool ReplayingPlatform::WriteWholeFile(const std::string& path, const std::string& bytes) {
    if (mode_ == Mode::Live) return Inside(path) && inner_.WriteWholeFile(path, bytes);
    if (mode_ == Mode::Ending) return false;
    return TakeFlag(Answer::WriteFile);
}

bool ReplayingPlatform::FileWritable(const std::string& path) {
    if (mode_ == Mode::Live) return Inside(path) && inner_.FileWritable(path);
    if (mode_ == Mode::Ending) return false;
    return TakeFlag(Answer::FileWritable);
}

bool ReplayingPlatform::FolderTakesFiles(const std::string& dir) {
    if (mode_ == Mode::Live) return Inside(dir + "/") && inner_.FolderTakesFiles(dir);
    if (mode_ == Mode::Ending) return false;
    return TakeFlag(Answer::FolderTakesFiles);
}

std::string ReplayingPlatform::UserDataFolder() {
    if (mode_ != Mode::Replay) return "";
    return TakeString(Answer::UserDataFolder);
}

std::string ReplayingPlatform::UserRuntimeFolder() {
    if (mode_ != Mode::Replay) return "";
    return TakeString(Answer::UserRuntimeFolder);
}
