// What the program prepares before the main window's Form_Load: surfaces and pictures.
#pragma once

struct Game;

// Creates the surfaces and loads every picture; on failure tells the player which file is wrong
// (stderr and a message box) and returns false.
bool LoadResources(Game& g);
