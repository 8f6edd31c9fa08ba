// Connects the two windows to the game's procedures: what each click and each timer tick runs,
// and who serves a yield. The runtime is the one layer that knows every handler.
#pragma once

struct Game;

// Called once for every new game record, before anything yields or any event arrives.
void ConnectWindows(Game& g);
