#include "platform/replay/replay_format.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <zlib.h>

namespace {

constexpr char kMagic[8] = {'T', 'B', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr int64_t kTickLimit = int64_t{1} << 50;  // ~35,000 years of milliseconds
constexpr size_t kMaxString = size_t{1} << 20;
constexpr int kMaxTextSide = 4096;
constexpr size_t kMaxImageBytes = size_t{64} << 20;
constexpr size_t kMaxAnswerBytes = size_t{128} << 20;  // some fourteen hours of play

uint64_t Zig(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t Unzig(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// Reads the file's bytes in order; the first problem sticks and names the byte it was found at.
class In {
public:
    explicit In(const std::string& b) : b_(b) {}
    bool AtEnd() const { return pos_ >= b_.size(); }
    size_t Pos() const { return pos_; }
    bool Short() const { return short_; }
    bool Bad() const { return !error_.empty() || short_; }
    const std::string& Error() const { return error_; }

    void Fail(size_t at, const std::string& what) {
        if (error_.empty() && !short_) error_ = what + " at byte " + std::to_string(at);
    }
    uint8_t Byte() {
        if (Bad()) return 0;
        if (pos_ >= b_.size()) {
            short_ = true;
            return 0;
        }
        return static_cast<uint8_t>(b_[pos_++]);
    }
    uint64_t Varint() {
        uint64_t v = 0;
        size_t at = pos_;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t c = Byte();
            if (Bad()) return 0;
            if (shift == 63 && c > 1) break;
            v |= static_cast<uint64_t>(c & 0x7F) << shift;
            if (!(c & 0x80)) return v;
        }
        Fail(at, "a number too long");
        return 0;
    }
    int64_t Signed() { return Unzig(Varint()); }
    // A count or size no larger than `max`.
    uint64_t Bounded(uint64_t max, const char* what) {
        size_t at = pos_;
        uint64_t v = Varint();
        if (!Bad() && v > max)
            Fail(at, std::string(what) + " of " + std::to_string(v) + " (at most " + std::to_string(max) + ")");
        return Bad() ? 0 : v;
    }
    std::string String(size_t max, const char* what) {
        size_t n = Bounded(max, what);
        if (Bad()) return {};
        if (b_.size() - pos_ < n) {
            short_ = true;
            return {};
        }
        std::string s = b_.substr(pos_, n);
        pos_ += n;
        return s;
    }

private:
    const std::string& b_;
    size_t pos_ = 0;
    bool short_ = false;
    std::string error_;
};

bool ReadEvent(In& in, int64_t tick, RecordedEvent& out) {
    size_t at = in.Pos();
    int64_t step = in.Signed();
    uint8_t kind = in.Byte(), window = in.Byte();
    int64_t code = in.Signed();
    std::string text = in.String(8, "a typed character");
    uint8_t edit = in.Byte();
    int64_t key = in.Signed();
    uint8_t repeat = in.Byte();
    int64_t x = in.Signed(), y = in.Signed();
    uint8_t pad = in.Byte();
    if (in.Bad()) return false;
    auto fits = [](int64_t v) { return v >= -(int64_t{1} << 30) && v <= (int64_t{1} << 30); };
    if (kind > static_cast<uint8_t>(InputEvent::Kind::PadPress) || window > static_cast<uint8_t>(WindowId::High) ||
        edit > static_cast<uint8_t>(EditKey::Delete) || repeat > 1 || pad > static_cast<uint8_t>(PadButton::Start) ||
        !fits(code) || !fits(key) || !fits(x) || !fits(y) || step < -kTickLimit || step > kTickLimit) {
        in.Fail(at, "an event that cannot be");
        return false;
    }
    out.tick = tick + step;
    out.ev.kind = static_cast<InputEvent::Kind>(kind);
    out.ev.window = static_cast<WindowId>(window);
    out.ev.code = static_cast<int>(code);
    out.ev.text = std::move(text);
    out.ev.edit = static_cast<EditKey>(edit);
    out.ev.key = static_cast<int>(key);
    out.ev.repeat = repeat != 0;
    out.ev.x = static_cast<int>(x);
    out.ev.y = static_cast<int>(y);
    out.ev.pad = static_cast<PadButton>(pad);
    return true;
}

bool ReadTextImage(In& in, TextImage& img) {
    size_t at = in.Pos();
    img.width = static_cast<int>(in.Bounded(kMaxTextSide, "a text width"));
    img.height = static_cast<int>(in.Bounded(kMaxTextSide, "a text height"));
    if (in.Bad()) return false;
    size_t total = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
    img.coverage.clear();
    img.coverage.reserve(total);
    while (img.coverage.size() < total) {
        size_t run = in.Bounded(total - img.coverage.size(), "a run of text coverage");
        uint8_t value = in.Byte();
        if (in.Bad()) return false;
        if (run == 0) {
            in.Fail(at, "a text image with an empty run");
            return false;
        }
        img.coverage.insert(img.coverage.end(), run, value);
    }
    return true;
}

}  // namespace

const char* ProgramVersion() { return TIDEBREAKER_VERSION; }

const char* AnswerName(Answer a) {
    switch (a) {
        case Answer::Tick: return "the tick";
        case Answer::Wait: return "a wait";
        case Answer::KeyHeld: return "a key poll";
        case Answer::NextEvent: return "the next event";
        case Answer::Entropy: return "entropy";
        case Answer::TextWidth: return "a text width";
        case Answer::TextHeight: return "a text height";
        case Answer::RenderText: return "a rendered text";
        case Answer::Picture: return "a picture";
        case Answer::Date: return "the date";
        case Answer::OnlyInstance: return "the instance lock";
        case Answer::Installed: return "whether the copy is installed";
        case Answer::ReadFile: return "a file read";
        case Answer::ReplaceFile: return "a file replaced";
        case Answer::WriteFile: return "a file written";
        case Answer::FileWritable: return "whether a file can be written";
        case Answer::FolderTakesFiles: return "whether a folder takes files";
        case Answer::UserDataFolder: return "the user's data folder";
        case Answer::UserRuntimeFolder: return "the user's runtime folder";
        case Answer::Launch: return "a program launched";
        case Answer::OpenPage: return "a page opened";
        case Answer::Script: return "a scripted change";
    }
    return "?";
}

void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

void PutSigned(std::string& out, int64_t v) { PutVarint(out, Zig(v)); }

void PutString(std::string& out, const std::string& s) {
    PutVarint(out, s.size());
    out += s;
}

void PutTextImage(std::string& out, const TextImage& img) {
    PutVarint(out, static_cast<uint64_t>(img.width));
    PutVarint(out, static_cast<uint64_t>(img.height));
    const std::vector<uint8_t>& c = img.coverage;
    for (size_t i = 0; i < c.size();) {
        size_t j = i + 1;
        while (j < c.size() && c[j] == c[i]) ++j;
        PutVarint(out, j - i);
        out += static_cast<char>(c[i]);
        i = j;
    }
}

void PutEvent(std::string& out, int64_t tickStep, const InputEvent& ev) {
    PutSigned(out, tickStep);
    out += static_cast<char>(ev.kind);
    out += static_cast<char>(ev.window);
    PutSigned(out, ev.code);
    PutString(out, ev.text.size() <= 8 ? ev.text : ev.text.substr(0, 8));
    out += static_cast<char>(ev.edit);
    PutSigned(out, ev.key);
    out += static_cast<char>(ev.repeat ? 1 : 0);
    PutSigned(out, ev.x);
    PutSigned(out, ev.y);
    out += static_cast<char>(ev.pad);
}

void EncodeHeader(std::string& out, const std::string& programVersion, int scale) {
    out.append(kMagic, sizeof kMagic);
    PutVarint(out, kRecordingFormat);
    PutString(out, programVersion);
    PutVarint(out, static_cast<uint64_t>(scale));
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    // zlib's table-driven CRC-32 gives the very values a bit-by-bit one does, some hundred times
    // faster: every recorded start checksums all the pictures.
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt n = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
        crc = crc32(crc, data, n);
        data += n;
        size -= n;
    }
    return static_cast<uint32_t>(crc);
}

namespace {

bool DecodeAnswers(const std::string& body, bool whole, Recording& out, std::string& error);

// The answers are deflated; a stream that breaks off gives what it holds, `whole` false.
bool Inflate(const std::string& packed, std::string& body, bool& whole, std::string& error) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "cannot unpack: out of memory";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    char buf[65536];
    int r = Z_OK;
    whole = false;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        body.append(buf, sizeof buf - z.avail_out);
        if (body.size() > kMaxAnswerBytes) {
            inflateEnd(&z);
            error = "longer than this program replays (over 128 MB of answers)";
            return false;
        }
        if (r == Z_BUF_ERROR && z.avail_in == 0) break;  // broken off
    }
    size_t at = packed.size() - z.avail_in;
    inflateEnd(&z);
    if (r == Z_STREAM_END) {
        if (z.avail_in != 0) {
            error = "corrupt: bytes after the end";
            return false;
        }
        whole = true;
    } else if (r != Z_BUF_ERROR) {
        error = "corrupt: the packed answers are damaged near byte " + std::to_string(at) + " after the header";
        return false;
    }
    return true;
}

}  // namespace

