#include "missions/missions.hpp"

#include <cstdlib>
#include <string>

#include "core/game.hpp"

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

int16_t StageNumber(Game& g) {
    const std::string& c = g.ui.lblMission.Caption;
    if (c == "Final Stage") return 6;
    // The leading number of the caption's last two characters, trimmed of blanks.
    std::string tail = c.size() > 2 ? c.substr(c.size() - 2) : c;
    size_t a = tail.find_first_not_of(' ');
    if (a == std::string::npos) return 0;
    int v = 0;
    for (size_t i = a; i < tail.size() && tail[i] >= '0' && tail[i] <= '9'; ++i) v = v * 10 + (tail[i] - '0');
    return static_cast<int16_t>(v);
}

void ApplyMissionRow(Game&, int) {}
void Timer3_Timer(Game&) {}
