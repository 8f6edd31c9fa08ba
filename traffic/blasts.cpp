// Explosions and floating score popups.
#include "core/game.hpp"
#include "traffic/traffic.hpp"

void StartBlast(Game&, int, int) {}
void AdvanceBlasts(Game&) {}
void StartPopup(Game&, int, int, int) {}
void AdvancePopups(Game&) {}
