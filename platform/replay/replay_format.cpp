/*
 * Encodes and decodes the recording format. A header holds magic bytes, the format number, the
 * program version and the window scale. A zlib stream of answers follows, each a one-byte opcode
 * with its operands, optionally followed by repeat entries. The Put functions write varints,
 * zigzag-signed numbers, length-prefixed strings, run-length text images and events; the In reader
 * reads them back and keeps the first fault with its byte offset. AnswerReader::Impl inflates the
 * stream a buffer at a time into In, and AnswerReader::Next turns entries into ReplayAnswers while
 * tracking the tick, the text images and the end entry. DecodeRecording checks a whole recording
 * this way, and LoadRecording first reads one from a file.
 */
#include "platform/replay/replay_format.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <zlib.h>

namespace {

constexpr char kMagic[8] = {'T', 'B', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Every tick and tick step is kept within ±2^50, so the sum of two of them stays far from int64
// overflow.
constexpr int64_t kTickLimit = int64_t{1} << 50;  // ~35,000 years of milliseconds
// The largest file contents a file-read answer may carry: 1 MiB.
constexpr size_t kMaxString = size_t{1} << 20;
constexpr int kMaxTextSide = 4096;

// Zigzag maps small magnitudes to small varints: 0→0, -1→1, 1→2, -2→3; the arithmetic shift
// spreads the sign bit over every bit.
uint64_t Zig(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
// The inverse of Zig: 3 gives 1 ^ -1 = -2.
int64_t Unzig(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// Reads bytes in order from a buffer that `refill` tops up (the unpacked answers) or from a string
// alone (the header); the first problem sticks and names the byte it was found at.
class In {
public:
    // Puts the next bytes in `data`/`size`; false when no more come.
    using Refill = bool (*)(void* source, const uint8_t*& data, size_t& size);

    // Header mode has one fixed buffer and no refill, so reading past it sets Short.
    explicit In(const std::string& b) : buf_(reinterpret_cast<const uint8_t*>(b.data())), len_(b.size()) {}
    In(Refill refill, void* source) : refill_(refill), source_(source) {}

    // May call the refill, so it is not const; true only when no more bytes come.
    bool AtEnd() { return pos_ >= len_ && !Fill(); }
    // An offset over the whole unpacked stream, not just the current buffer.
    size_t Pos() const { return before_ + pos_; }
    bool Short() const { return short_; }
    // Once Bad, every read returns 0 or empty, so a caller can read a whole entry and check once.
    bool Bad() const { return !error_.empty() || short_; }
    const std::string& Error() const { return error_; }

    void Fail(size_t at, const std::string& what) {
        // Only the first fault is kept, and none after a short read, so a file cut mid-entry reads
        // as broken off rather than corrupt.
        if (error_.empty() && !short_) error_ = what + " at byte " + std::to_string(at);
    }
    uint8_t Byte() {
        if (Bad()) return 0;
        if (pos_ >= len_ && !Fill()) {
            short_ = true;
            return 0;
        }
        return buf_[pos_++];
    }
    // The next byte without taking it; false at the end.
    bool Peek(uint8_t& c) {
        // Bad is checked first, so a faulted reader never refills.
        if (Bad() || AtEnd()) return false;
        c = buf_[pos_];
        return true;
    }
    uint64_t Varint() {
        uint64_t v = 0;
        size_t at = Pos();
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t c = Byte();
            if (Bad()) return 0;
            // At shift 63 only one bit is left, so a byte above 1 (more bits, or a continuation)
            // would overflow 64 bits.
            if (shift == 63 && c > 1) break;
            v |= static_cast<uint64_t>(c & 0x7F) << shift;
            // Example: 300 arrives as 0xAC 0x02: 0x2C gives 44, then 2 << 7 adds 256, for 300.
            if (!(c & 0x80)) return v;
        }
        Fail(at, "a number too long");
        return 0;
    }
    int64_t Signed() { return Unzig(Varint()); }
    // A count or size no larger than `max`.
    uint64_t Bounded(uint64_t max, const char* what) {
        size_t at = Pos();
        uint64_t v = Varint();
        if (!Bad() && v > max)
            Fail(at, std::string(what) + " of " + std::to_string(v) + " (at most " + std::to_string(max) + ")");
        // Returns 0 on any fault, so callers may use the value as a size or loop bound even when
        // reading failed.
        return Bad() ? 0 : v;
    }
    std::string String(size_t max, const char* what) {
        size_t n = Bounded(max, what);
        std::string s;
        // The reservation is bounded by `max`, so a forged length cannot ask for more.
        s.reserve(n);
        while (!Bad() && s.size() < n) {
            if (pos_ >= len_ && !Fill()) {
                short_ = true;
                return {};
            }
            // Copies across refills, since a string may span two unpacked buffers.
            size_t take = std::min(n - s.size(), len_ - pos_);
            s.append(reinterpret_cast<const char*>(buf_ + pos_), take);
            pos_ += take;
        }
        return Bad() ? std::string() : s;
    }

private:
    bool Fill() {
        if (!refill_) return false;
        // Keeps Pos absolute before the consumed buffer is dropped.
        before_ += len_;
        pos_ = len_ = 0;
        // A refill that reports no bytes counts as the end.
        return refill_(source_, buf_, len_) && len_ > 0;
    }

    Refill refill_ = nullptr;
    void* source_ = nullptr;
    const uint8_t* buf_ = nullptr;
    size_t len_ = 0, pos_ = 0;
    size_t before_ = 0;  // bytes of the buffers before this one
    bool short_ = false;
    std::string error_;
};

// Fields are read in the order PutEvent writes them; each read runs even after a fault, and one
// Bad check follows.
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
    // Values within ±2^30 fit an int, so the casts below lose nothing.
    auto fits = [](int64_t v) { return v >= -(int64_t{1} << 30) && v <= (int64_t{1} << 30); };
    // Each enum byte is checked against its last member, so no value outside the enum is cast into
    // it.
    if (kind > static_cast<uint8_t>(InputEvent::Kind::FocusLost) || window > static_cast<uint8_t>(WindowId::High) ||
        edit > static_cast<uint8_t>(EditKey::Delete) || repeat > 1 || pad > static_cast<uint8_t>(PadButton::Start) ||
        !fits(code) || !fits(key) || !fits(x) || !fits(y) || step < -kTickLimit || step > kTickLimit) {
        in.Fail(at, "an event that cannot be");
        return false;
    }
    // An event carries a step from the current tick, not an absolute tick.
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

// A text image's runs; its coverage is made only into `img` when one is given (a check needs none).
bool ReadTextImage(In& in, int& width, int& height, TextImage* img) {
    size_t at = in.Pos();
    width = static_cast<int>(in.Bounded(kMaxTextSide, "a text width"));
    height = static_cast<int>(in.Bounded(kMaxTextSide, "a text height"));
    if (in.Bad()) return false;
    // Both sides are at most 4096, so the product fits and is bounded before the reserve.
    size_t total = static_cast<size_t>(width) * static_cast<size_t>(height), done = 0;
    if (img) {
        img->width = width;
        img->height = height;
        img->coverage.clear();
        img->coverage.reserve(total);
    }
    while (done < total) {
        // Bounding each run by what is left makes the runs sum exactly to width × height.
        size_t run = in.Bounded(total - done, "a run of text coverage");
        uint8_t value = in.Byte();
        if (in.Bad()) return false;
        // A zero run would add nothing and leave the loop where it was.
        if (run == 0) {
            in.Fail(at, "a text image with an empty run");
            return false;
        }
        if (img) img->coverage.insert(img->coverage.end(), run, value);
        done += run;
    }
    return true;
}

}  // namespace

const char* ProgramVersion() { return TIDEBREAKER_VERSION; }

// Names used in messages; "?" for a value outside the enum.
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

// Seven bits a byte, low bits first, with the high bit set while more follow; 300 becomes 0xAC
// 0x02.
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
    // Run-length coding: {0,0,0,255} becomes a run of 3 of 0, then a run of 1 of 255; an empty
    // image writes no runs.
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
    // Cut to 8 bytes because the reader refuses longer text.
    PutString(out, ev.text.size() <= 8 ? ev.text : ev.text.substr(0, 8));
    out += static_cast<char>(ev.edit);
    PutSigned(out, ev.key);
    out += static_cast<char>(ev.repeat ? 1 : 0);
    PutSigned(out, ev.x);
    PutSigned(out, ev.y);
    out += static_cast<char>(ev.pad);
}

// DecodeRecording reads these fields back in this order; the packed answers follow them.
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
        // zlib takes its length as a uInt, so large buffers go in pieces of 2^30 bytes.
        const uInt n = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
        crc = crc32(crc, data, n);
        data += n;
        size -= n;
    }
    return static_cast<uint32_t>(crc);
}

