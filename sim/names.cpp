/*
 * Turns textual names such as "ShipX", "Subs(2).Speed", "frmHigh.lblScore.Caption" or
 * "Window(10,20)" into read and write access to the live Game and SimPlatform. Resolve tries each
 * form of name in a fixed order and yields a Ref, a pair of lambdas holding references into g or
 * sim. ReadName and WriteName resolve a name and use its Ref at once. Views of the simulation get
 * an empty setter, so writing them is refused, and a refused value is reported together with the
 * Ref's takes hint when it has one.
 */
#include "sim/names.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "audio/audio.hpp"
#include "missions/missions.hpp"
#include "platform/sim/sim_platform.hpp"
#include "render/render.hpp"
#include "runtime/events.hpp"
#include "state/game.hpp"

namespace {

// Accepts an optional sign followed by decimal digits only, with no spaces and no bare sign, so
// "+" fails. The sign is applied before the range check, so "-129" against an int8_t range gives v
// = 129, then -129, which is below -128 and refused.
bool ParseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    if (s.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '-' || s[0] == '+') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Checked after every digit, so v never grows past about 10^11 and the multiply cannot
        // leave int64 range. Any magnitude above ten billion is refused, even for a 64-bit target.
        if (v > 10000000000LL) return false;
    }
    if (neg) v = -v;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// A typed reference to one variable.
struct Ref {
    // Produces the current value as text each time it is called, not a value taken when the Ref
    // was built.
    std::function<std::string()> get;
    std::function<bool(const std::string&)> set;  // empty: read-only
    const char* takes = "";                       // what a refused value should have been
};

// The accepted range comes from the target type, so writing 40000 into an int16_t field is refused
// rather than wrapped. The getter widens to int64_t, so char-sized fields print as numbers.
template <typename T>
Ref IntRef(T& v) {
    static_assert(std::is_integral_v<T>, "flags go through FlagRef");
    return {[&v] { return std::to_string(static_cast<int64_t>(v)); },
            [&v](const std::string& s) {
                int64_t x;
                if (!ParseInt(s, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), x)) return false;
                v = static_cast<T>(x);
                return true;
            }};
}

// A flag takes -1 or 0 and nothing else: a 1 would complement to -2 and never read as false.
bool ParseFlag(const std::string& s, Flag& out) {
    if (s != "-1" && s != "0") return false;
    out = s == "-1" ? kTrue : kFalse;
    return true;
}

// The getter prints the stored flag value as it is. The setter goes through ParseFlag, so anything
// but -1 or 0 fails and carries the flag hint.
Ref FlagRef(Flag& v) {
    return {[&v] { return std::to_string(v); }, [&v](const std::string& s) { return ParseFlag(s, v); },
            "a flag holds -1 or 0"};
}

// Text form and accepted input are whatever Fixed::ToString and Fixed::Parse use. There is no
// takes hint, so a refusal message ends at the value.
Ref FixedRef(Fixed& v) {
    return {[&v] { return v.ToString(); }, [&v](const std::string& s) { return Fixed::Parse(s, v); }};
}

// Accepts any text, including an empty string, so a write here never fails.
Ref TextRef(std::string& v) {
    return {[&v] { return v; },
            [&v](const std::string& s) {
                v = s;
                return true;
            }};
}

