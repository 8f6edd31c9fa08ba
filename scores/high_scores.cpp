// The ten-entry high-score table, its file data.dat, and the ranking of a finished game.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform.hpp"
#include "scores/scores.hpp"
#include "state/game.hpp"
#include "state/player_files.hpp"

namespace {

// data.dat: three records of 18 bytes per entry of the table (30 in all), little-endian.
constexpr size_t kRecordSize = 18;
constexpr size_t kFileSize = 3 * decltype(Game::HighScores)::Size * kRecordSize;
static_assert(kFileSize == 540, "data.dat keeps its size");
constexpr size_t kTextMax = kRecordSize - 2;

// Which record holds which field: entry k's name, score and date are records 3k-2, 3k-1 and 3k.
// Loading and saving both walk this one list, so the two can never disagree.
template <typename Entries, typename Visit>
void ForEachRecord(Entries& table, Visit visit) {
    for (int k = 1; k <= table.Size; ++k) {
        visit(3 * k - 2, table(k).Name);
        visit(3 * k - 1, table(k).Score);
        visit(3 * k, table(k).Date);
    }
}

size_t RecordOffset(int r) { return static_cast<size_t>(r - 1) * kRecordSize; }

// A text record: u16 length, the text in Windows-1252, zero padding. A text of more than 16
// bytes does not fit: the record stays all zeros and so reads back as an empty text.
void PutRecord(std::string& file, int r, const std::string& utf8) {
    std::string text = Utf8ToCp1252(utf8);
    if (text.size() > kTextMax) return;
    size_t at = RecordOffset(r);
    file[at] = static_cast<char>(text.size() & 0xFF);
    file[at + 1] = static_cast<char>(text.size() >> 8);
    file.replace(at + 2, text.size(), text);
}

void GetRecord(const std::string& file, int r, std::string& utf8) {
    size_t at = RecordOffset(r);
    const auto* b = reinterpret_cast<const unsigned char*>(file.data() + at);
    size_t length = static_cast<size_t>(b[0] | (b[1] << 8));
    // A length that cannot be right (a damaged file) reads as an empty text.
    utf8 = length <= kTextMax ? Cp1252ToUtf8(file.substr(at + 2, length)) : std::string();
}

// A number record: i32, then padding.
void PutRecord(std::string& file, int r, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    size_t at = RecordOffset(r);
    for (size_t i = 0; i < 4; ++i) file[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void GetRecord(const std::string& file, int r, int32_t& value) {
    const auto* b = reinterpret_cast<const unsigned char*>(file.data() + RecordOffset(r));
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[i]) << (8 * i);
    value = static_cast<int32_t>(v);
}

}  // namespace

// data.dat belongs beside the program, as the game always kept it. An installed copy is not the
// player's folder, though, and may not be writable: then the table goes to the player's own data
// folder.
// The choice is made once per game, so loading and saving always meet the same file.
std::string HighScoreFile(Game& g) {
    if (!g.highScorePath.empty()) return g.highScorePath;
    g.highScorePath = BesideProgramOrPlayers(*g.platform, g.platform->DataDir(), "data.dat", &Platform::UserDataFolder);
    return g.highScorePath;
}

namespace {

// What the high-score window says under the list when the table is not on disk.
constexpr const char* kCannotKeep = "Scores cannot be kept!";
constexpr const char* kNotSaved = "This score was not saved!";

void SayNotSaved(Game& g, const char* why) {
    g.high.lblNotSaved.Caption = why;
    g.high.lblNotSaved.Visible = *why ? kTrue : kFalse;
}

}  // namespace

// At start-up and when a new game's first mission starts. A missing file is created empty; any
// record the file does not hold whole reads as empty, so a short, missing or unreadable file
// still gives a usable table. A file that is there but cannot be read (no permission, a folder, a
// link) may hold a table of the player's: it is left alone, and no save replaces it.
void LoadHighScores(Game& g) {
    std::string file;
    const bool read = g.platform->ReadOrCreateFile(HighScoreFile(g), file, kFileSize);
    if (!read) file.clear();
    ForEachRecord(g.HighScores, [&](int r, auto& field) {
        if (RecordOffset(r) + kRecordSize <= file.size()) GetRecord(file, r, field);
        else field = {};
    });
    g.highScoresUnreadable = !read;
    if (!read) SayNotSaved(g, kCannotKeep);
    else if (g.high.lblNotSaved.Caption == kCannotKeep) SayNotSaved(g, "");
}

// Rewrites the whole file, unless it could not be read. The table in memory stays as it is either
// way; a save that fails keeps the old file whole, and the high-score window says so.
void SaveHighScores(Game& g) {
    if (g.highScoresUnreadable) return;
    std::string file(kFileSize, '\0');
    ForEachRecord(g.HighScores, [&](int r, const auto& field) { PutRecord(file, r, field); });
    SayNotSaved(g, g.platform->ReplaceFile(HighScoreFile(g), file) ? "" : kNotSaved);
}

// Called by the name confirmation once PlayerName is set. Only a strictly lower score is
// displaced, so a tie ranks below the entry already there.
void InsertHighScore(Game& g) {
    if (g.Score == 0) return;
    int i = 1;
    while (i <= g.HighScores.Size && g.HighScores(i).Score >= g.Score) ++i;
    if (i > g.HighScores.Size) return;
    for (int j = g.HighScores.Size; j > i; --j) g.HighScores(j) = g.HighScores(j - 1);
    ScoreRec& e = g.HighScores(i);
    e.Name = g.PlayerName;
    e.Score = g.Score;
    e.Date = g.platform->TodayShortDate();
    SaveHighScores(g);
    ShowHighWindow(g, true);
}