// Unpacks the answers a buffer at a time, as the reader asks for them.
class AnswerReader::Impl {
public:
    // `in` pulls bytes through Refill, which unpacks into buf_ on demand.
    explicit Impl(const std::string& packed) : in(&Impl::Refill, this) {
        if (inflateInit(&z_) != Z_OK) {
            streamError = "cannot unpack: out of memory";
            done_ = true;
            return;
        }
        // Marks z_ as needing inflateEnd; set only after a successful init.
        started_ = true;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        // Only the first kMaxRecordingBytes are offered; DecodeRecording refuses larger inputs
        // before this.
        z_.avail_in = static_cast<uInt>(std::min<size_t>(packed.size(), kMaxRecordingBytes));
        packedSize_ = z_.avail_in;
    }
    ~Impl() {
        if (started_) inflateEnd(&z_);
    }
    // Not copyable: `in` holds this object's address as its source.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The stream ran to its end (not broken off).
    bool Whole() const { return whole_; }
    void UnpackAll() {
        const uint8_t* data = nullptr;
        size_t size = 0;
        while (Unpack(data, size)) {}
    }

    In in;
    std::string streamError;  // damaged, too long, or bytes after its end

private:
    static bool Refill(void* self, const uint8_t*& data, size_t& size) {
        return static_cast<Impl*>(self)->Unpack(data, size);
    }
    bool Unpack(const uint8_t*& data, size_t& size) {
        size = 0;
        // Loops because inflate can consume input yet produce no output; it stops on output or
        // once finished.
        while (size == 0 && !done_) {
            z_.next_out = buf_;
            z_.avail_out = sizeof buf_;
            const int r = inflate(&z_, Z_NO_FLUSH);
            size = sizeof buf_ - z_.avail_out;
            total_ += size;
            // Counting every unpacked byte caps what a small packed stream can expand to.
            if (total_ > kMaxAnswerBytes) {
                streamError = "longer than any game's recording (over " + std::to_string(kMaxAnswerBytes >> 20) +
                              " MB of answers unpacked)";
                done_ = true;
                size = 0;
            } else if (r == Z_STREAM_END) {
                done_ = true;
                whole_ = true;
                // Input left after the stream end means trailing bytes.
                if (z_.avail_in != 0) streamError = "corrupt: bytes after the end";
            } else if (r == Z_BUF_ERROR) {
                // Z_BUF_ERROR means no progress is possible: the input ran out before the stream
                // end, so whole_ stays false and the answers count as broken off.
                done_ = true;  // the packed bytes break off
            } else if (r != Z_OK) {
                done_ = true;
                size = 0;
                // The offset is how many packed bytes inflate had consumed.
                streamError = "corrupt: the packed answers are damaged near byte " +
                              std::to_string(packedSize_ - z_.avail_in) + " after the header";
            }
        }
        data = buf_;
        // buf_ is reused by the next call, so these bytes are valid only until then.
        return size > 0;
    }