// The table is built on the first call and shared afterwards. Each entry binds a new Ref to the
// Game passed in. Names match exactly and are case-sensitive. A miss returns false without setting
// an error, so Resolve can go on to the other forms.
bool Scalar(Game& g, const std::string& n, Ref& r) {
    static const std::map<std::string, std::function<Ref(Game&)>> table = {
        {"ShipX", [](Game& x) { return IntRef(x.ShipX); }},
        {"ShipY", [](Game& x) { return IntRef(x.ShipY); }},
        {"ShipDir", [](Game& x) { return IntRef(x.ShipDir); }},
        {"ShipSpeed", [](Game& x) { return FixedRef(x.ShipSpeed); }},
        {"ShipLife", [](Game& x) { return IntRef(x.ShipLife); }},
        {"ShipMaxLife", [](Game& x) { return IntRef(x.ShipMaxLife); }},
        {"Ammo", [](Game& x) { return IntRef(x.Ammo); }},
        {"LastDropTime", [](Game& x) { return FixedRef(x.LastDropTime); }},
        {"Score", [](Game& x) { return IntRef(x.Score); }},
        {"PlayerName", [](Game& x) { return TextRef(x.PlayerName); }},
        {"SubCount", [](Game& x) { return IntRef(x.SubCount); }},
        {"PlaneCount", [](Game& x) { return IntRef(x.PlaneCount); }},
        {"ChargeCount", [](Game& x) { return IntRef(x.ChargeCount); }},
        {"BombCount", [](Game& x) { return IntRef(x.BombCount); }},
        {"SubsSunk", [](Game& x) { return IntRef(x.SubsSunk); }},
        {"Paused", [](Game& x) { return FlagRef(x.Paused); }},
        {"BossDefeated", [](Game& x) { return FlagRef(x.BossDefeated); }},
        {"BossMaxLife", [](Game& x) { return IntRef(x.BossMaxLife); }},
        {"LoadTicks", [](Game& x) { return IntRef(x.LoadTicks); }},
        {"BossActive", [](Game& x) { return FlagRef(x.BossActive); }},
        {"BossX", [](Game& x) { return IntRef(x.BossX); }},
        {"BossY", [](Game& x) { return IntRef(x.BossY); }},
        {"BossTargetX", [](Game& x) { return IntRef(x.BossTargetX); }},
        {"BossTargetY", [](Game& x) { return IntRef(x.BossTargetY); }},
        {"BossLife", [](Game& x) { return IntRef(x.BossLife); }},
        {"BossFireDelay", [](Game& x) { return IntRef(x.BossFireDelay); }},
        {"BossFireCooldown", [](Game& x) { return IntRef(x.BossFireCooldown); }},
        {"SubJustSunk", [](Game& x) { return FlagRef(x.SubJustSunk); }},
        {"SkipKeys", [](Game& x) { return FlagRef(x.SkipKeys); }},
        {"FrameDeadline", [](Game& x) { return IntRef(x.loop.FrameDeadline); }},
        {"AmmoTick", [](Game& x) { return IntRef(x.loop.AmmoTick); }},
        {"SpawnTick", [](Game& x) { return IntRef(x.loop.SpawnTick); }},
    };
    auto it = table.find(n);
    if (it == table.end()) return false;
    r = it->second(g);
    return true;
}

