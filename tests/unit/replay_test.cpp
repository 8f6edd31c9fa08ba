#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/os.hpp"
#include "platform/replay/recording_platform.hpp"
#include "platform/replay/recordings.hpp"
#include "platform/replay/replay_format.hpp"
#include "platform/replay/replaying_platform.hpp"
#include "platform/sim/sim_platform.hpp"

namespace {

std::string Header(uint64_t format = kRecordingFormat, const std::string& version = ProgramVersion()) {
    std::string h = "TBREPLAY";
    PutVarint(h, format);
    PutString(h, version);
    PutVarint(h, 1);
    return h;
}

std::string Packed(const std::string& answers) {
    uLongf size = compressBound(answers.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(answers.data()),
             answers.size());
    out.resize(size);
    return out;
}

// Packed and flushed, but never finished: the stream of a game that crashed.
std::string PackedBrokenOff(const std::string& answers) {
    z_stream z{};
    deflateInit(&z, 6);
    std::string out(compressBound(answers.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(answers.data()));
    z.avail_in = static_cast<uInt>(answers.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_SYNC_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

std::string End() { return std::string(1, static_cast<char>(op::kEnd)) + '\0'; }

std::string TempPath() {
    char name[] = "/tmp/tidebreaker-replay-test-XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    return name;
}

// A machine without the fonts the game was recorded with.
class NoFonts : public SimPlatform {
public:
    NoFonts() : SimPlatform("/nonexistent", "/nonexistent") {}
    TextImage RenderText(const FontSpec&, const std::string&) override { return {}; }
    int TextWidth(const FontSpec&, const std::string&) override { return 1; }
    int TextHeight(const FontSpec&) override { return 1; }
};

}  // namespace

// A file that cannot be replayed says what is wrong with it, and nothing more is made of it.
TEST(Recording, RefusesWhatCannotBeReplayedNamingTheFault) {
    std::string event(1, static_cast<char>(op::kEvent));
    InputEvent bad;
    PutEvent(event, 0, bad);
    event[2] = 99;  // the kind
    std::string text(1, static_cast<char>(op::kNewText));
    PutVarint(text, 2);
    PutVarint(text, 2);
    PutVarint(text, 5);  // a run of 5 in a 2 x 2 image
    text += '\xFF';
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"", "not a Tidebreaker recording"},
        {"PK\x03\x04 not ours at all", "not a Tidebreaker recording"},
        {Header(2), "made in recording format 2; this program reads format 1"},
        {Header().substr(0, 11), "the header breaks off"},
        {Header() + "not packed", "the packed answers are damaged"},
        {Header() + Packed("\x99"), "corrupt: an unknown entry 0x99 at byte 0 of the answers"},
        {Header() + Packed("\x42\x01"), "corrupt: a repeat of nothing at byte 0"},
        {Header() + Packed(event), "corrupt: an event that cannot be at byte 1"},
        {Header() + Packed(text), "corrupt: a run of text coverage of 5 (at most 4)"},
        {Header() + Packed(std::string("\x4F\x00", 2)), "a text image that was never given"},
        {Header() + Packed("\x05" + End() + "\x05"), "corrupt: answers after the end"},
        {Header() + Packed("\x05" + End()) + "tail", "corrupt: bytes after the end"},
        // A game that crashed before it first waited: nothing to show, and said so at once.
        {Header() + PackedBrokenOff("\x05\x4B"), "breaks off before its game showed anything"},
        // A small file that unpacks to more than any game records.
        {Header() + Packed(std::string(kMaxAnswerBytes + 1, '\x41')), "longer than any game's recording"},
    };
    for (const auto& c : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(DecodeRecording(c.bytes, r, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << "wanted \"" << c.says << "\", got \"" << error << "\"";
    }
}

// A game that crashed leaves a file that breaks off, even inside an entry: what is whole in it
// is replayed.
TEST(Recording, AFileThatBreaksOffKeepsItsWholeAnswers) {
    std::string tick(1, static_cast<char>(op::kTick));
    PutSigned(tick, 300);
    std::string answers;
    for (int i = 0; i < 50; ++i) answers += tick;
    Recording r;
    std::string error;
    const std::string partial[] = {"", tick.substr(0, 1), tick.substr(0, tick.size() - 1), "\x4B\x01\x02"};
    for (const std::string& part : partial) {
        ASSERT_TRUE(DecodeRecording(Header() + PackedBrokenOff(answers + "\x41" + part), r, error)) << error;
        EXPECT_FALSE(r.ended);
        EXPECT_EQ(r.answers, 51u) << "broken off after " << part.size() << " bytes of an entry";
        EXPECT_EQ(r.lastWait, 51u);
    }
    ASSERT_TRUE(DecodeRecording(Header() + Packed(answers + End()), r, error)) << error;
    EXPECT_TRUE(r.ended);
    // Cut anywhere in its packed bytes, a whole file still gives a beginning of its answers.
    std::string whole = Header() + Packed("\x41" + answers + End());
    ASSERT_TRUE(DecodeRecording(whole.substr(0, whole.size() - 6), r, error)) << error;
    EXPECT_FALSE(r.ended);
}

TEST(Recording, AnotherVersionsRecordingIsRefusedByName) {
    std::string path = TempPath();
    std::ofstream(path, std::ios::binary) << Header(kRecordingFormat, "0.9.1") + Packed(End());
    Recording r;
    std::string error;
    EXPECT_FALSE(LoadRecording(path, r, error));
    EXPECT_EQ(error, path + ": recorded by Tidebreaker 0.9.1; this is " + ProgramVersion() +
                         ", which cannot replay it exactly");
    std::remove(path.c_str());
}

// What the recorder heard, the replayer gives back in the same order, however the answers were
// packed (repeats, ticks far apart, a text drawn twice), whatever fonts the replaying machine has;
// and a game that asks otherwise is stopped.
TEST(Recording, ReplaysTheAnswersItRecorded) {
    std::string path = TempPath();
    SimPlatform sim(".", ".");
    sim.seed = 77;
    FontSpec font;
    {
        RecordingPlatform rec(sim, std::fopen(path.c_str(), "wb"), 2);
        for (int64_t t : {0, 0, 0, 5, 5, 100000, 99990}) {
            sim.tick = t;
            EXPECT_EQ(rec.Tick(), t);
        }
        sim.Press(PollKey::Space);
        EXPECT_TRUE(rec.KeyHeld(PollKey::Space));
        sim.Release(PollKey::Space);
        EXPECT_FALSE(rec.KeyHeld(PollKey::Space));
        InputEvent click;
        click.kind = InputEvent::Kind::Click;
        click.x = 200;
        click.y = -3;
        sim.Push(click);
        InputEvent start;
        start.kind = InputEvent::Kind::PadPress;
        start.pad = PadButton::Start;
        sim.Push(start);
        InputEvent ev;
        EXPECT_TRUE(rec.NextEvent(ev));
        EXPECT_TRUE(rec.NextEvent(ev));
        EXPECT_FALSE(rec.NextEvent(ev));
        rec.SeedEntropy();
        rec.RenderText(font, "PAUSE");
        rec.RenderText(font, "PAUSE");
        rec.TextWidth(font, "PAUSE");
        sim.date = "1/2/03";
        rec.TodayShortDate();
        // A save that is in place, and one that is not: the game tells the player of the second.
        EXPECT_TRUE(rec.ReplaceFile(path + ".saved", "table"));
        EXPECT_FALSE(rec.ReplaceFile(path + ".no-folder/data.dat", "table"));
        rec.WaitUntil(100500);
        ASSERT_TRUE(rec.Finish());
    }
    Recording r;
    std::string error;
    ASSERT_TRUE(LoadRecording(path, r, error)) << error;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.scale, 2);
    NoFonts other;
    ReplayingPlatform play(other, std::move(r), {});
    for (int64_t t : {0, 0, 0, 5, 5, 100000, 99990}) EXPECT_EQ(play.Tick(), t);
    EXPECT_TRUE(play.KeyHeld(PollKey::Space));
    EXPECT_FALSE(play.KeyHeld(PollKey::Space));
    InputEvent ev;
    ASSERT_TRUE(play.NextEvent(ev));
    EXPECT_EQ(ev.kind, InputEvent::Kind::Click);
    EXPECT_EQ(ev.x, 200);
    EXPECT_EQ(ev.y, -3);
    ASSERT_TRUE(play.NextEvent(ev));
    EXPECT_EQ(ev.kind, InputEvent::Kind::PadPress);
    EXPECT_EQ(ev.pad, PadButton::Start);
    EXPECT_FALSE(play.NextEvent(ev));
    SimPlatform again(".", ".");
    again.seed = 77;
    again.tick = 99990;
    EXPECT_EQ(play.SeedEntropy(), again.SeedEntropy());
    TextImage pause = sim.RenderText(font, "PAUSE");
    for (int i = 0; i < 2; ++i) {
        TextImage img = play.RenderText(font, "PAUSE");
        EXPECT_GT(img.width, 0);
        EXPECT_EQ(img.width, pause.width);
        EXPECT_EQ(img.coverage, pause.coverage);
    }
    EXPECT_EQ(play.TextWidth(font, "PAUSE"), sim.TextWidth(font, "PAUSE"));
    EXPECT_EQ(play.TodayShortDate(), "1/2/03");
    EXPECT_TRUE(play.ReplaceFile("/x", "table"));
    EXPECT_FALSE(play.ReplaceFile("/x", "table"));
    EXPECT_THROW(play.KeyHeld(PollKey::Left), ReplayMismatch);  // the recording's next answer is a wait
    std::remove(path.c_str());
    std::remove((path + ".saved").c_str());
}

// The game's own recordings: the last run, the newest ranked runs (the oldest go first), and a run
// that never ended kept apart rather than lost when the next one starts.
TEST(Recording, KeepsTheLastRunAndTheNewestRankedOnes) {
    char tmpl[] = "/tmp/tidebreaker-recordings-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    auto put = [&](const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; };
    auto read = [&](const std::string& name) {
        std::ifstream in(dir + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (int i = 0; i < kKeptHighScoreRecordings + 2; ++i)
        put("high-2020010" + std::to_string(i / 10) + "-00000" + std::to_string(i % 10) + ".tbr", "old");
    put("current.tbr", "crashed");
    std::FILE* f = BeginAutoRecording(dir);
    ASSERT_NE(f, nullptr);
    std::fputs("this run", f);
    std::fclose(f);
    EXPECT_EQ(read("unfinished.tbr"), "crashed");
    KeepAutoRecording(dir, true, true);
    EXPECT_EQ(read("last.tbr"), "this run");
    EXPECT_FALSE(std::filesystem::exists(dir + "/current.tbr"));
    std::vector<std::string> high;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("high-", 0) == 0) high.push_back(e.path().filename().string());
    std::sort(high.begin(), high.end());
    ASSERT_EQ(high.size(), static_cast<size_t>(kKeptHighScoreRecordings));
    EXPECT_EQ(high.front(), "high-20200100-000003.tbr");  // the three oldest are gone
    EXPECT_EQ(read(high.back()), "this run");
    // A run with no ranked score replaces only last.tbr.
    f = BeginAutoRecording(dir);
    std::fputs("next run", f);
    std::fclose(f);
    KeepAutoRecording(dir, false, true);
    EXPECT_EQ(read("last.tbr"), "next run");
    size_t count = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) count += e.path().extension() == ".tbr";
    EXPECT_EQ(count, static_cast<size_t>(kKeptHighScoreRecordings) + 2);  // and unfinished.tbr
    std::filesystem::remove_all(dir);
}

// A disk that fills up during the run (here a file size limit, which fails a write the same way):
// the recording before it stays, nothing empty is kept, and no ranked copy of a broken recording
// is made. Both for the game's own recordings and for the file --record names.
TEST(Recording, ARecordingThatCannotBeWrittenWholeLeavesTheOneBefore) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to fail a write half way, nor fork to set one in a child "
                    "of its own";
#else
    for (rlim_t room : {rlim_t{0}, rlim_t{300}}) {
        for (bool intoFile : {false, true}) {
            char tmpl[] = "/tmp/tidebreaker-full-disk-XXXXXX";
            ASSERT_NE(mkdtemp(tmpl), nullptr);
            const std::string dir = tmpl, before = intoFile ? dir + "/mine.tbr" : dir + "/last.tbr";
            std::ofstream(before) << "the recording before";
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The recording run, in a process of its own under the limit.
                rlimit limit{room, room};
                signal(SIGXFSZ, SIG_IGN);
                setrlimit(RLIMIT_FSIZE, &limit);
                std::string temporary;
                std::FILE* f = intoFile ? BeginRecordingInto(before, temporary) : BeginAutoRecording(dir);
                if (!f) _exit(3);
                SimPlatform sim(".", ".");
                bool complete;
                {
                    RecordingPlatform rec(sim, f, 1);
                    FontSpec font;
                    for (int i = 0; i < 200; ++i) {
                        sim.tick += 1500;
                        rec.Tick();
                        rec.SeedEntropy();
                        rec.RenderText(font, std::to_string(i * 7919));
                        rec.WaitUntil(sim.tick);
                    }
                    complete = rec.Finish();
                }
                if (intoFile) KeepRecordingInto(before, temporary, complete);
                else KeepAutoRecording(dir, true, complete);
                _exit(complete ? 4 : 0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            const std::string what =
                std::string(intoFile ? "--record" : "last.tbr") + " with " + std::to_string(room) + " bytes of room";
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": exit " << status;
            std::ifstream in(before);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the recording before") << what;
            for (const auto& e : std::filesystem::directory_iterator(dir)) {
                const std::string name = e.path().filename().string();
                EXPECT_GT(e.file_size(), 0u) << what << ": " << name << " is empty";
                EXPECT_NE(name.rfind("high-", 0), 0u) << what << ": a broken recording was kept as " << name;
                EXPECT_NE(name, "current.tbr") << what;
                if (intoFile) EXPECT_EQ(name, "mine.tbr") << what << ": left behind";
            }
            std::filesystem::remove_all(dir);
        }
    }
#endif
}

// In the window, a replay shows each recorded moment once as much real time has passed, at the
// speed the arrows choose, and a picture that stays still gives way to the next change after
// kStillMs; the game gets the recorded answers all the same. At the end the window says so.
TEST(Recording, TheWindowsReplayGoesAtTheChosenSpeedAndSkipsTheStillStretches) {
    std::string path = TempPath();
    SimPlatform sim(".", ".");
    std::vector<int64_t> ticks;
    for (int64_t t = 0; t <= 10000; t += 1000) ticks.push_back(t);
    ticks.push_back(70000);  // a minute in which nothing happened
    ticks.push_back(71000);
    {
        RecordingPlatform rec(sim, std::fopen(path.c_str(), "wb"), 1);
        for (int64_t t : ticks) {
            sim.tick = t;
            rec.Tick();
        }
        rec.WaitUntil(71000);
        ASSERT_TRUE(rec.Finish());
    }
    Recording r;
    std::string error;
    ASSERT_TRUE(LoadRecording(path, r, error)) << error;
    SimPlatform window(ExecutableDir(), "/nonexistent");  // its clock is the real one
    ReplayingPlatform::Options o;
    o.realPace = true;
    ReplayingPlatform play(window, std::move(r), std::move(o));
    Image white;
    white.width = 400;
    white.height = 360;
    white.pixels.assign(400 * 360, 0xFFFFFF);
    auto at = [&](int x, int y) { return window.mainImage.pixels[static_cast<size_t>(y * 400 + x)]; };
    // The real tick each recorded one is shown at: 1x, then 2x from 3000 on; the still minute
    // after 10000 is shown for kStillMs (2 s at 2x) and then skipped.
    const int64_t shownAt[] = {0, 1000, 2000, 3000, 3500, 4000, 4500, 5000, 5500, 6000, 6500, 8500, 9000};
    for (size_t i = 0; i < ticks.size(); ++i) {
        if (ticks[i] == 4000) window.Press(PollKey::Right);
        EXPECT_EQ(play.Tick(), ticks[i]);
        EXPECT_EQ(window.tick, shownAt[i]) << "recorded tick " << ticks[i];
        window.Release(PollKey::Right);
        play.Present(WindowId::Main, white);
        EXPECT_EQ(at(360, 343) == 0, ticks[i] >= 4000) << "the speed's box at recorded tick " << ticks[i];
    }
    InputEvent esc;
    esc.code = 27;
    window.Push(esc);
    play.WaitUntil(71000);  // the last wait: the end
    EXPECT_EQ(at(5, 180), 0u) << "no notice that the recording is over";
    EXPECT_EQ(at(5, 20), 0xFFFFFFu) << "the last picture is not kept around the notice";
    EXPECT_FALSE(play.Replaying());
    std::remove(path.c_str());
}
