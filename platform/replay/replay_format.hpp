// The recording file: a small header, then every answer the platform gave the game, in the order
// the game asked (ARCHITECTURE.md, "Recordings"). The writer encodes one answer at a time; the
// reader checks a whole file before a replay begins, so a bad file never starts a game, and then
// reads it again as a stream while the game asks, so a replay holds one entry at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"

inline constexpr int kRecordingFormat = 1;
// Bounds far above what the longest real session makes (a real 8-hour game packs into 1.9 MB; an
// hour of the bot's busiest play unpacks to 3.4 MB of answers with 0.34 MB of distinct texts), so
// that no file, however made, costs more than some tens of MB to check or to replay.
inline constexpr size_t kMaxRecordingBytes = size_t{16} << 20;   // the file
inline constexpr uint64_t kMaxAnswerBytes = uint64_t{64} << 20;  // its answers, unpacked
inline constexpr size_t kMaxTextImageBytes = size_t{16} << 20;   // its distinct texts' pixels

// What one entry answers: one per seam method the game learns something from, and two marks.
enum class Answer : uint8_t {
    Tick,
    Wait,  // the game waited (WaitUntil): where a replay may end
    KeyHeld,
    NextEvent,
    Entropy,
    TextWidth,
    TextHeight,
    RenderText,
    Picture,
    Date,
    OnlyInstance,
    Installed,
    ReadFile,
    ReplaceFile,
    WriteFile,
    FileWritable,
    FolderTakesFiles,
    UserDataFolder,
    UserRuntimeFolder,
    Launch,
    OpenPage,
    Script,  // a change the simulation's script made to the state (`set NAME VALUE`)
};

const char* AnswerName(Answer a);
const char* ProgramVersion();  // this program's version, as a recording names it

// One answer, `count` times in a row. `value` is the answer itself (a tick's step from the tick
// before, a flag, a width, the bits) or the index of its payload in the recording's tables.
struct ReplayEntry {
    Answer what = Answer::Tick;
    uint32_t count = 1;
    int64_t value = 0;
};

struct RecordedEvent {
    int64_t tick = 0;  // the tick the event was served at
    InputEvent ev;
};

struct RecordedPicture {
    bool ok = false;
    int width = 0, height = 0;
    uint32_t crc = 0;  // of the RGBA bytes: the replay loads its own copy and compares
};

struct RecordedFile {
    bool ok = false;
    std::string bytes;
};

// A recording checked whole: its header, what its answers come to, and the answers themselves,
// still packed (AnswerReader unpacks them as they are asked for).
struct Recording {
    std::string programVersion;
    int scale = 1;
    bool ended = false;     // the program's end was recorded (false: the file breaks off)
    int64_t endTick = 0;    // the tick at the end
    uint64_t answers = 0;   // answers in all, each repeat counted
    uint64_t lastWait = 0;  // the number of the last wait among them (the first answer is 1); 0: none
    std::string packed;
};

// One entry as the reader gives it, with what it carries: the event, picture or file it answers,
// or its text (the date, a folder, a scripted change). A rendered text's `value` numbers it among
// the reader's Images().
struct ReplayAnswer : ReplayEntry {
    RecordedEvent event;
    RecordedPicture picture;
    RecordedFile file;
    std::string text;
};

// Reads a recording's answers in their order, one entry at a time, holding only the distinct texts
// (an entry may name one again); the first fault stops it.
class AnswerReader {
public:
    AnswerReader(const std::string& packed, bool keepImages);
    ~AnswerReader();
    AnswerReader(const AnswerReader&) = delete;
    AnswerReader& operator=(const AnswerReader&) = delete;

    // Unpacks the answers once without reading them: a damaged packing, or more answers than any game
    // records, found at the speed of unpacking. Empty when there is neither.
    static std::string PackingFault(const std::string& packed);