// Table(i).Field
bool TableField(Game& g, const std::string& table, int64_t i, const std::string& f, Ref& r, std::string& err) {
    // Indices are 1-based, valid from 1 to n. Returns true when out of range and sets err, for
    // example Subs(0).X with a size of 10 gives "index 0 outside Subs(1..10)".
    auto bad = [&](int n) {
        if (i < 1 || i > n) {
            err = "index " + std::to_string(i) + " outside " + table + "(1.." + std::to_string(n) + ")";
            return true;
        }
        return false;
    };
    // Returns false, so `return unknown()` both records the error and fails the lookup.
    auto unknown = [&] {
        err = "unknown field " + table + "(" + std::to_string(i) + ")." + f;
        return false;
    };
    // Resolve has already bounded i to plus or minus 100000, so the narrowing keeps its value.
    const int k = static_cast<int>(i);
    if (table == "Charges") {
        if (bad(g.Charges.Size)) return false;
        auto& c = g.Charges(k);
        if (f == "X") r = IntRef(c.X);
        else if (f == "Y") r = IntRef(c.Y);
        else if (f == "Active") r = FlagRef(c.Active);
        else return unknown();
    } else if (table == "Subs") {
        if (bad(g.Subs.Size)) return false;
        auto& s = g.Subs(k);
        if (f == "X") r = IntRef(s.X);
        else if (f == "Y") r = IntRef(s.Y);
        else if (f == "Active") r = FlagRef(s.Active);
        else if (f == "Points") r = IntRef(s.Points);
        else if (f == "Dir") r = IntRef(s.Dir);
        else if (f == "Speed") r = IntRef(s.Speed);
        else if (f == "Sinking") r = IntRef(s.Sinking);
        else return unknown();
    } else if (table == "Planes") {
        if (bad(g.Planes.Size)) return false;
        auto& p = g.Planes(k);
        if (f == "X") r = IntRef(p.X);
        else if (f == "Y") r = IntRef(p.Y);
        else if (f == "Active") r = FlagRef(p.Active);
        else if (f == "Dir") r = IntRef(p.Dir);
        else if (f == "Speed") r = IntRef(p.Speed);
        else if (f == "BombsLeft") r = IntRef(p.BombsLeft);
        else if (f == "PassStarted") r = FlagRef(p.PassStarted);
        else return unknown();
    } else if (table == "Bombs") {
        if (bad(g.Bombs.Size)) return false;
        auto& b = g.Bombs(k);
        if (f == "X") r = IntRef(b.X);
        else if (f == "Y") r = IntRef(b.Y);
        else if (f == "Active") r = FlagRef(b.Active);
        else if (f == "Drift") r = FixedRef(b.Drift);
        else return unknown();
    } else if (table == "Blasts") {
        if (bad(g.Blasts.Size)) return false;
        auto& b = g.Blasts(k);
        if (f == "X") r = IntRef(b.X);
        else if (f == "Y") r = IntRef(b.Y);
        else if (f == "Active") r = FlagRef(b.Active);
        else if (f == "Frame") r = IntRef(b.Frame);
        else return unknown();
    } else if (table == "Popups") {
        // Popups have no Active field. Value, position and Life are their only names here.
        if (bad(g.Popups.Size)) return false;
        auto& p = g.Popups(k);
        if (f == "Value") r = IntRef(p.Value);
        else if (f == "X") r = IntRef(p.X);
        else if (f == "Y") r = IntRef(p.Y);
        else if (f == "Life") r = IntRef(p.Life);
        else return unknown();
    } else if (table == "BossShots") {
        if (bad(g.BossShots.Size)) return false;
        auto& s = g.BossShots(k);
        if (f == "X") r = IntRef(s.X);
        else if (f == "Y") r = IntRef(s.Y);
        else if (f == "Active") r = FlagRef(s.Active);
        else return unknown();
    } else if (table == "HighScores") {
        // Name and Date are exposed as free text, so a write to them never fails.
        if (bad(g.HighScores.Size)) return false;
        auto& h = g.HighScores(k);
        if (f == "Name") r = TextRef(h.Name);
        else if (f == "Score") r = IntRef(h.Score);
        else if (f == "Date") r = TextRef(h.Date);
        else return unknown();
    } else {
        err = "unknown table " + table;
        return false;
    }
    return true;
}

// g is not used. An unknown property returns false with r untouched and no error, leaving the
// message to the caller.
bool ControlProperty(Game& g, Control& c, const std::string& p, Ref& r) {
    if (p == "Left") r = IntRef(c.Left);
    else if (p == "Top") r = IntRef(c.Top);
    else if (p == "Width") r = IntRef(c.Width);
    else if (p == "Height") r = IntRef(c.Height);
    else if (p == "Visible") r = FlagRef(c.Visible);
    else if (p == "Caption") r = TextRef(c.Caption);
    else if (p == "Text") r = TextRef(c.Text);
    else if (p == "ForeColor") r = IntRef(c.ForeColor);
    else if (p == "BackColor") r = IntRef(c.BackColor);
    else if (p == "FillColor") r = IntRef(c.FillColor);
    else if (p == "BorderColor") r = IntRef(c.BorderColor);
    else if (p == "SelStart") r = IntRef(c.SelStart);
    else return false;
    (void)g;
    return true;
}

