// The boss: arrival, hunting movement and strikes.
#include "play/boss.hpp"

#include "audio/audio.hpp"
#include "missions/missions.hpp"
#include "play/traffic.hpp"
#include "state/events.hpp"
#include "state/game.hpp"

namespace {

// A depth between 130 and 329.
int16_t RandomDepth(Game& g) { return static_cast<int16_t>(Int(static_cast<double>(NextRandom(g)) * 200 + 130)); }

// Two pixels towards the target, then a one-pixel correction so the boss lands on it exactly.
void StepTowards(int16_t& pos, int16_t target) {
    if (pos > target) pos = static_cast<int16_t>(pos - 2);
    else if (pos < target) pos = static_cast<int16_t>(pos + 2);
    if (pos + 1 == target) pos = static_cast<int16_t>(pos + 1);
    if (pos - 1 == target) pos = static_cast<int16_t>(pos - 1);
}

}  // namespace

void CheckBossArrival(Game& g) {
    const int n = StageNumber(g);
    // SubsSunk starts at 1, so this holds on the frame after the sinking that reaches n * n + 10.
    if (g.SubsSunk % (n * n + 10) == 0 && g.SubJustSunk == kTrue && g.BossActive == kFalse) {
        StartBoss(g);
        g.SubJustSunk = kFalse;
    }
}

void StartBoss(Game& g) {
    g.BossActive = kTrue;
    // Just outside the left or the right edge of the playfield.
    g.BossX = Int(static_cast<double>(NextRandom(g)) * 2) == 0 ? int16_t{-70} : int16_t{400};
    g.BossY = RandomDepth(g);
    g.BossTargetY = RandomDepth(g);
    g.BossTargetX = g.ShipX;
    g.BossLife = static_cast<int16_t>(3 * StageNumber(g) + 9);
    g.BossMaxLife = g.BossLife;
    PlayEffect(g, "boss");
    SendMusicKeyword(g, "mission6");  // the boss tune, in every mission
}

void BossStep(Game& g) {
    // Shots already fired keep flying after the boss is gone.
    MoveBossShots(g);
    if (g.BossActive == kFalse) return;
    PickBossTargets(g);
    UpdateBossFire(g);
    StepTowards(g.BossX, g.BossTargetX);
    StepTowards(g.BossY, g.BossTargetY);
}

void PickBossTargets(Game& g) {
    if (g.BossTargetY == g.BossY) g.BossTargetY = RandomDepth(g);
    // Re-aim within ShipX - 19 .. ShipX + 20.
    if (g.BossTargetX == g.BossX)
        g.BossTargetX = static_cast<int16_t>(Int(static_cast<double>(NextRandom(g)) * 40) + (g.ShipX - 20) + 1);
}

void BossHit(Game& g) {
    if (g.BossLife > 1) {
        g.BossLife = static_cast<int16_t>(g.BossLife - 1);
        return;
    }
    g.Score += 1000;
    // The kill repairs the ship by 5 hit points, never above 20.
    if (g.ShipLife > 15) g.ShipLife = 20;
    else g.ShipLife = static_cast<int16_t>(g.ShipLife + 5);
    StartPopup(g, 1000, g.BossX + 20, g.BossY);
    StartBlast(g, g.BossX + 30, g.BossY + 5);
    StartBlast(g, g.BossX + 60, g.BossY);
    g.BossActive = kFalse;
    g.BossTargetX = 0;
    g.BossTargetY = 0;
    g.BossX = 0;
    g.BossY = 0;
    SetTimerEnabled(g, g.ui.Timer3, true);
    g.ui.Label1.Visible = kTrue;
    g.ui.Picture4.Visible = kFalse;
    g.ui.sBoss.Width = 1845;
    g.ui.Label1.Caption = "Mission Complete!";
    if (g.ui.lblMission.Caption == "Final Stage") g.BossDefeated = kTrue;
}