    z_stream z_{};
    bool started_ = false, done_ = false, whole_ = false;
    size_t packedSize_ = 0;
    uint64_t total_ = 0;
    uint8_t buf_[65536];
};

AnswerReader::AnswerReader(const std::string& packed, bool keepImages)
    : in_(std::make_unique<Impl>(packed)), keepImages_(keepImages) {}

AnswerReader::~AnswerReader() = default;

// Inflates the whole stream once without parsing, so the size cap and damage are found before any
// entry is read.
std::string AnswerReader::PackingFault(const std::string& packed) {
    Impl z(packed);
    z.UnpackAll();
    return z.streamError;
}

bool AnswerReader::Next(ReplayAnswer& out) {
    if (done_) return false;
    In& in = in_->in;
    // The answers end here: whole, broken off, or with a fault of the packing found at their end.
    auto finish = [&]() {
        done_ = true;
        if (!in_->streamError.empty()) error_ = in_->streamError;
        else brokenOff_ = !in_->Whole() || !sawEnd_;
        return false;
    };
    if (in.AtEnd()) return finish();
    const size_t at = in.Pos();
    const uint8_t c = in.Byte();
    out.count = 1;
    out.value = 0;
    auto give = [&](Answer what, int64_t value) {
        out.what = what;
        out.value = value;
    };
    bool end = false;
    // Opcodes below kTickSmallEnd are tick steps of their own value, in one byte.
    if (c < op::kTickSmallEnd) {
        tick_ += c;
        give(Answer::Tick, c);
    } else if (c >= op::kKeyHeld && c < op::kKeyHeld + 6) {
        give(Answer::KeyHeld, c - op::kKeyHeld);
    } else {
        switch (c) {
            case op::kTick: {
                int64_t step = in.Signed();
                if (in.Bad()) break;
                // Both the step and the new tick must stay within ±2^50.
                if (step < -kTickLimit || step > kTickLimit || tick_ + step < -kTickLimit ||
                    tick_ + step > kTickLimit) {
                    in.Fail(at, "a tick out of range");
                    break;
                }
                tick_ += step;
                give(Answer::Tick, step);
                break;
            }
            case op::kWait: give(Answer::Wait, 0); break;
            // A repeat is valid only straight after an entry, where the loop below takes it.
            case op::kRepeat: in.Fail(at, "a repeat of nothing"); break;
            case op::kNoEvent: give(Answer::NextEvent, -1); break;
            case op::kEvent:
                if (ReadEvent(in, tick_, out.event)) give(Answer::NextEvent, 0);
                break;
            case op::kEntropy: {
                uint64_t bits = 0;
                // Eight bytes, least significant first.
                for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(in.Byte()) << (8 * i);
                give(Answer::Entropy, static_cast<int64_t>(bits));
                break;
            }
            case op::kTextWidth:
                give(Answer::TextWidth, static_cast<int64_t>(in.Bounded(1 << 20, "a text width")));
                break;
            case op::kTextHeight:
                give(Answer::TextHeight, static_cast<int64_t>(in.Bounded(1 << 20, "a text height")));
                break;
            case op::kNewText: {
                int w = 0, h = 0;
                TextImage img;
                if (!ReadTextImage(in, w, h, keepImages_ ? &img : nullptr)) break;
                // Sizes are counted even when images are not kept, so the cap holds in the
                // checking pass too.
                imageBytes_ += static_cast<size_t>(w) * static_cast<size_t>(h);
                if (imageBytes_ > kMaxTextImageBytes) {
                    in.Fail(at, "more text images than a game makes");
                    break;
                }
                // A new image gets the next index, which later same-text entries refer back to.
                give(Answer::RenderText, static_cast<int64_t>(imageCount_++));
                if (keepImages_) images_.push_back(std::move(img));
                break;
            }
            case op::kSameText: {
                uint64_t i = in.Varint();
                if (in.Bad()) break;
                // Only indexes already given may be named.
                if (i >= imageCount_) {
                    in.Fail(at, "a text image that was never given");
                    break;
                }
                give(Answer::RenderText, static_cast<int64_t>(i));
                break;
            }
            case op::kPicture: {
                RecordedPicture& p = out.picture;
                p = RecordedPicture{};
                uint8_t ok = in.Byte();
                p.width = static_cast<int>(in.Bounded(1 << 16, "a picture width"));
                p.height = static_cast<int>(in.Bounded(1 << 16, "a picture height"));
                // Four CRC bytes, least significant first.
                for (int i = 0; i < 4; ++i) p.crc |= static_cast<uint32_t>(in.Byte()) << (8 * i);
                if (in.Bad()) break;
                if (ok > 1) {
                    in.Fail(at, "a picture that cannot be");
                    break;
                }
                p.ok = ok != 0;
                give(Answer::Picture, 0);
                break;
            }
            case op::kDate:
            case op::kUserDataFolder:
            case op::kUserRuntimeFolder:
            case op::kScript: {
                out.text = in.String(4096, "a text");
                if (in.Bad()) break;
                // The four text answers share one layout and differ only in their opcode.
                give(c == op::kDate             ? Answer::Date
                     : c == op::kUserDataFolder ? Answer::UserDataFolder
                     : c == op::kScript         ? Answer::Script
                                                : Answer::UserRuntimeFolder,
                     0);
                break;
            }
            case op::kReadFile: {
                uint8_t ok = in.Byte();
                out.file.bytes = in.String(kMaxString, "a file");
                if (in.Bad()) break;
                if (ok > 1) {
                    in.Fail(at, "a file read that cannot be");
                    break;
                }
                out.file.ok = ok != 0;
                give(Answer::ReadFile, 0);
                break;
            }
            case op::kReplaceFile:
            case op::kReplaceFailed: give(Answer::ReplaceFile, c == op::kReplaceFile ? 1 : 0); break;
            case op::kOnlyInstance:
            // Each opcode pair carries a yes/no answer: the base gives 0 and base + 1 gives 1.
            case op::kOnlyInstance + 1: give(Answer::OnlyInstance, c - op::kOnlyInstance); break;
            case op::kInstalled:
            case op::kInstalled + 1: give(Answer::Installed, c - op::kInstalled); break;
            case op::kWriteFile:
            case op::kWriteFile + 1: give(Answer::WriteFile, c - op::kWriteFile); break;
            case op::kFileWritable:
            case op::kFileWritable + 1: give(Answer::FileWritable, c - op::kFileWritable); break;
            case op::kFolderTakesFiles:
            case op::kFolderTakesFiles + 1: give(Answer::FolderTakesFiles, c - op::kFolderTakesFiles); break;
            case op::kLaunch:
            case op::kLaunch + 1: give(Answer::Launch, c - op::kLaunch); break;
            case op::kOpenPage:
            case op::kOpenPage + 1: give(Answer::OpenPage, c - op::kOpenPage); break;
            case op::kEnd: {
                int64_t step = in.Signed();
                if (in.Bad()) break;
                // The end may not go back in time, and nothing may follow it in the stream.
                if (step < 0 || step > kTickLimit || tick_ + step > kTickLimit) {
                    in.Fail(at, "an end out of range");
                    break;
                }
                endTick_ = tick_ + step;
                sawEnd_ = true;
                end = true;
                if (!in.AtEnd()) in.Fail(in.Pos(), "answers after the end");
                break;
            }
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", c);
                in.Fail(at, std::string("an unknown entry ") + hex);
            }
        }
    }
    // The entry's repeats follow it at once.
    uint8_t next = 0;
    // Repeats never follow an end entry; each adds its count to the answer just read.
    while (!end && !in.Bad() && in.Peek(next) && next == op::kRepeat) {
        const size_t repeatAt = in.Pos();
        in.Byte();
        uint64_t n = in.Bounded(UINT32_MAX - 1, "a repeat");
        if (in.Bad()) break;
        // count starts at 1 and must stay within uint32; a repeat of zero is refused.
        if (n == 0 || static_cast<uint64_t>(out.count) + n > UINT32_MAX) {
            in.Fail(repeatAt, n == 0 ? "a repeat of none" : "too many repeats");
            break;
        }
        // The first step was already added, so a step of 3 repeated 4 more times adds 12, for 15
        // over a count of 5; the division checks that the product did not overflow.
        if (out.what == Answer::Tick) {
            int64_t steps = out.value * static_cast<int64_t>(n);
            if (out.value != 0 && (steps / out.value != static_cast<int64_t>(n) || tick_ + steps < -kTickLimit ||
                                   tick_ + steps > kTickLimit)) {
                in.Fail(repeatAt, "a tick out of range");
                break;
            }
            tick_ += steps;
        }
        out.count += static_cast<uint32_t>(n);
    }
    // A fault in the packing is reported ahead of any parse fault it may have caused.
    if (!in_->streamError.empty()) {
        done_ = true;
        error_ = in_->streamError;
        return false;
    }
    // The file breaks off inside this entry: what came before it is whole.
    if (in.Short()) return finish();
    // Any other fault marks the entries corrupt, with the first fault's message and byte.
    if (in.Bad()) {
        done_ = true;
        error_ = "corrupt: " + in.Error() + " of the answers";
        return false;
    }
    // After the end entry, Next returns false with the answers complete.
    if (end) return finish();
    return true;
}

