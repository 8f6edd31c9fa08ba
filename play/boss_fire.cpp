// The boss's volleys and its rising shots.
#include "play/boss.hpp"

#include "audio/audio.hpp"
#include "play/traffic.hpp"
#include "state/events.hpp"
#include "state/game.hpp"

namespace {

// Takes the lowest free shot slot; a full table means this shot is not fired.
void FireShot(Game& g, int x) {
    for (int i = 1; i <= g.BossShots.Size; ++i) {
        BossShotRec& s = g.BossShots(i);
        if (s.Active != 0) continue;
        s.Active = kTrue;
        s.X = static_cast<int16_t>(x);
        s.Y = static_cast<int16_t>(g.BossY + 1 + Int(static_cast<double>(NextRandom(g)) * 3));
        return;
    }
}

}  // namespace

void UpdateBossFire(Game& g) {
    if (g.BossFireDelay > 0) {
        BossVolleyStep(g);
        return;
    }
    if (g.BossFireCooldown > 0) {
        g.BossFireCooldown = static_cast<uint8_t>(g.BossFireCooldown - 1);
        return;
    }
    // Roughly under the ship: a volley of 10..24 frames starts; the first pair leaves next frame.
    if (g.ShipX - 10 < g.BossX && g.BossX <= g.ShipX + 63) {
        g.BossFireDelay = static_cast<uint8_t>(Int(static_cast<double>(NextRandom(g)) * 15) + 10);
        g.BossFireCooldown = 25;
    }
}

void BossVolleyStep(Game& g) {
    if (g.BossFireDelay % 4 == 0) {
        // The two guns sit 38 pixels apart.
        FireShot(g, g.BossX + 17);
        FireShot(g, g.BossX + 55);
        PlayEffect(g, "BossFire");
        Yield(g);
    }
    g.BossFireDelay = static_cast<uint8_t>(g.BossFireDelay - 1);
}

void MoveBossShots(Game& g) {
    for (int i = 1; i <= g.BossShots.Size; ++i) {
        BossShotRec& s = g.BossShots(i);
        if (s.Active == 0) continue;
        s.Y = static_cast<int16_t>(s.Y - 3);
        // A plain box test against the ship, not the collision map that bombs use.
        if (g.ShipX <= s.X && s.X <= g.ShipX + 53 && g.ShipY <= s.Y && s.Y <= g.ShipY + 14) {
            StartBlast(g, s.X, s.Y);
            g.ShipLife = static_cast<int16_t>(g.ShipLife - 2);
            if (g.ShipLife <= 0) GameOver(g);
            s = BossShotRec{};
        }
        // The sea surface.
        if (s.Y <= 117) s = BossShotRec{};
    }
}
