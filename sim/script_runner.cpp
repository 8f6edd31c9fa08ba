#include "sim/script_runner.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "base/utf8.hpp"
#include "platform/common/system.hpp"
#include "render/render.hpp"
#include "runtime/events.hpp"
#include "sim/names.hpp"
#include "state/game.hpp"

namespace {

bool ParseCount(const std::string& s, int64_t& out) {
    if (s.empty() || s.size() > 12) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Splits "word rest of line" at the first blank.
void Split(const std::string& s, std::string& word, std::string& rest) {
    size_t sp = s.find_first_of(" \t");
    if (sp == std::string::npos) {
        word = s;
        rest.clear();
        return;
    }
    word = s.substr(0, sp);
    size_t r = s.find_first_not_of(" \t", sp);
    rest = r == std::string::npos ? "" : s.substr(r);
}

// One UTF-8 character from s at i.
std::string NextChar(const std::string& s, size_t& i) {
    const size_t n = Utf8Length(static_cast<unsigned char>(s[i]));
    std::string ch = s.substr(i, n);
    i += n;
    return ch;
}

// A key's press as the window gets it. The simulated keyboard names each key by its character
// code, so the key and the code are the same number.
InputEvent KeyPressEvent(int code, const std::string& text, bool repeat = false) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::KeyPress;
    ev.code = code;
    ev.text = text;
    ev.key = code;
    ev.repeat = repeat;
    return ev;
}

// A stick position from -1 (full left) to 1 (full right), at most four decimals, as the
// controller reports it: -32768..32767.
bool ParseStick(const std::string& s, int& out) {
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    int64_t whole = 0, frac = 0, scale = 1;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !point) {
            point = true;
        } else if (s[i] >= '0' && s[i] <= '9' && (point ? scale < 10000 : whole < 10)) {
            digits = true;
            if (point) {
                frac = frac * 10 + (s[i] - '0');
                scale *= 10;
            } else {
                whole = whole * 10 + (s[i] - '0');
            }
        } else {
            return false;
        }
    }
    int64_t tenThousandths = whole * 10000 + frac * (10000 / scale);
    if (!digits || tenThousandths > 10000) return false;
    int64_t v = tenThousandths * 32767 / 10000;
    out = static_cast<int>(s[0] == '-' ? -v : v);
    return true;
}

// The runner looks at the game without the game noticing: its own questions (the checker's tick, a
// screenshot, a print) go to the simulation itself, and the painter's text cache is left as it was.
// A recording of the run then holds only what the game itself asked, and a replay of it, with or
// without these looks, asks the same.
class Aside {
public:
    Aside(Game& g, Platform& sim, bool keepPainter) : g_(g), was_(g.platform) {
        g_.platform = &sim;
        if (keepPainter) painter_ = std::make_unique<PainterState>(g.painter);
    }
    ~Aside() {
        g_.platform = was_;
        if (painter_) g_.painter = std::move(*painter_);
    }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;

private:
    Game& g_;
    Platform* was_;
    std::unique_ptr<PainterState> painter_;
};

}  // namespace

ScriptRunner::ScriptRunner(Game& g, SimPlatform& sim, std::istream& script, RunnerLimits limits)
    : g_(g), sim_(sim), in_(script), limits_(limits) {}

void ScriptRunner::Fail(const std::string& message) {
    std::fprintf(stderr, "line %d: %s\n", lineNo_, message.c_str());
    throw ProgramExit{2};
}

// The simulated game waits once after every frame, so this sees each frame's result.
void ScriptRunner::BeforeWait() {
    Aside aside(g_, sim_, false);
    if (checkOn_) {
        std::string broken = checker_.Observe(g_);
        if (!broken.empty()) Fail("invariant: " + broken);
    }
    if (botOn_) {
        BotStep(g_, sim_, bot_);
        botWake_ = sim_.tick + 10;
    }
}

