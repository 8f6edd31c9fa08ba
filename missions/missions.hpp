// The six missions and the change from one to the next.
#pragma once

#include <cstdint>
#include <string>

struct Game;

struct MissionRow {
    const char* label;     // lblMission
    const char* name;      // lblName
    const char* bossName;  // lblBossName
    int32_t bossBar;       // sBoss fill
    int32_t lifeBar;       // sLife fill
    const char* music;     // keyword for the companion
};

// Row n of the table, n = 1..6.
const MissionRow& MissionTable(int n);
// The leading number of a caption's last two characters, trimmed of blanks; 0 when there is none.
int16_t TailNumber(const std::string& caption);
// The current stage, read back from the caption of lblMission ("Final Stage" gives 6).
int16_t StageNumber(Game& g);
// Applies row n's presentation: name, background, bar colours, boss pictures, boss name.
void ApplyMissionRow(Game& g, int n);
// Tick of Timer3: the next mission's card, or the ending.
void Timer3_Timer(Game& g);