    // The next entry with its repeats; false at the end of the answers or at a fault.
    bool Next(ReplayAnswer& out);
    // Set once Next is false: why, or empty when the answers simply ended.
    const std::string& Error() const { return error_; }
    // The answers break off (the file of a game that did not end normally).
    bool BrokenOff() const { return brokenOff_; }
    bool SawEnd() const { return sawEnd_; }
    int64_t EndTick() const { return endTick_; }
    const std::vector<TextImage>& Images() const { return images_; }

private:
    class Impl;
    std::unique_ptr<Impl> in_;
    bool keepImages_;
    std::vector<TextImage> images_;
    size_t imageCount_ = 0, imageBytes_ = 0;
    int64_t tick_ = 0;
    bool done_ = false, sawEnd_ = false, brokenOff_ = false;
    int64_t endTick_ = 0;
    std::string error_;
};

// Appends the header to `out`.
void EncodeHeader(std::string& out, const std::string& programVersion, int scale);

// Checks a whole file, reading its answers through once. False with the reason when it cannot be
// replayed (not a recording, another format or version, corrupt, longer than any game makes); a
// file that merely breaks off holds its answers up to its last whole entry, with `ended` false.
bool DecodeRecording(std::string bytes, Recording& out, std::string& error);

// Reads FILE and decodes it; the error names the file.
bool LoadRecording(const std::string& path, Recording& out, std::string& error);

uint32_t Crc32(const uint8_t* data, size_t size);

// The opcodes, shared by the writer and the reader.
namespace op {
inline constexpr uint8_t kTickSmallEnd = 0x40;  // 0x00..0x3F: a tick 0..63 ms after the one before
inline constexpr uint8_t kTick = 0x40;          // a tick: zigzag step
inline constexpr uint8_t kWait = 0x41;
inline constexpr uint8_t kRepeat = 0x42;   // the entry before, N more times
inline constexpr uint8_t kKeyHeld = 0x43;  // 0x43..0x48: key * 2 + answer
inline constexpr uint8_t kNoEvent = 0x49;
inline constexpr uint8_t kEvent = 0x4A;
inline constexpr uint8_t kEntropy = 0x4B;
inline constexpr uint8_t kTextWidth = 0x4C;
inline constexpr uint8_t kTextHeight = 0x4D;
inline constexpr uint8_t kNewText = 0x4E;
inline constexpr uint8_t kSameText = 0x4F;
inline constexpr uint8_t kPicture = 0x50;
inline constexpr uint8_t kDate = 0x51;
inline constexpr uint8_t kOnlyInstance = 0x52;  // + answer
inline constexpr uint8_t kInstalled = 0x54;     // + answer
inline constexpr uint8_t kReadFile = 0x56;
inline constexpr uint8_t kReplaceFile = 0x57;
inline constexpr uint8_t kWriteFile = 0x58;         // + answer
inline constexpr uint8_t kFileWritable = 0x5A;      // + answer
inline constexpr uint8_t kFolderTakesFiles = 0x5C;  // + answer
inline constexpr uint8_t kUserDataFolder = 0x5E;
inline constexpr uint8_t kUserRuntimeFolder = 0x5F;
inline constexpr uint8_t kLaunch = 0x60;    // + answer
inline constexpr uint8_t kOpenPage = 0x62;  // + answer
inline constexpr uint8_t kScript = 0x64;
inline constexpr uint8_t kEnd = 0x65;            // the end: the tick's step to it
inline constexpr uint8_t kReplaceFailed = 0x66;  // a file not replaced (0x57: replaced)
}  // namespace op

// Little pieces of the encoding.
void PutVarint(std::string& out, uint64_t v);
void PutSigned(std::string& out, int64_t v);  // zigzag
void PutString(std::string& out, const std::string& s);
// A text image: width, height, then runs of equal coverage (length, value).
void PutTextImage(std::string& out, const TextImage& img);
void PutEvent(std::string& out, int64_t tickStep, const InputEvent& ev);