// Takes bytes by value so the header can be cut off and the rest moved into out.packed.
bool DecodeRecording(std::string bytes, Recording& out, std::string& error) {
    // Reset first, so a failure leaves no fields from an earlier recording.
    out = Recording{};
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a Tidebreaker recording";
        return false;
    }
    if (bytes.size() > kMaxRecordingBytes) {
        error = "longer than any game's recording (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    size_t headerSize = 0;
    {
        In in(bytes);
        for (size_t i = 0; i < sizeof kMagic; ++i) in.Byte();
        uint64_t format = in.Varint();
        // A format mismatch is reported before the rest of the header is read.
        if (!in.Bad() && format != kRecordingFormat) {
            error = "made in recording format " + std::to_string(format) + "; this program reads format " +
                    std::to_string(kRecordingFormat);
            return false;
        }
        out.programVersion = in.String(64, "a version name");
        out.scale = static_cast<int>(in.Bounded(16, "a window scale"));
        if (in.Bad()) {
            // A cut header reads as breaking off; any other fault names its byte.
            error = in.Short() ? "the header breaks off" : "a bad header: " + in.Error();
            return false;
        }
        // Bounded keeps the scale at most 16, and 0 is refused here, so it lies in 1..16.
        if (out.scale < 1) {
            error = "a bad header: window scale 0";
            return false;
        }
        headerSize = in.Pos();
    }
    bytes.erase(0, headerSize);
    out.packed = std::move(bytes);
    // A small file that unpacks to more than any game records (a decompression bomb) is refused
    // before its answers are read.
    error = AnswerReader::PackingFault(out.packed);
    if (!error.empty()) return false;
    // Read through once: every entry checked, the images counted but not kept.
    AnswerReader reader(out.packed, false);
    ReplayAnswer a;
    while (reader.Next(a)) {
        // lastWait counts the answers up to and including the latest wait entry: 10 answers, then
        // a wait with count 2, gives 12.
        if (a.what == Answer::Wait) out.lastWait = out.answers + a.count;
        out.answers += a.count;
    }
    if (!reader.Error().empty()) {
        error = reader.Error();
        return false;
    }
    // A recording counts as ended only when its end entry was reached and the stream was whole.
    out.ended = reader.SawEnd() && !reader.BrokenOff();
    out.endTick = reader.EndTick();
    // A game that crashed before its first wait showed nothing that could be replayed.
    if (!out.ended && out.lastWait == 0) {
        error = "it breaks off before its game showed anything: nothing to replay";
        return false;
    }
    return true;
}

bool LoadRecording(const std::string& path, Recording& out, std::string& error) {
    // Opened without blocking and only when a regular file: a FIFO cannot hold the program up.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // fstat checks the opened descriptor, so the file checked is the file read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = path + ": not a regular file";
        return false;
    }
    // Refused before any reading, so an oversized file costs no memory.
    if (static_cast<uint64_t>(st.st_size) > kMaxRecordingBytes) {
        close(fd);
        error = path + ": longer than any game's recording (" + std::to_string(st.st_size) + " bytes)";
        return false;
    }
    std::string bytes;
    // Reserved from the checked size, which is at most kMaxRecordingBytes.
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        // Reading stops at the cap even if the file grew after fstat.
        if (n == 0 || bytes.size() + static_cast<size_t>(n) > kMaxRecordingBytes) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    // Decoding errors get the path put in front of them.
    if (!DecodeRecording(std::move(bytes), out, error)) {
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
