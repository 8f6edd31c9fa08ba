// Rules the game's state keeps after every frame: ranges, counters against their tables, and
// freed records cleared, with the documented exceptions followed exactly; and that play goes on.
#include "sim/invariants.hpp"

#include <sstream>

#include "missions/missions.hpp"
#include "platform/platform.hpp"
#include "runtime/frame_loop.hpp"

namespace {

bool Afloat(const SubRec& s) { return s.Active != 0 && s.Sinking == 0; }
bool Sinking(const SubRec& s) { return s.Active != 0 && s.Sinking != 0; }

// A submarine in its first frame: placed at an edge by the spawn, then moved once.
bool JustSpawned(const SubRec& s) {
    return Afloat(s) && ((s.Dir == 2 && s.X == -38 + s.Speed) || (s.Dir == 1 && s.X == 402 - s.Speed));
}

// A timer that was on has fired when its due tick moved on (firing is the only thing that moves it).
bool Fired(const Timer& before, const Timer& now) { return before.Enabled != 0 && now.Due != before.Due; }

template <typename T, int N>
int CountActive(const Table<T, N>& t) {
    int n = 0;
    for (const T& r : t.rec) n += r.Active != 0;
    return n;
}

int CountAfloat(const decltype(Game::Subs)& t) {
    int n = 0;
    for (const SubRec& s : t.rec) n += Afloat(s);
    return n;
}

bool Cleared(const ChargeRec& r) { return r.X == 0 && r.Y == 0; }
bool Cleared(const SubRec& r) {
    return r.X == 0 && r.Y == 0 && r.Points == 0 && r.Dir == 0 && r.Speed == 0 && r.Sinking == 0;
}
bool Cleared(const PlaneRec& r) {
    return r.X == 0 && r.Y == 0 && r.Dir == 0 && r.Speed == 0 && r.BombsLeft == 0 && r.PassStarted == 0;
}
bool Cleared(const BombRec& r) { return r.X == 0 && r.Y == 0 && r.Drift.raw == 0; }
bool Cleared(const BlastRec& r) { return r.X == 0 && r.Y == 0 && r.Frame == 0; }
bool Cleared(const BossShotRec& r) { return r.X == 0 && r.Y == 0; }

// Marks the records a wholesale reset freed (in use before, free now), and forgets the mark of
// every record in use again.
// Leftovers: records not in use that still hold fields, as a wholesale reset leaves them.
template <typename T, int N, size_t M>
void MarkLeftovers(std::array<bool, M>& kept, const Table<T, N>& t) {
    for (size_t i = 0; i < M; ++i) kept[i] = t.rec[i].Active == 0 && !Cleared(t.rec[i]);
}

template <typename T, int N, size_t M>
void MarkKept(std::array<bool, M>& kept, const Table<T, N>& before, const Table<T, N>& now, bool reset) {
    for (size_t i = 0; i < static_cast<size_t>(N); ++i) {
        if (now.rec[i].Active != 0) kept[i] = false;
        else if (reset && before.rec[i].Active != 0) kept[i] = true;
    }
}

// Collects the first broken rule.
class Verdict {
public:
    explicit Verdict(int64_t frame) : frame_(frame) {}
    bool Ok() const { return text_.empty(); }
    template <typename... Parts>
    void Unless(bool holds, const Parts&... parts) {
        if (holds || !text_.empty()) return;
        std::ostringstream s;
        (s << ... << parts);
        s << " (frame " << frame_ << ")";
        text_ = s.str();
    }
    std::string Text() const { return text_; }

private:
    int64_t frame_;
    std::string text_;
};

template <typename T, int N, size_t M>
void CheckTable(Verdict& v, const char* name, const Table<T, N>& t, const std::array<bool, M>& kept) {
    for (int i = 1; i <= N && v.Ok(); ++i) {
        const T& r = t(i);
        v.Unless(r.Active == 0 || r.Active == kTrue, name, "(", i, ").Active is ", r.Active);
        v.Unless(r.Active != 0 || kept[static_cast<size_t>(i - 1)] || Cleared(r), name, "(", i,
                 ") is free but not cleared");
    }
}

}  // namespace

