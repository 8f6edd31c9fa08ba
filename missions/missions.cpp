// The six missions, the stage read back from its label, and the change from one mission to the next.
#include "missions/missions.hpp"

#include <cstdlib>
#include <string>

#include "audio/audio.hpp"
#include "platform/platform.hpp"
#include "render/render.hpp"
#include "state/events.hpp"
#include "state/game.hpp"

const MissionRow& MissionTable(int n) {
    static const MissionRow rows[6] = {
        {"Stage 1", "The Signal", "Boss: Sub-X 520", RGB(17, 106, 148), RGB(37, 126, 168), "mission1"},
        {"Stage 2", "Peace Sea", "Boss: Monster 571", RGB(42, 129, 84), RGB(72, 159, 114), "mission2"},
        {"Stage 3", "Heaven Island", "Boss: Water Plane M40", RGB(2, 82, 119), RGB(32, 112, 149), "mission3"},
        {"Stage 4", "Eve Battle", "Boss: Sub UFO", RGB(185, 111, 12), RGB(215, 141, 42), "mission4"},
        {"Stage 5", "Dark Attack", "Boss: Crab-41", RGB(121, 126, 218), RGB(151, 156, 248), "mission5"},
        {"Final Stage", "Blood Strike", "Boss: Hollow U", RGB(245, 132, 76), RGB(245, 162, 106), "mission6"},
    };
    if (n < 1 || n > 6) std::abort();
    return rows[n - 1];
}

// The leading number of a caption's last two characters, trimmed of blanks; 0 when there is none.
// "Stage 3" gives 3, "Final Stage" gives 0.
int16_t TailNumber(const std::string& caption) {
    std::string tail = caption.size() > 2 ? caption.substr(caption.size() - 2) : caption;
    size_t a = tail.find_first_not_of(' ');
    if (a == std::string::npos) return 0;
    int v = 0;
    for (size_t i = a; i < tail.size() && tail[i] >= '0' && tail[i] <= '9'; ++i) v = v * 10 + (tail[i] - '0');
    return static_cast<int16_t>(v);
}

int16_t StageNumber(Game& g) {
    const std::string& c = g.ui.lblMission.Caption;
    if (c == "Final Stage") return 6;
    return TailNumber(c);
}

void ApplyMissionRow(Game& g, int n) {
    const MissionRow& row = MissionTable(n);
    const size_t i = static_cast<size_t>(n - 1);
    g.ui.lblName.Caption = row.name;
    // The background only shows once the board is cleared onto it.
    g.MainBoard.BackPicture = UseMissionBackground(g, i);
    Cls(g.MainBoard);
    ++g.boardVersion;
    g.ui.sBoss.FillColor = row.bossBar;
    g.ui.sLife.FillColor = row.lifeBar;
    g.sprites.picBossShot = g.sprites.picBossSave[i];
    g.sprites.PicBoss = g.sprites.picBossSave[i];
    g.sprites.PicBossM = g.sprites.picBossSaveM[i];
    g.ui.lblBossName.Caption = row.bossName;
}

void Timer3_Timer(Game& g) {
    SetTimerEnabled(g, g.ui.Timer3, false);
    g.Paused = kTrue;

    // Shots still rising after the kill may sink the ship in these two seconds: the name entry is
    // up by now (or already the title, or the next game's card). What shows tells, not the hit
    // points: a boss killed in the very frame of the last hit repairs the ship after GameOver.
    const bool nameEntryUp = g.ui.picSplash.Visible && g.ui.txtUsername.Visible;
    if (g.BossDefeated == kTrue && (nameEntryUp || !PlayfieldCovered(g.ui))) {
        // All six bosses fell: the ending shows even over the name entry, which its click leads
        // back to. The game over has told the companion to close, so it starts again for the tune.
        SendMusicKeyword(g, "mission7");
        if (nameEntryUp) {
            StartMusicCompanion(g);
            // Keys must not type into the box hidden behind the picture; after the click the
            // player clicks into it, as after every ending.
            g.ui.ActiveTextBox = kFalse;
            g.platform->SetTextInput(false);
        }
        g.ui.picFinal.Visible = kTrue;
        return;
    }
    // A mission card would start play behind a screen.
    if (PlayfieldCovered(g.ui)) return;

    SetTimerEnabled(g, g.ui.Timer2, true);
    g.ui.Picture1.Visible = kTrue;

    // The label is always one of stages 1..5 here; the bound only keeps the table index sane.
    int n = TailNumber(g.ui.lblMission.Caption) + 1;
    if (n > 6) n = 6;
    g.ui.lblMission.Caption = n == 6 ? std::string("Final Stage") : "Stage " + std::to_string(n);
    ApplyMissionRow(g, n);
    SendMusicKeyword(g, MissionTable(n).music);

    g.PlaneCount = 0;
    g.SubCount = 0;
    g.ChargeCount = 0;
    FreeEveryRecord(g);

    g.Ammo = 7;
    g.SubJustSunk = kFalse;
    g.BossActive = kFalse;
    // A boss that arrived in the last two seconds must not leave its bar over the new mission.
    g.ui.Picture4.Visible = kFalse;
}