// The bot wakes the game now and then: a game idling on a screen with no timer running would
// otherwise sleep straight to the end of a long wait before the bot could click on.
int64_t ScriptRunner::TimeLimit() {
    int64_t limit = ScriptLimit();
    if (botOn_ && mode_ != Mode::Commands && botWake_ < limit) limit = std::max(botWake_, sim_.tick);
    if (limits_.endTick >= 0 && limits_.endTick < limit) limit = std::max(limits_.endTick, sim_.tick);
    return limit;
}

int64_t ScriptRunner::ScriptLimit() {
    switch (mode_) {
        case Mode::Wait: return target_;
        case Mode::Frames:
            if (g_.loop.frames >= framesGoal_) return sim_.tick;
            if (g_.loop.frames != lastFrames_) {
                lastFrames_ = g_.loop.frames;
                lastFrameTick_ = sim_.tick;
            }
            return lastFrameTick_ + 60000;
        case Mode::Commands: break;
    }
    return sim_.tick;
}

void ScriptRunner::Act() {
    if (limits_.endTick >= 0 && sim_.tick >= limits_.endTick) throw ProgramExit{Status()};
    if (mode_ != Mode::Commands && sim_.tick < ScriptLimit()) return;  // woken for the bot only
    if (mode_ == Mode::Frames && g_.loop.frames < framesGoal_) Fail("no frame ran within 60 s of simulated time");
    mode_ = Mode::Commands;
    std::string raw;
    while (NextLine(raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        if (Execute(raw.substr(raw.find_first_not_of(" \t")))) return;
        if (mode_ != Mode::Commands) return;
    }
    scriptDone_ = true;
    throw ProgramExit{Status()};
}

bool ScriptRunner::NextLine(std::string& raw) {
    if (hasPending_) {
        raw = pending_;
        hasPending_ = false;
        return true;
    }
    if (!std::getline(in_, raw)) return false;
    ++lineNo_;
    return true;
}

void ScriptRunner::RunPrelude() {
    checker_.AllowUnwaitedFrames();
    std::string raw;
    while (NextLine(raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = Trim(raw), cmd, rest;
        if (line.empty() || line[0] == '#') continue;
        Split(line, cmd, rest);
        if (cmd != "check") {
            pending_ = raw;
            hasPending_ = true;
            return;
        }
        Execute(line);
    }
}

void ScriptRunner::ApplyChange(const std::string& change) {
    std::string expr, value, err;
    Split(change, expr, value);
    if (!WriteName(g_, sim_, expr, value, err)) Fail("the recording's change " + change + ": " + err);
}

void ScriptRunner::InputKey(const std::string& key, bool down, bool up, bool repeat) {
    PollKey pk = PollKey::Left;
    int code = 0;
    std::string text;
    if (key == "left") pk = PollKey::Left;
    else if (key == "right") pk = PollKey::Right;
    else if (key == "space") pk = PollKey::Space;
    else if (key == "esc") code = 27;
    else if (key == "enter") code = 13;
    else if (key == "backspace") code = 8;
    else if (!key.empty() && (static_cast<unsigned char>(key[0]) >= 0x80 ? key.size() <= 4 : key.size() == 1)) {
        code = static_cast<unsigned char>(key[0]);
        text = key;
    } else {
        Fail("unknown key " + key);
    }
    if (repeat) {
        if (!keysDown_.count(key)) Fail("repeat: " + key + " is not down");
    } else if (down && !up) {
        keysDown_.insert(key);
    } else if (!down) {
        keysDown_.erase(key);
    }
    // The space bar types a blank only while the name box takes text, as on a real keyboard.
    if (key == "space" && down && sim_.textInput) sim_.Push(KeyPressEvent(32, " ", repeat));
    if (code && down) sim_.Push(KeyPressEvent(code, text, repeat));
    if (code || repeat) return;
    if (down && up) sim_.Tap(pk);
    else if (down) sim_.Press(pk);
    else sim_.Release(pk);
}

// The checked play's tally: games begun, lost and won, missions won in later games.
bool ScriptRunner::ReadPlayed(const std::string& expr, std::string& value) {
    const InvariantChecker::Tally& t = checker_.Played();
    int n;
    if (expr == "Games") n = t.games;
    else if (expr == "GamesLost") n = t.lost;
    else if (expr == "GamesWon") n = t.won;
    else if (expr == "LaterMissionsWon") n = t.laterMissions;
    else if (expr == "MissionsWonAfterAWin") n = t.missionsAfterAWin;
    else return false;
    if (!checkOn_) Fail(expr + " is counted only under check on");
    value = std::to_string(n);
    return true;
}

std::string ScriptRunner::Centre(const std::string& name, int& x, int& y) {
    Control* c = g_.ui.Find(name);
    if (!c) return "unknown control " + name;
    ControlOrigin(*c, x, y);
    x += c->Width / kTwipsPerPixel / 2;
    y += c->Height / kTwipsPerPixel / 2;
    return "";
}

bool ScriptRunner::Execute(const std::string& line) {
    std::string cmd, rest;
    Split(line, cmd, rest);
    std::string err;

    if (cmd == "seed") {
        int64_t n;
        if (!ParseCount(rest, n)) Fail("bad number: " + rest);
        sim_.seed = static_cast<uint64_t>(n);
        return false;
    }
    if (cmd == "wait") {
        int64_t ms;
        if (!ParseCount(rest, ms)) Fail("bad number: " + rest);
        mode_ = Mode::Wait;
        target_ = sim_.tick + ms;
        return true;
    }
    if (cmd == "frames") {
        int64_t n;
        if (!ParseCount(rest, n)) Fail("bad number: " + rest);
        mode_ = Mode::Frames;
        framesGoal_ = g_.loop.frames + n;
        lastFrames_ = g_.loop.frames;
        lastFrameTick_ = sim_.tick;
        return true;
    }
    if (cmd == "down" || cmd == "up" || cmd == "tap") {
        if (rest.empty()) Fail(cmd + " needs a key");
        InputKey(rest, cmd != "up", cmd == "tap", false);
        return true;
    }
    if (cmd == "pad") {
        // pad down|up|tap BUTTON: a game controller's a (south), start, or d-pad left or right.
        std::string how, button;
        Split(rest, how, button);
        if (how != "down" && how != "up" && how != "tap") Fail("pad takes down, up or tap, then a button");
        const bool down = how != "up";
        if (button == "a" || button == "left" || button == "right") {
            PollKey k = button == "a" ? PollKey::Space : button == "left" ? PollKey::Left : PollKey::Right;
            if (down) sim_.pad.Button(k, true);
            if (!down || how == "tap") sim_.pad.Button(k, false);
        } else if (button != "start") {
            Fail("unknown pad button " + button);
        }
        if (down && (button == "a" || button == "start")) {
            InputEvent ev;
            ev.kind = InputEvent::Kind::PadPress;
            ev.pad = button == "a" ? PadButton::A : PadButton::Start;
            sim_.Push(ev);
        }
        return true;
    }
    if (cmd == "stick") {
        // stick X: the left stick's horizontal position, -1 (full left) .. 1 (full right).
        int x;
        if (!ParseStick(rest, x)) Fail("bad stick position: " + rest + " (from -1 to 1)");
        sim_.pad.Stick(x);
        return true;
    }
    if (cmd == "repeat") {
        // repeat KEY [N]: the keyboard's auto-repeat of a key held down, N times (1 by default).
        std::string key, count;
        Split(rest, key, count);
        int64_t n = 1;
        if (key.empty()) Fail("repeat needs a key");
        if (!count.empty() && (!ParseCount(count, n) || n < 1 || n > 1000)) Fail("bad number: " + count);
        for (int64_t i = 0; i < n; ++i) InputKey(key, true, false, true);
        return true;
    }
    if (cmd == "type") {
        for (size_t i = 0; i < rest.size();) {
            std::string ch = NextChar(rest, i);
            sim_.Push(KeyPressEvent(static_cast<unsigned char>(ch[0]), ch));
        }
        return true;
    }
    if (cmd == "click") {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Click;
        std::string a, b;
        Split(rest, a, b);
        int64_t x, y;
        if (!b.empty()) {
            if (!ParseCount(a, x) || !ParseCount(b, y)) Fail("bad point: " + rest);
            ev.x = static_cast<int>(x);
            ev.y = static_cast<int>(y);
        } else {
            std::string e = Centre(rest, ev.x, ev.y);
            if (!e.empty()) Fail(e);
        }
        sim_.Push(ev);
        return true;
    }
    if (cmd == "minimize" || cmd == "restore" || cmd == "close" || cmd == "activate" || cmd == "unfocus") {
        InputEvent ev;
        if (cmd == "activate") {
            // The main window, or frmHigh, comes to the front with the keyboard.
            if (rest == "frmHigh") ev.window = WindowId::High;
            else if (!rest.empty()) Fail("unknown window " + rest);
            ev.kind = InputEvent::Kind::Activated;
        } else if (cmd == "unfocus") {
            // The player turns to another program: the main window loses the keyboard.
            if (!rest.empty()) Fail(cmd + " takes no argument");
            ev.kind = InputEvent::Kind::FocusLost;
        } else if (cmd == "close") {
            ev.kind = InputEvent::Kind::Close;
            if (rest == "frmHigh") ev.window = WindowId::High;
            else if (!rest.empty()) Fail("unknown window " + rest);
        } else {
            if (!rest.empty()) Fail(cmd + " takes no argument");
            ev.kind = cmd == "minimize" ? InputEvent::Kind::Minimized : InputEvent::Kind::Restored;
        }
        sim_.Push(ev);
        return true;
    }
    if (cmd == "check") {
        // Invariants after every frame from here on; a broken one ends the run with status 2.
        if (rest != "on" && rest != "off") Fail("check takes on or off");
        if (rest == "on" && !checkOn_) {
            Aside aside(g_, sim_, false);
            checker_.Start(g_);
        }
        checkOn_ = rest == "on";
        return false;
    }
    if (cmd == "bot") {
        if (rest != "on" && rest != "off") Fail("bot takes on or off");
        botOn_ = rest == "on";
        if (!botOn_)
            for (PollKey k : {PollKey::Left, PollKey::Right, PollKey::Space}) sim_.Release(k);
        return false;
    }
    if (cmd == "print") {
        Aside aside(g_, sim_, true);
        std::istringstream words(rest);
        std::string expr, value;
        if (rest.empty()) Fail("print needs a name");
        while (words >> expr) {
            if (!ReadPlayed(expr, value) && !ReadName(g_, sim_, expr, value, err)) Fail(err);
            std::printf("%s=%s\n", expr.c_str(), value.c_str());
        }
        std::fflush(stdout);
        return false;
    }
    if (cmd == "set") {
        std::string expr, value;
        Split(rest, expr, value);
        if (expr.empty()) Fail("set needs a name");
        if (!WriteName(g_, sim_, expr, value, err)) Fail(err);
        if (onSet) onSet(expr + " " + value);
        return false;
    }
    if (cmd == "expect") {
        std::string expr, want, got;
        Split(rest, expr, want);
        if (expr.empty()) Fail("expect needs a name");
        Aside aside(g_, sim_, true);
        if (!ReadPlayed(expr, got) && !ReadName(g_, sim_, expr, got, err)) Fail(err);
        if (got != want) {
            std::fprintf(stderr, "line %d: expect %s: wanted %s, got %s\n", lineNo_, expr.c_str(), want.c_str(),
                         got.c_str());
            failed_ = true;
        }
        return false;
    }
    if (cmd == "screenshot") {
        if (rest.empty()) Fail("screenshot needs a file name");
        if (!limits_.writeFiles) Fail("screenshot is not allowed in this run");
        // "screenshot frmHigh FILE" takes the high-score window instead of the main window.
        std::string first, file;
        Split(rest, first, file);
        bool high = first == "frmHigh" && !file.empty();
        if (!high) file = rest;
        Aside aside(g_, sim_, true);
        if (!SavePngFile(high ? ComposeHighWindow(g_) : ComposeMainWindow(g_), file)) Fail("cannot write " + file);
        return false;
    }
    Fail("unknown command " + cmd);
}