bool DecodeRecording(const std::string& bytes, Recording& out, std::string& error) {
    out = Recording{};
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a Tidebreaker recording";
        return false;
    }
    In in(bytes);
    for (size_t i = 0; i < sizeof kMagic; ++i) in.Byte();
    uint64_t format = in.Varint();
    if (!in.Bad() && format != kRecordingFormat) {
        error = "made in recording format " + std::to_string(format) + "; this program reads format " +
                std::to_string(kRecordingFormat);
        return false;
    }
    out.programVersion = in.String(64, "a version name");
    out.scale = static_cast<int>(in.Bounded(16, "a window scale"));
    if (in.Bad()) {
        error = in.Short() ? "the header breaks off" : "a bad header: " + in.Error();
        return false;
    }
    if (out.scale < 1) {
        error = "a bad header: window scale 0";
        return false;
    }
    std::string body;
    bool whole = false;
    if (!Inflate(bytes.substr(in.Pos()), body, whole, error)) return false;
    return DecodeAnswers(body, whole, out, error);
}

namespace {

bool DecodeAnswers(const std::string& body, bool whole, Recording& out, std::string& error) {
    In in(body);

    int64_t tick = 0;
    size_t imageBytes = 0;
    std::vector<ReplayEntry>& entries = out.entries;
    auto add = [&](Answer what, int64_t value) { entries.push_back({what, 1, value}); };
    while (!in.AtEnd()) {
        size_t at = in.Pos(), before = entries.size();
        uint8_t c = in.Byte();
        if (c < op::kTickSmallEnd) {
            tick += c;
            add(Answer::Tick, c);
        } else if (c >= op::kKeyHeld && c < op::kKeyHeld + 6) {
            add(Answer::KeyHeld, c - op::kKeyHeld);
        } else {
            switch (c) {
                case op::kTick: {
                    int64_t step = in.Signed();
                    if (in.Bad()) break;
                    if (step < -kTickLimit || step > kTickLimit || tick + step < -kTickLimit ||
                        tick + step > kTickLimit) {
                        in.Fail(at, "a tick out of range");
                        break;
                    }
                    tick += step;
                    add(Answer::Tick, step);
                    break;
                }
                case op::kWait: add(Answer::Wait, 0); break;
                case op::kRepeat: {
                    uint64_t n = in.Bounded(UINT32_MAX - 1, "a repeat");
                    if (in.Bad()) break;
                    if (entries.empty() || n == 0) {
                        in.Fail(at, entries.empty() ? "a repeat of nothing" : "a repeat of none");
                        break;
                    }
                    ReplayEntry& e = entries.back();
                    if (static_cast<uint64_t>(e.count) + n > UINT32_MAX) {
                        in.Fail(at, "too many repeats");
                        break;
                    }
                    if (e.what == Answer::Tick) {
                        int64_t steps = e.value * static_cast<int64_t>(n);
                        if (e.value != 0 && (steps / e.value != static_cast<int64_t>(n) || tick + steps < -kTickLimit ||
                                             tick + steps > kTickLimit)) {
                            in.Fail(at, "a tick out of range");
                            break;
                        }
                        tick += steps;
                    }
                    e.count += static_cast<uint32_t>(n);
                    break;
                }
                case op::kNoEvent: add(Answer::NextEvent, -1); break;
                case op::kEvent: {
                    RecordedEvent ev;
                    if (!ReadEvent(in, tick, ev)) break;
                    add(Answer::NextEvent, static_cast<int64_t>(out.events.size()));
                    out.events.push_back(std::move(ev));
                    break;
                }
                case op::kEntropy: {
                    uint64_t bits = 0;
                    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(in.Byte()) << (8 * i);
                    add(Answer::Entropy, static_cast<int64_t>(bits));
                    break;
                }
                case op::kTextWidth:
                    add(Answer::TextWidth, static_cast<int64_t>(in.Bounded(1 << 20, "a text width")));
                    break;
                case op::kTextHeight:
                    add(Answer::TextHeight, static_cast<int64_t>(in.Bounded(1 << 20, "a text height")));
                    break;
                case op::kNewText: {
                    TextImage img;
                    if (!ReadTextImage(in, img)) break;
                    imageBytes += img.coverage.size();
                    if (imageBytes > kMaxImageBytes) {
                        in.Fail(at, "more text images than a game makes");
                        break;
                    }
                    add(Answer::RenderText, static_cast<int64_t>(out.images.size()));
                    out.images.push_back(std::move(img));
                    break;
                }
                case op::kSameText: {
                    uint64_t i = in.Varint();
                    if (in.Bad()) break;
                    if (i >= out.images.size()) {
                        in.Fail(at, "a text image that was never given");
                        break;
                    }
                    add(Answer::RenderText, static_cast<int64_t>(i));
                    break;
                }
                case op::kPicture: {
                    RecordedPicture p;
                    uint8_t ok = in.Byte();
                    p.width = static_cast<int>(in.Bounded(1 << 16, "a picture width"));
                    p.height = static_cast<int>(in.Bounded(1 << 16, "a picture height"));
                    for (int i = 0; i < 4; ++i) p.crc |= static_cast<uint32_t>(in.Byte()) << (8 * i);
                    if (in.Bad()) break;
                    if (ok > 1) {
                        in.Fail(at, "a picture that cannot be");
                        break;
                    }
                    p.ok = ok != 0;
                    add(Answer::Picture, static_cast<int64_t>(out.pictures.size()));
                    out.pictures.push_back(p);
                    break;
                }
                case op::kDate:
                case op::kUserDataFolder:
                case op::kUserRuntimeFolder:
                case op::kScript: {
                    std::string s = in.String(4096, "a text");
                    if (in.Bad()) break;
                    Answer a = c == op::kDate             ? Answer::Date
                               : c == op::kUserDataFolder ? Answer::UserDataFolder
                               : c == op::kScript         ? Answer::Script
                                                          : Answer::UserRuntimeFolder;
                    add(a, static_cast<int64_t>(out.strings.size()));
                    out.strings.push_back(std::move(s));
                    break;
                }
                case op::kReadFile: {
                    RecordedFile f;
                    uint8_t ok = in.Byte();
                    f.bytes = in.String(kMaxString, "a file");
                    if (in.Bad()) break;
                    if (ok > 1) {
                        in.Fail(at, "a file read that cannot be");
                        break;
                    }
                    f.ok = ok != 0;
                    add(Answer::ReadFile, static_cast<int64_t>(out.files.size()));
                    out.files.push_back(std::move(f));
                    break;
                }
                case op::kReplaceFile: add(Answer::ReplaceFile, 0); break;
                case op::kOnlyInstance:
                case op::kOnlyInstance + 1: add(Answer::OnlyInstance, c - op::kOnlyInstance); break;
                case op::kInstalled:
                case op::kInstalled + 1: add(Answer::Installed, c - op::kInstalled); break;
                case op::kWriteFile:
                case op::kWriteFile + 1: add(Answer::WriteFile, c - op::kWriteFile); break;
                case op::kFileWritable:
                case op::kFileWritable + 1: add(Answer::FileWritable, c - op::kFileWritable); break;
                case op::kFolderTakesFiles:
                case op::kFolderTakesFiles + 1: add(Answer::FolderTakesFiles, c - op::kFolderTakesFiles); break;
                case op::kLaunch:
                case op::kLaunch + 1: add(Answer::Launch, c - op::kLaunch); break;
                case op::kOpenPage:
                case op::kOpenPage + 1: add(Answer::OpenPage, c - op::kOpenPage); break;
                case op::kEnd: {
                    int64_t step = in.Signed();
                    if (in.Bad()) break;
                    if (step < 0 || step > kTickLimit || tick + step > kTickLimit) {
                        in.Fail(at, "an end out of range");
                        break;
                    }
                    out.endTick = tick + step;
                    if (!in.AtEnd()) {
                        in.Fail(in.Pos(), "answers after the end");
                        break;
                    }
                    out.ended = whole;
                    break;
                }
                default: {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "0x%02X", c);
                    in.Fail(at, std::string("an unknown entry ") + hex);
                }
            }
        }
        if (in.Short()) {
            // The file breaks off inside this entry: what came before it is whole.
            entries.resize(before);
            break;
        }
        if (in.Bad()) {
            error = "corrupt: " + in.Error() + " of the answers";
            return false;
        }
    }
    return true;
}

}  // namespace

bool LoadRecording(const std::string& path, Recording& out, std::string& error) {
    // Opened without blocking and only when a regular file: a FIFO cannot hold the program up.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = path + ": not a regular file";
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxRecordingBytes) {
        close(fd);
        error = path + ": too large for a recording (" + std::to_string(st.st_size) + " bytes)";
        return false;
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0 || bytes.size() + static_cast<size_t>(n) > kMaxRecordingBytes) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    if (!DecodeRecording(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    // Another version's game may ask other questions, or the same ones in another order.
    if (out.programVersion != ProgramVersion()) {
        error = path + ": recorded by Tidebreaker " + out.programVersion + "; this is " + ProgramVersion() +
                ", which cannot replay it exactly";
        return false;
    }
    return true;
}
