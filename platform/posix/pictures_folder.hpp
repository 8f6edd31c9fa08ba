// The player's pictures folder, where the game's screenshots go.
#pragma once

#include <string>

// XDG_PICTURES_DIR as the player's user-dirs.dirs names it ($XDG_CONFIG_HOME, else ~/.config),
// read as data, never run through a shell as xdg-user-dir does; else ~/Pictures. Empty without a
// home.
std::string PicturesFolder();