// Enabled is written through SetTimerEnabled rather than stored directly, so whatever that
// function does besides the flag also happens. Interval is written straight into the field.
bool TimerProperty(Game& g, Timer& t, const std::string& p, Ref& r) {
    if (p == "Enabled") {
        r = {[&t] { return std::to_string(t.Enabled); },
             [&g, &t](const std::string& s) {
                 Flag on;
                 if (!ParseFlag(s, on)) return false;
                 SetTimerEnabled(g, t, on != 0);
                 return true;
             },
             "a flag holds -1 or 0"};
    } else if (p == "Interval") {
        r = IntRef(t.Interval);
    } else {
        return false;
    }
    return true;
}

// Splits at the first comma, so "3,4,5" leaves "4,5" for y, which fails. Both coordinates must lie
// within plus or minus 100000, and spaces are refused.
bool ParsePoint(const std::string& args, int64_t& x, int64_t& y) {
    size_t comma = args.find(',');
    if (comma == std::string::npos) return false;
    return ParseInt(args.substr(0, comma), -100000, 100000, x) && ParseInt(args.substr(comma + 1), -100000, 100000, y);
}

// Read anew on every call. A missing or unreadable file gives an empty string. Trailing CR and LF
// bytes are stripped, so "abc\r\n" reads as "abc".
std::string ReadKeywordFile(Game& g) {
    std::ifstream in(MusicKeywordFile(g), std::ios::binary);
    if (!in) return "";
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The order of the checks matters: any name in the scalar table is found first and shadows every
// later form.
bool Resolve(Game& g, SimPlatform& sim, const std::string& expr, Ref& r, std::string& err) {
    if (Scalar(g, expr, r)) return true;
    // Views of the simulation.
    if (expr == "Tick") {
        // The empty second member makes these views read-only, which WriteName reports as "cannot
        // be set".
        r = {[&sim] { return std::to_string(sim.tick); }, {}};
        return true;
    }
    if (expr == "Frames") {
        r = {[&g] { return std::to_string(g.loop.frames); }, {}};
        return true;
    }
    if (expr == "StageNumber") {
        r = {[&g] { return std::to_string(StageNumber(g)); }, {}};
        return true;
    }
    if (expr == "Companion") {
        r = {[&sim] { return std::to_string(sim.launches); }, {}};
        return true;
    }
    if (expr == "Browser") {
        r = {[&sim] { return sim.browserPage; }, {}};
        return true;
    }
    if (expr == "Keyword") {
        r = {[&g] { return ReadKeywordFile(g); }, {}};
        return true;
    }
    if (expr == "Effects") {
        // Reading this view empties sim.effects, so each read reports only the effects recorded
        // since the previous read. Two reads in a row give the list, then an empty string.
        r = {[&sim] {
                 std::string s;
                 for (const std::string& e : sim.effects) s += (s.empty() ? "" : " ") + e;
                 sim.effects.clear();
                 return s;
             },
             {}};
        return true;
    }
    size_t open = expr.find('(');
    const std::string head = open == std::string::npos ? "" : expr.substr(0, open);
    if (expr.back() == ')' && (head == "Collision" || head == "Screen" || head == "Window")) {
        int64_t x, y;
        // Takes the text between '(' and the final ')'. For "Window(10,20)", open is 6 and the
        // size is 13, so substr(7, 5) gives "10,20".
        if (!ParsePoint(expr.substr(open + 1, expr.size() - open - 2), x, y)) {
            err = "bad point in " + expr;
            return false;
        }
        int xi = static_cast<int>(x), yi = static_cast<int>(y);
        if (head == "Window") {
            // The main window as last presented, controls and all: what the player sees.
            r = {
                [&sim, xi, yi] {
                    // Reads the image at call time in row-major order. Point (3,2) in a 640-wide
                    // image reads pixels[1283]. A point outside the image gives "-1" instead of
                    // reading past the buffer.
                    const Image& img = sim.mainImage;
                    if (xi < 0 || yi < 0 || xi >= img.width || yi >= img.height) return std::string("-1");
                    return std::to_string(
                        img.pixels[static_cast<size_t>(yi) * static_cast<size_t>(img.width) + static_cast<size_t>(xi)]);
                },
                {}};
            return true;
        }
        // Collision reads g.Pic2 and Screen reads g.MainBoard, both through GetPixel.
        bool collision = head == "Collision";
        r = {[&g, collision, xi, yi] {
                 const Surface& s = collision ? g.Pic2 : g.MainBoard;
                 return std::to_string(GetPixel(s, xi, yi));
             },
             {}};
        return true;
    }
    // Table(i).Field
    if (open != std::string::npos) {
        // The index must be followed by ")." and a non-empty field. "Subs(2)" and "Subs(2)X" fall
        // out as unknown names. "Subs(2).Speed" splits into table "Subs", index 2 and field
        // "Speed".
        size_t close = expr.find(')', open);
        if (close == std::string::npos || close + 1 >= expr.size() || expr[close + 1] != '.') {
            err = "unknown name " + expr;
            return false;
        }
        int64_t i;
        if (!ParseInt(expr.substr(open + 1, close - open - 1), -100000, 100000, i)) {
            err = "bad index in " + expr;
            return false;
        }
        return TableField(g, expr.substr(0, open), i, expr.substr(close + 2), r, err);
    }
    // frmHigh.Visible, frmHigh.lblScore.Caption, frmHigh.lblNotSaved.Visible
    if (expr.compare(0, 8, "frmHigh.") == 0) {
        // Handled before the generic dot split: splitting at the first dot would give the name
        // "frmHigh" and the property "lblScore.Caption", which no control property matches.
        std::string rest = expr.substr(8);
        if (rest == "Visible") {
            r = FlagRef(g.high.Visible);
            return true;
        }
        if (rest.compare(0, 9, "lblScore.") == 0 && ControlProperty(g, g.high.lblScore, rest.substr(9), r)) return true;
        if (rest.compare(0, 12, "lblNotSaved.") == 0 && ControlProperty(g, g.high.lblNotSaved, rest.substr(12), r))
            return true;
        err = "unknown name " + expr;
        return false;
    }
    size_t dot = expr.find('.');
    if (dot != std::string::npos) {
        std::string name = expr.substr(0, dot), prop = expr.substr(dot + 1);
        // Timers are looked up before controls. If a timer has the name but the property is not
        // Enabled or Interval, controls are not tried, and the name is reported unknown.
        if (Timer* t = g.ui.FindTimer(name)) {
            if (TimerProperty(g, *t, prop, r)) return true;
        } else if (Control* c = g.ui.Find(name)) {
            if (ControlProperty(g, *c, prop, r)) return true;
        }
    }
    err = "unknown name " + expr;
    return false;
}

}  // namespace

// value is assigned only on success. A getter can have side effects, such as the Effects view
// clearing its list.
bool ReadName(Game& g, SimPlatform& sim, const std::string& expr, std::string& value, std::string& error) {
    Ref r;
    if (!Resolve(g, sim, expr, r, error)) return false;
    value = r.get();
    return true;
}

// Three failures are kept apart: an unknown name, a read-only view, and a refused value. The hint
// is appended only when takes is non-empty, for example "bad value for Paused: 1 (a flag holds -1
// or 0)".
bool WriteName(Game& g, SimPlatform& sim, const std::string& expr, const std::string& value, std::string& error) {
    Ref r;
    if (!Resolve(g, sim, expr, r, error)) return false;
    if (!r.set) {
        error = expr + " cannot be set";
        return false;
    }
    if (!r.set(value)) {
        error = "bad value for " + expr + ": " + value;
        if (*r.takes) error += std::string(" (") + r.takes + ")";
        return false;
    }
    return true;
}