InvariantChecker::Look InvariantChecker::Take(const Game& g) {
    Look k;
    k.frames = g.loop.frames;
    k.charges = g.Charges;
    k.subs = g.Subs;
    k.planes = g.Planes;
    k.bombs = g.Bombs;
    k.blasts = g.Blasts;
    k.popups = g.Popups;
    k.shots = g.BossShots;
    k.subCount = g.SubCount;
    k.planeCount = g.PlaneCount;
    k.chargeCount = g.ChargeCount;
    k.subsSunk = g.SubsSunk;
    k.titleShown = g.ui.picDoor.Visible != 0;
    k.nameEntryShown = EffectivelyVisible(g.ui.txtUsername);
    k.endingShown = g.ui.picFinal.Visible != 0;
    k.timer2 = g.ui.Timer2;
    k.timer3 = g.ui.Timer3;
    k.stage = g.ui.lblMission.Caption;
    k.tick = g.platform->Tick();
    return k;
}

void InvariantChecker::Start(const Game& g) {
    last_ = Take(g);
    started_ = true;
    lastProgress_ = last_.tick;
    heldAtLastLook_ = FrameLoopHeld(g);
    subDrift_ = planeDrift_ = chargeDrift_ = 0;
    // What was freed before we looked cannot be told apart: take leftovers as freed wholesale.
    MarkLeftovers(keptCharges_, last_.charges);
    MarkLeftovers(keptSubs_, last_.subs);
    MarkLeftovers(keptBombs_, last_.bombs);
    MarkLeftovers(keptPlanes_, last_.planes);
    MarkLeftovers(keptBlasts_, last_.blasts);
    MarkLeftovers(keptShots_, last_.shots);
}

// Between two looks the simulated game serves events and timers first and then runs at most one
// frame (the frame's own yields find nothing new: no time passes inside a frame). So a reset seen
// in this interval came before its frame, and a frame's events can be read off the two tables.
void InvariantChecker::Follow(const Look& before, const Look& now) {
    const bool newGame = before.titleShown && !now.titleShown;        // the play button
    const bool nameConfirmed = !before.titleShown && now.titleShown;  // "Okey!" back to the title
    const bool missionChange = Fired(before.timer3, now.timer3) && now.stage != before.stage;
    const bool missionStart = Fired(before.timer2, now.timer2);
    const bool firstMission = missionStart && TailNumber(now.stage) == 1;
    const bool reset = newGame || missionChange;

    if (reset) {
        // Counters and tables emptied together; right after that no last record is overwritten and
        // no charge is in the water to hit a sinking submarine, so nothing drifts in its frame.
        subDrift_ = planeDrift_ = chargeDrift_ = 0;
        // On a real clock (a replay) the mission change may come at the blast's yield inside the
        // frame instead: the exploding charge is then still counted off after the reset, and the
        // count stays one below the charges in the water until the next reset.
        if (missionChange && now.frames == before.frames + 1 && now.chargeCount == -1 &&
            CountActive(before.charges) > 0 && CountActive(now.charges) == 0)
            chargeDrift_ = -1;
    } else if (now.frames == before.frames + 1) {
        // The two ways a submarine count leaves the submarines afloat: a spawn overwriting the last
        // record while its submarine is afloat (one more counted, none more afloat), and a hit on a
        // submarine already sinking (one fewer counted, none fewer afloat).
        int hits = now.subsSunk - before.subsSunk;
        if (missionStart && !firstMission) hits = now.subsSunk - 1;  // a later mission starts SubsSunk at 1
        int firstHits = 0;
        for (size_t i = 0; i < now.subs.rec.size(); ++i)
            firstHits += Afloat(before.subs.rec[i]) && Sinking(now.subs.rec[i]);
        const bool overwritten = Afloat(before.subs.rec.back()) && JustSpawned(now.subs.rec.back());
        subDrift_ += (overwritten ? 1 : 0) - (hits - firstHits);
    }
    // These set counters without touching the tables: the name confirmation all three, the first
    // mission's start ChargeCount. From here the counters follow the tables again, one off.
    if (nameConfirmed) {
        subDrift_ = now.subCount - CountAfloat(now.subs);
        planeDrift_ = now.planeCount - CountActive(now.planes);
        chargeDrift_ = now.chargeCount - CountActive(now.charges);
    }
    if (firstMission) chargeDrift_ = now.chargeCount - CountActive(now.charges);

    MarkKept(keptCharges_, before.charges, now.charges, reset);
    MarkKept(keptSubs_, before.subs, now.subs, reset);
    MarkKept(keptPlanes_, before.planes, now.planes, reset);
    MarkKept(keptBombs_, before.bombs, now.bombs, reset);
    MarkKept(keptBlasts_, before.blasts, now.blasts, reset);
    MarkKept(keptShots_, before.shots, now.shots, reset);
}

