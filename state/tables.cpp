// Wholesale freeing of the entity tables, shared by the new game and the mission change.
#include "state/game.hpp"

void FreeEveryRecord(Game& g) {
    for (auto& r : g.Charges.rec) r.Active = 0;
    for (auto& r : g.Subs.rec) r.Active = 0;
    for (auto& r : g.Bombs.rec) r.Active = 0;
    for (auto& r : g.Planes.rec) r.Active = 0;
    for (auto& r : g.Blasts.rec) r.Active = 0;
    for (auto& r : g.BossShots.rec) r.Active = 0;
    for (auto& r : g.Popups.rec) r.Life = 0;
}
