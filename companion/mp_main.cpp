// The music companion: plays the tune named in its keyword file (the path it is given, else
// setup.txt beside it), until "close" or its game is gone.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "companion/synth.hpp"
#include "platform/os/os.hpp"

namespace {

volatile sig_atomic_t gStop = 0;

void OnStopSignal(int) { gStop = 1; }

void SleepMs(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);  // a signal cuts it short, which is what we want
}

// What the keyword file says now, and enough of its identity to notice a rewrite of the same word.
struct KeywordFile {
    bool present = false;
    std::string keyword;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};

    bool operator==(const KeywordFile& o) const {
        return present == o.present && keyword == o.keyword && inode == o.inode && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

KeywordFile ReadKeywordFile(const std::string& path) {
    KeywordFile k;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return k;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return k;
    char buf[128];
    ssize_t n = read(fd, buf, sizeof buf);
    close(fd);
    if (n < 0) return k;
    k.present = true;
    k.keyword = synth::KeywordOf(std::string(buf, static_cast<size_t>(n)));
    k.inode = st.st_ino;
    k.size = st.st_size;
    k.mtime = st.st_mtim;
    return k;
}

// The game tells the music level on our standard input, a socket or pipe of its own: lines
// "level N", N from 0 (silent) to 100. Anything else there, a terminal or a file, is not the game's.
class LevelChannel {
public:
    LevelChannel() {
        struct stat st {};
        if (fstat(0, &st) == 0 && (S_ISSOCK(st.st_mode) || S_ISFIFO(st.st_mode))) {
            fd_ = 0;
            fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
        }
    }
    // True while the game's end is open: a level may still come.
    bool Open() const { return fd_ >= 0; }
    // Waits up to `ms` for news; the latest level told (0..100), or -1 when nothing new came.
    int Wait(int ms) {
        if (fd_ < 0) {
            SleepMs(ms);
            return -1;
        }
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return -1;
        char buf[256];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            fd_ = -1;  // the game closed its end: the level stays as it is
            return -1;
        }
        int latest = -1;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                if (line_.size() < 32) line_ += buf[i];
                continue;
            }
            int v = -1;
            if (line_.rfind("level ", 0) == 0 && line_.size() > 6 && line_.size() <= 9) {
                v = 0;
                for (size_t k = 6; k < line_.size() && v >= 0; ++k)
                    v = line_[k] >= '0' && line_[k] <= '9' ? v * 10 + (line_[k] - '0') : -1;
            }
            if (v >= 0 && v <= 100) latest = v;
            line_.clear();
        }
        return latest;
    }

private:
    int fd_ = -1;
    std::string line_;
};

// The audio thread: `userdata` points at the player, which is null until the device's rate is known.
void FillAudio(void* userdata, Uint8* stream, int len) {
    synth::Player* p = *static_cast<synth::Player**>(userdata);
    if (p) p->Render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
    else SDL_memset(stream, 0, static_cast<size_t>(len));
}

}  // namespace

int ProgramMain(int argc, char** argv) {
    // The keyword file: where the game says (an installed game keeps it in the player's own
    // folder), else setup.txt in the folder this program lives in, wherever the current directory is.
    std::string path;
    if (argc > 1 && argv[1][0] != '\0') {
        path = argv[1];
    } else {
        std::string dir = ProgramFolder();
        if (dir.empty()) {
            std::fprintf(stderr, "mp: cannot find its own folder\n");
            return 1;
        }
        path = dir + "/setup.txt";
    }
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!os::TakeFolderLock(folder)) return 0;  // another companion already plays from this folder

    // Go when the game goes, even if it crashed: the parent's death signals us, and a changed parent
    // catches a death that came before the request.
    pid_t parent = getppid();
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, SIGTERM);
    sigaddset(&unblock, SIGINT);
    sigaddset(&unblock, SIGHUP);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) return 0;

    // What the file says at start is the tune to begin with; a "close" left there by an earlier game
    // is history, not an order.
    KeywordFile seen = ReadKeywordFile(path);
    LevelChannel levels;
    int tune = synth::TuneIndex(seen.keyword);

    // Tunes compile before the audio thread starts, so it never waits on that.
    synth::Tunes();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::unique_ptr<synth::Player> player;
    synth::Player* current = nullptr;  // what the audio thread plays; set under the device lock
    SDL_AudioDeviceID device = 0;
    if (WithStderrSilenced([] { return SDL_Init(SDL_INIT_AUDIO); }) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 2048;
        want.callback = FillAudio;
        want.userdata = &current;
        device = WithStderrSilenced(
            [&] { return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE); });
        if (device != 0) {
            // Opened paused: the player needs the device's rate before it can play.
            player = std::make_unique<synth::Player>(have.freq);
            if (tune >= 0) player->Request(tune);
        }
    }
    if (device == 0) std::fprintf(stderr, "mp: no sound device (%s); the music stays silent\n", SDL_GetError());

    // The device stays paused until the game has told its level (muted, perhaps), so the first
    // note already sounds at that level, however late the line comes. Without a game on the
    // other end, or once it closed its end untold, the music plays at full level.
    bool playing = false;
    auto playOnceTold = [&](int level) {
        if (level >= 0 && player) player->SetLevel(static_cast<float>(level) / 100.0f);
        if (playing || device == 0 || (level < 0 && levels.Open())) return;
        SDL_LockAudioDevice(device);
        current = player.get();
        SDL_UnlockAudioDevice(device);
        SDL_PauseAudioDevice(device, 0);
        playing = true;
    };
    playOnceTold(levels.Wait(0));

    // Poll the keyword file ten times a second, and hear the level in between; the audio thread
    // does all the work.
    while (!gStop) {
        playOnceTold(levels.Wait(100));
        if (gStop || getppid() != parent) break;
        KeywordFile now = ReadKeywordFile(path);
        if (now == seen) continue;
        seen = now;
        if (!now.present) continue;
        if (now.keyword == "close") break;
        int next = synth::TuneIndex(now.keyword);
        if (next >= 0 && player) player->Request(next);
    }

    if (device != 0) {
        if (playing) {
            player->Close();
            for (int waited = 0; waited < 600 && !player->Silent(); waited += 10) SleepMs(10);
        }
        SDL_CloseAudioDevice(device);
    }
    // Closing the sound libraries may complain as their opening did.
    WithStderrSilenced([] {
        SDL_Quit();
        return 0;
    });
    return 0;
}