// The games as they begin and end, and the missions won in them. A game ends in a game over
// (the name entry comes up over play) or in the ending; the next one begins only after that.
std::string InvariantChecker::Count(const Look& before, const Look& now) {
    const bool endingBegan = now.endingShown && !before.endingShown;
    const bool gameOver = now.nameEntryShown && !before.nameEntryShown && !before.endingShown;
    if (before.titleShown && !now.titleShown) {
        if (tally_.games > 0 && !gameEnded_)
            return "game " + std::to_string(tally_.games + 1) + " began before game " + std::to_string(tally_.games) +
                   " ended in a game over or the ending (frame " + std::to_string(now.frames) + ")";
        ++tally_.games;
        gameEnded_ = false;
        afterAWin_ = tally_.won > 0;
    }
    if (gameOver) ++tally_.lost;
    if (endingBegan) {
        ++tally_.won;
        // The ship sank in the two seconds after the final boss: the ending came over the name
        // entry, and the game is won, not lost.
        if (gameOver || gameEnded_) --tally_.lost;
    }
    if (gameOver || endingBegan) gameEnded_ = true;
    const bool missionChange = Fired(before.timer3, now.timer3) && now.stage != before.stage;
    if (missionChange || endingBegan) {
        if (tally_.games >= 2) ++tally_.laterMissions;
        if (afterAWin_) ++tally_.missionsAfterAWin;
    }
    return "";
}

// Play goes on. A game held by the pause or a screen over the playfield has a screen waiting for
// the player (the title, the name entry, the ending, the "PAUSE" the player asked for) or a timer
// on that will release it; a game that nothing holds runs frames.
std::string InvariantChecker::JudgeProgress(const Game& g, const Look& before, const Look& now) {
    const MainWindow& ui = g.ui;
    const bool wasHeld = heldAtLastLook_;
    heldAtLastLook_ = FrameLoopHeld(g);
    if (heldAtLastLook_) {
        lastProgress_ = now.tick;
        const bool waits = now.titleShown || now.nameEntryShown || now.endingShown ||
                           (ui.Label1.Visible && ui.Label1.Caption == "PAUSE");
        const bool released = ui.Timer2.Enabled || ui.Timer3.Enabled || ui.Timer4.Enabled;
        if (waits || released) return "";
        std::ostringstream s;
        s << "the game is held (Paused " << g.Paused << ") with no screen waiting for the player and no timer on to"
          << " release it: Label1 " << (ui.Label1.Visible ? "shows \"" + ui.Label1.Caption + "\"" : "hidden")
          << ", stage \"" << ui.lblMission.Caption << "\" (frame " << now.frames << ")";
        return s.str();
    }
    // Released somewhere since the last look, it gets its second from now.
    if (now.frames != before.frames || wasHeld) {
        lastProgress_ = now.tick;
    } else if (now.tick - lastProgress_ > 1000) {
        return "nothing holds the game, yet no frame has run for " + std::to_string(now.tick - lastProgress_) +
               " ms (frame " + std::to_string(now.frames) + ")";
    }
    return "";
}

