// Fuzzes the recording reader: any bytes either are refused with a reason or read as entries whose
// every reference holds, and a replay asked for those answers in their order gives them, or stops
// with a mismatch (a scripted change where no wait takes it), never worse.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <zlib.h>

#include "platform/replay/replay_format.hpp"
#include "platform/replay/replaying_platform.hpp"
#include "platform/sim/sim_platform.hpp"

namespace {

[[noreturn]] void Broken(const char* what, size_t entry) {
    std::fprintf(stderr, "recording: %s (entry %zu)\n", what, entry);
    std::abort();
}

bool Within(int64_t v, size_t size) { return v >= 0 && static_cast<uint64_t>(v) < size; }

// Random bytes rarely get through the packing's checksum: the same bytes are also tried as the
// answers themselves, packed behind a good header, so the entries' reader is what meets them.
std::string AsAnswers(const uint8_t* data, size_t size) {
    std::string out = "TBREPLAY";
    PutVarint(out, kRecordingFormat);
    PutString(out, ProgramVersion());
    PutVarint(out, 1);
    uLongf n = compressBound(size);
    std::string packed(n, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &n, data, size) != Z_OK) std::abort();
    packed.resize(n);
    return out + packed;
}

void Check(const std::string& file) {
    Recording r;
    std::string error;
    if (!DecodeRecording(file, r, error)) {
        if (error.empty()) Broken("refused without a reason", 0);
        return;
    }
    // Read again as a replay reads it: every entry names only what the recording holds, and the
    // answers come to what the check counted.
    AnswerReader reader(r.packed, true);
    ReplayAnswer a;
    uint64_t answers = 0;
    size_t i = 0;
    for (; reader.Next(a); ++i) {
        if (a.count < 1) Broken("an entry given no times", i);
        bool ok = true;
        switch (a.what) {
            case Answer::NextEvent: ok = a.value == -1 || a.value == 0; break;
            case Answer::RenderText: ok = Within(a.value, reader.Images().size()); break;
            case Answer::KeyHeld: ok = a.value >= 0 && a.value < 6; break;
            default: break;
        }
        if (!ok) Broken("an entry names what the recording does not hold", i);
        answers += a.count;
    }
    if (!reader.Error().empty()) Broken("a checked recording read with a fault", i);
    if (answers != r.answers) Broken("the answers do not come to what the check counted", i);
    for (const TextImage& img : reader.Images())
        if (img.coverage.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
            Broken("a text image of the wrong size", 0);

    // Asked in the recorded order, the replay gives every answer and never stops the game.
    SimPlatform sim("/nonexistent-tidebreaker-fuzz", "/nonexistent-tidebreaker-fuzz");
    AnswerReader order(r.packed, false);
    ReplayingPlatform play(sim, std::move(r), {});
    FontSpec font;
    std::string bytes;
    InputEvent ev;
    size_t asked = 0;
    try {
        while (order.Next(a)) {
            for (uint32_t n = 0; n < a.count && asked < 100000 && play.Replaying(); ++n, ++asked) {
                switch (a.what) {
                    case Answer::Tick: play.Tick(); break;
                    case Answer::Wait: play.WaitUntil(0); break;
                    case Answer::KeyHeld: play.KeyHeld(static_cast<PollKey>(a.value / 2)); break;
                    case Answer::NextEvent: play.NextEvent(ev); break;
                    case Answer::Entropy: play.SeedEntropy(); break;
                    case Answer::TextWidth: play.TextWidth(font, "x"); break;
                    case Answer::TextHeight: play.TextHeight(font); break;
                    case Answer::RenderText: play.RenderText(font, "x"); break;
                    case Answer::Picture: break;  // compared with a real picture: not fuzzed here
                    case Answer::Date: play.TodayShortDate(); break;
                    case Answer::OnlyInstance: play.IsOnlyInstance(); break;
                    case Answer::Installed: play.InstalledCopy(); break;
                    case Answer::ReadFile: play.ReadOrCreateFile("/x", bytes, 540); break;
                    case Answer::ReplaceFile: play.ReplaceFile("/x", bytes); break;
                    case Answer::WriteFile: play.WriteWholeFile("/x", bytes); break;
                    case Answer::FileWritable: play.FileWritable("/x"); break;
                    case Answer::FolderTakesFiles: play.FolderTakesFiles("/x"); break;
                    case Answer::UserDataFolder: play.UserDataFolder(); break;
                    case Answer::UserRuntimeFolder: play.UserRuntimeFolder(); break;
                    case Answer::Launch: play.Launch("/x", ""); break;
                    case Answer::OpenPage: play.OpenPage("/x"); break;
                    case Answer::Script: break;  // taken by the wait before it
                }
            }
            if (a.what == Answer::Picture || asked >= 100000 || !play.Replaying()) break;
        }
    } catch (const ReplayMismatch&) {
        // A scripted change the recording holds where no wait takes it: the replay says so.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(std::string(reinterpret_cast<const char*>(data), size));
    Check(AsAnswers(data, size));
    return 0;
}
