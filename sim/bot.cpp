/*
 * Plays the simulated game the way a player would: BotStep reads which screen shows and pushes
 * clicks, typed keys or held keys into the SimPlatform. Screen actions are spaced at least 700
 * ticks apart; in play, PickTarget chooses where the ship should stand and the bot steers there
 * and fires.
 */
#include "sim/bot.hpp"

#include <cstdlib>

#include "platform/sim/sim_platform.hpp"
#include "state/game.hpp"

namespace {

// Clicks the control's centre: its origin plus half its Width and Height, converted from twips to
// pixels.
void ClickControl(SimPlatform& sim, const Control& c) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Click;
    ControlOrigin(c, ev.x, ev.y);
    ev.x += c.Width / kTwipsPerPixel / 2;
    ev.y += c.Height / kTwipsPerPixel / 2;
    sim.Push(ev);
}

// Each character becomes one KeyPress carrying both its code and its text.
void Type(SimPlatform& sim, const char* text) {
    for (const char* p = text; *p; ++p) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::KeyPress;
        ev.code = static_cast<unsigned char>(*p);
        ev.text = std::string(1, *p);
        sim.Push(ev);
    }
}

// Presses only on a change from released, so a held key is not pressed again each step; a release
// is sent on every call with on false.
void Hold(SimPlatform& sim, PollKey k, bool on) {
    if (on && !sim.held[static_cast<int>(k)]) sim.Press(k);
    if (!on) sim.Release(k);
}

// Where the ship's left edge should be for a charge released now to meet the target.
bool PickTarget(Game& g, int& shipX) {
    constexpr int kChargeOffset = 26;  // the charge leaves at ShipX + 26
    if (g.BossActive) {
        shipX = g.BossX + 35 - kChargeOffset;
        return true;
    }
    int best = -1, bestDist = 1 << 30;
    for (int i = 1; i <= g.Subs.Size; ++i) {
        const SubRec& s = g.Subs(i);
        if (!s.Active || s.Sinking) continue;
        // Example: ShipY 104 puts the charge's start at 118; a submarine at Y 200 is (200 - 118) /
        // 2 = 41 frames down, and moving right at speed 2 from X 100 it meets at 100 + 82 + 18 -
        // 26 = 174.
        int fall = (s.Y - (g.ShipY + 14)) / 2;  // frames for the charge to reach its depth
        int step = s.Dir == 2 ? s.Speed : -s.Speed;
        int meet = s.X + step * fall + 18 - kChargeOffset;
        if (meet < -10 || meet > 357) continue;
        int dist = std::abs(meet - g.ShipX);
        if (dist < bestDist) {
            bestDist = dist;
            best = meet;
        }
    }
    // A chosen meet between -10 and -1 also counts as no target here.
    if (best < 0) return false;
    shipX = best;
    return true;
}

}  // namespace

void BotStep(Game& g, SimPlatform& sim, BotState& st) {
    // One decision per tick: repeated calls within the same tick return at once.
    if (st.lastStep == sim.tick) return;
    st.lastStep = sim.tick;
    MainWindow& ui = g.ui;
    bool screenActionDue = sim.tick - st.lastScreenAction >= 700;

    if (ui.picFinal.Visible) {
        if (screenActionDue) {
            ClickControl(sim, ui.picFinal);
            st.lastScreenAction = sim.tick;
        }
        return;
    }
    // Clicks into the box first, because after the ending it has no focus; types only into an
    // empty box, then confirms.
    if (ui.picSplash.Visible && ui.txtUsername.Visible) {
        if (screenActionDue) {
            ClickControl(sim, ui.txtUsername);
            if (ui.txtUsername.Text.empty()) Type(sim, "bot");
            ClickControl(sim, ui.Label7);
            st.lastScreenAction = sim.tick;
        }
        return;
    }
    if (ui.picSplash.Visible) return;  // still loading
    if (ui.picDoor.Visible) {
        // While Timer2 is on, the mission start is already on its way, so no second click is sent.
        if (screenActionDue && !ui.Timer2.Enabled) {
            ClickControl(sim, ui.imgPlay);
            st.lastScreenAction = sim.tick;
        }
        return;
    }
    if (ui.Picture1.Visible) return;  // a mission card
    // Resume a game paused by something other than the game's own holds.
    if (g.Paused && ui.Label1.Visible && ui.Label1.Caption == "PAUSE" && screenActionDue) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::KeyPress;
        ev.code = 27;
        sim.Push(ev);
        st.lastScreenAction = sim.tick;
        return;
    }

    int want;
    if (!PickTarget(g, want)) {
        want = 173;  // wait mid-sea
    }
    // A 3-pixel dead zone for steering and a 6-pixel window for firing: with d = 5 the ship holds
    // Right and Space together.
    int d = want - g.ShipX;
    Hold(sim, PollKey::Right, d > 3);
    Hold(sim, PollKey::Left, d < -3);
    Hold(sim, PollKey::Space, std::abs(d) <= 6 && g.Ammo > 0);
}