std::string InvariantChecker::Observe(const Game& g) {
    if (!started_) Start(g);
    Look now = Take(g);
    Follow(last_, now);
    std::string broken = Count(last_, now);
    if (broken.empty()) broken = JudgeProgress(g, last_, now);
    const int64_t ran = now.frames - last_.frames;
    const Look before = std::move(last_);
    last_ = std::move(now);
    if (!broken.empty()) return broken;
    if (ran == 0) return "";
    if (ran > 1 && !unwaitedFrames_) {
        // Every simulated frame ends in a wait, so this would mean frames ran without one.
        return std::to_string(ran) + " frames ran between two waits (frame " + std::to_string(last_.frames) + ")";
    }

    broken = Judge(g, last_);
    if (!broken.empty()) return broken;
    // A free popup keeps its fields only through the frame in which it ran out; the next
    // AdvancePopups clears them, and a reset's leftovers are cleared by this frame's.
    for (int i = 1; i <= last_.popups.Size && ran == 1; ++i) {
        const PopupRec& p = last_.popups(i);
        if (p.Life == 0 && (p.Value != 0 || p.X != 0 || p.Y != 0) && before.popups(i).Life != 1)
            return "Popups(" + std::to_string(i) + ") is free but not cleared (frame " + std::to_string(last_.frames) +
                   ")";
    }
    return "";
}

