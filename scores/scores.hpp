// High-score table and file, name entry and the high-score window's list.
#pragma once

#include <string>

struct Game;

void LoadHighScores(Game& g);
void SaveHighScores(Game& g);
void InsertHighScore(Game& g);
// The path of data.dat, decided once per game: the program's data folder while it can be written
// and is no installed copy, else the user's data folder ($XDG_DATA_HOME/tidebreaker or
// ~/.local/share/tidebreaker).
std::string HighScoreFile(Game& g);
// The name-entry screen over the playfield (after a game over and after the ending): the splash
// panel with its question, the name box and "Okey!".
void ShowNameEntry(Game& g);
// Gives the name box the keyboard, or takes it away: its caret shows and typed characters arrive.
void FocusNameBox(Game& g, bool on);
void picFinal_Click(Game& g);
void Label7_Click(Game& g);
// The file's 8-bit code page: what it cannot represent becomes '?'.
std::string Utf8ToCp1252(const std::string& utf8);
std::string Cp1252ToUtf8(const std::string& bytes);
// True when the file keeps the name as it is: every character in its code page, 16 bytes at most.
bool NameFitsRecord(const std::string& utf8);
// Form_Activate of frmHigh: rebuilds the list.
void frmHigh_Activate(Game& g);
// Shows the high-score window, owned by the main window or not; never modal.
void ShowHighWindow(Game& g, bool ownedByMain);
