// The player's ship: the keyboard step with its inertia, depth-charge release, and the pause keys.
#include "play/ship.hpp"

#include "platform/platform.hpp"
#include "state/game.hpp"

void DoKeys(Game& g) {
    // A new game sets the flag: its first step reads no key and leaves the ship where it is.
    if (g.SkipKeys) {
        g.SkipKeys = kFalse;
        return;
    }

    static const Fixed kStart = FixedLit("1.5");
    static const Fixed kOne = FixedLit("1");
    static const Fixed kGrow = FixedLit("1.06");
    static const Fixed kCoast = FixedLit("1.1");
    static const Fixed kTop = FixedLit("6");

    // Left wins over right: right is only looked at when left is not held.
    if (g.platform->KeyHeld(PollKey::Left)) {
        if (g.ShipSpeed >= -kOne) g.ShipSpeed = -kStart;
        g.ShipSpeed = g.ShipSpeed * kGrow;
        g.ShipDir = 1;
    } else if (g.platform->KeyHeld(PollKey::Right)) {
        if (g.ShipSpeed <= kOne) g.ShipSpeed = kStart;
        g.ShipSpeed = g.ShipSpeed * kGrow;
        g.ShipDir = 2;
    } else {
        g.ShipSpeed = g.ShipSpeed / kCoast;
    }

    // With no charge in hand the space bar is not polled at all.
    if (g.Ammo > 0 && g.platform->KeyHeld(PollKey::Space)) DropCharge(g);

    if (g.ShipSpeed < -kTop) g.ShipSpeed = -kTop;
    if (g.ShipSpeed > kTop) g.ShipSpeed = kTop;

    // The sum is rounded, not the speed alone, so a tie goes to the even position.
    int64_t x = (Fixed::FromInt(g.ShipX) + g.ShipSpeed).Rounded();
    if (x < 0) x = 0;
    if (x > 347) x = 347;
    g.ShipX = static_cast<int16_t>(x);
}

void DropCharge(Game& g) {
    if (g.Ammo == 0) return;
    if (Fixed::FromInt(g.platform->Tick()) - g.LastDropTime < Fixed::FromInt(300)) return;
    if (g.ChargeCount >= g.Charges.Size) return;
    int slot = 0;
    for (int i = 1; i <= g.Charges.Size && slot == 0; ++i)
        if (g.Charges(i).Active == 0) slot = i;
    if (slot == 0) return;

    g.LastDropTime = Fixed::FromInt(g.platform->Tick());
    --g.Ammo;
    ++g.ChargeCount;
    ChargeRec& c = g.Charges(slot);
    c.Active = kTrue;
    c.Y = static_cast<int16_t>(g.ShipY + 14);
    // Below the ship's middle, 26.5 px in; the half rounds to the even neighbour.
    c.X = static_cast<int16_t>((Fixed::FromInt(g.ShipX) + FixedLit("26.5")).Rounded());
}

void Form_KeyPress(Game& g, int keyAscii) {
    if (keyAscii != 27 && keyAscii != 13) return;
    g.Paused = ~g.Paused;
    g.ui.Label1.Caption = "PAUSE";
    g.ui.Label1.Visible = g.Paused ? kTrue : kFalse;
}

void MinimizePause(Game& g) {
    g.ui.Label1.Caption = "PAUSE";
    g.ui.Label1.Visible = kTrue;
    g.Paused = kTrue;
}