std::string InvariantChecker::Judge(const Game& g, const Look& k) const {
    Verdict v(k.frames);
    v.Unless(g.Ammo >= 0 && g.Ammo <= 7, "Ammo is ", g.Ammo);
    // A hit that ends the game may push ShipLife below 1, but GameOver puts it back to 0.
    v.Unless(g.ShipLife >= 0 && g.ShipLife <= 20, "ShipLife is ", g.ShipLife);
    v.Unless(g.ShipX >= 0 && g.ShipX <= 347, "ShipX is ", g.ShipX);
    v.Unless(g.ShipSpeed >= Fixed::FromInt(-6) && g.ShipSpeed <= Fixed::FromInt(6), "ShipSpeed is ",
             g.ShipSpeed.ToString());

    const int charges = CountActive(k.charges), planes = CountActive(k.planes), afloat = CountAfloat(k.subs);
    v.Unless(g.ChargeCount == charges + chargeDrift_, "ChargeCount is ", g.ChargeCount, " with ", charges,
             " charges in the water", chargeDrift_ ? " and a known offset of " : "",
             chargeDrift_ ? std::to_string(chargeDrift_) : "");
    v.Unless(g.PlaneCount == planes + planeDrift_, "PlaneCount is ", g.PlaneCount, " with ", planes, " planes flying",
             planeDrift_ ? " and a known offset of " : "", planeDrift_ ? std::to_string(planeDrift_) : "");
    v.Unless(g.SubCount == afloat + subDrift_, "SubCount is ", g.SubCount, " with ", afloat,
             " submarines afloat and a known offset of ", subDrift_);
    if (chargeDrift_ == 0)
        v.Unless(g.ChargeCount >= 0 && g.ChargeCount <= g.Charges.Size, "ChargeCount is ", g.ChargeCount);
    if (planeDrift_ == 0) v.Unless(g.PlaneCount >= 0 && g.PlaneCount <= g.Planes.Size, "PlaneCount is ", g.PlaneCount);
    // A spawn is refused with the table full, so the count never passes its size, drift or not.
    v.Unless(g.SubCount <= g.Subs.Size, "SubCount is ", g.SubCount);
    // A release is refused above 30.
    v.Unless(g.BombCount <= 31, "BombCount is ", g.BombCount);

    v.Unless(g.BossActive == 0 || g.BossActive == kTrue, "BossActive is ", g.BossActive);
    if (g.BossActive) {
        v.Unless(g.BossMaxLife >= 12 && g.BossMaxLife <= 27, "BossMaxLife is ", g.BossMaxLife);
        v.Unless(g.BossLife >= 1 && g.BossLife <= g.BossMaxLife, "BossLife is ", g.BossLife, " of ", g.BossMaxLife);
        v.Unless(g.BossY >= 130 && g.BossY <= 329, "BossY is ", g.BossY);
    }
    v.Unless(g.BossFireDelay <= 24, "BossFireDelay is ", static_cast<int>(g.BossFireDelay));
    v.Unless(g.BossFireCooldown <= 25, "BossFireCooldown is ", static_cast<int>(g.BossFireCooldown));

    CheckTable(v, "Charges", k.charges, keptCharges_);
    CheckTable(v, "Subs", k.subs, keptSubs_);
    CheckTable(v, "Planes", k.planes, keptPlanes_);
    CheckTable(v, "Bombs", k.bombs, keptBombs_);
    CheckTable(v, "Blasts", k.blasts, keptBlasts_);
    CheckTable(v, "BossShots", k.shots, keptShots_);

    // Each record in use, as its own step leaves it at the end of a frame; tables of one size are
    // walked together.
    static_assert(decltype(Look::charges)::Size == decltype(Look::subs)::Size &&
                  decltype(Look::subs)::Size == decltype(Look::bombs)::Size);
    static_assert(decltype(Look::planes)::Size == decltype(Look::blasts)::Size &&
                  decltype(Look::blasts)::Size == decltype(Look::popups)::Size);
    for (int i = 1; i <= k.charges.Size && v.Ok(); ++i) {
        const ChargeRec& c = k.charges(i);
        if (c.Active) v.Unless(c.Y < 360, "Charges(", i, ").Y is ", c.Y);
        const SubRec& s = k.subs(i);
        if (s.Active) {
            v.Unless(s.Dir == 1 || s.Dir == 2, "Subs(", i, ").Dir is ", s.Dir);
            v.Unless(s.X >= -38 && s.X <= 402, "Subs(", i, ").X is ", s.X);
            if (s.Sinking == 0) {
                v.Unless(s.Speed >= 1 && s.Speed <= 3, "Subs(", i, ").Speed is ", s.Speed);
                v.Unless(s.Y >= 130 && s.Y <= 329, "Subs(", i, ").Y is ", s.Y);
            } else {
                // Hit in a frame's charge step, it has sunk once by the frame's end.
                v.Unless(s.Sinking >= 2 && s.Sinking <= 9, "Subs(", i, ").Sinking is ", s.Sinking);
                v.Unless(s.Speed == 0 && s.Points == 0, "Subs(", i, ") sinks with Speed ", s.Speed, " and Points ",
                         s.Points);
            }
        }
        const BombRec& b = k.bombs(i);
        if (b.Active) v.Unless(b.Y < 117, "Bombs(", i, ").Y is ", b.Y);
    }
    for (int i = 1; i <= k.planes.Size && v.Ok(); ++i) {
        const PlaneRec& p = k.planes(i);
        if (p.Active) {
            v.Unless(p.Dir == 1 || p.Dir == 2, "Planes(", i, ").Dir is ", p.Dir);
            v.Unless(p.Speed == 4, "Planes(", i, ").Speed is ", p.Speed);
            v.Unless(p.X >= -31 && p.X <= 402, "Planes(", i, ").X is ", p.X);
            v.Unless(p.Y >= 15 && p.Y <= 49, "Planes(", i, ").Y is ", p.Y);
            v.Unless(p.BombsLeft >= 0 && p.BombsLeft <= 9, "Planes(", i, ").BombsLeft is ", p.BombsLeft);
        }
        // Started during the frame's entity steps, a blast has advanced once by its end.
        const BlastRec& b = k.blasts(i);
        if (b.Active) v.Unless(b.Frame >= 1 && b.Frame <= 11, "Blasts(", i, ").Frame is ", b.Frame);
        const PopupRec& pop = k.popups(i);
        v.Unless(pop.Life <= 100, "Popups(", i, ").Life is ", static_cast<int>(pop.Life));
    }
    for (int i = 1; i <= k.shots.Size && v.Ok(); ++i) {
        const BossShotRec& s = k.shots(i);
        if (s.Active) v.Unless(s.Y > 117, "BossShots(", i, ").Y is ", s.Y);
    }
    return v.Text();
}
