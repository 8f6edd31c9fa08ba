/*
 * Records each answer the game gets from the wrapped platform as a compact byte entry, and passes
 * the answer back unchanged. Emit folds a run of identical entries into one entry plus a kRepeat
 * count. Entries gather in buffer_, and Write packs them with zlib's deflate into the file, after
 * the plain header the constructor writes. Ticks and event times are stored as differences from
 * lastTick_, which only Tick() moves. WaitUntil pushes the stream out about once a second, and
 * Finish ends the stream and closes the file; the destructor calls Finish when nobody has.
 */
#include "platform/replay/recording_platform.hpp"

#include <unistd.h>
#include <zlib.h>

#include "platform/replay/replay_format.hpp"

// The header goes out uncompressed, ahead of the deflate stream. A missing file, a short write or
// a failed deflateInit sets failed_, after which Write discards everything.
RecordingPlatform::RecordingPlatform(Platform& inner, std::FILE* out, int scale)
    : inner_(inner), out_(out), z_(std::make_unique<z_stream_s>()) {
    std::string header;
    EncodeHeader(header, ProgramVersion(), scale);
    if (!out_ || std::fwrite(header.data(), 1, header.size(), out_) != header.size()) failed_ = true;
    if (deflateInit(z_.get(), 6) != Z_OK) failed_ = true;
}

RecordingPlatform::~RecordingPlatform() {
    // finished_ lets Finish run only once, so if it was called earlier, this call does nothing.
    Finish();
    deflateEnd(z_.get());
}

bool RecordingPlatform::Finish() {
    if (!finished_) {
        finished_ = true;
        FlushRepeats();
        // The end, with the tick it came at: the clock a replay's simulation goes on from.
        buffer_ += static_cast<char>(op::kEnd);
        // Asks inner_ directly instead of calling this->Tick, so no tick entry follows the end.
        PutSigned(buffer_, inner_.Tick() - lastTick_);
        Write(Z_FINISH);
        // On the disk before it takes the place of the recording before it.
        if (out_ && !failed_ && fsync(fileno(out_)) != 0) failed_ = true;
        if (out_ && std::fclose(out_) != 0) failed_ = true;
        // Cleared so any later Write discards its buffer instead of touching a closed file.
        out_ = nullptr;
    }
    return !failed_;
}

void RecordingPlatform::Write(int flush) {
    // Set even when nothing is written, so WaitUntil's one-second spacing counts from here.
    lastWrite_ = lastTick_;
    if (!out_ || failed_) {
        buffer_.clear();
        return;
    }
    z_stream_s& z = *z_;
    z.next_in = reinterpret_cast<Bytef*>(buffer_.data());
    z.avail_in = static_cast<uInt>(buffer_.size());
    unsigned char chunk[16384];
    for (;;) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        // Each pass fills at most one 16 KiB chunk. Z_BUF_ERROR only means deflate had nothing it
        // could do, so it is not treated as a failure.
        int r = deflate(&z, flush);
        size_t n = sizeof chunk - z.avail_out;
        if ((r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) || (n && std::fwrite(chunk, 1, n, out_) != n)) {
            failed_ = true;
            break;
        }
        // With Z_FINISH the loop runs until the stream's end is written; other modes stop once
        // deflate leaves room in the chunk, meaning all pending output fit.
        if (flush == Z_FINISH ? r == Z_STREAM_END : z.avail_out != 0) break;
    }
    buffer_.clear();
    // A sync or finish also pushes the C library's buffer to the system, so the flushed part
    // outlives a crash of the program.
    if (flush != Z_NO_FLUSH && std::fflush(out_) != 0) failed_ = true;
}

void RecordingPlatform::FlushRepeats() {
    // The count is of copies after the first, written right after the entry it repeats.
    if (repeats_ == 0) return;
    buffer_ += static_cast<char>(op::kRepeat);
    PutVarint(buffer_, repeats_);
    repeats_ = 0;
}

void RecordingPlatform::Emit(const std::string& entry) {
    // Nothing is recorded after Finish.
    if (finished_) return;
    // Worked: three kNoEvent entries in a row store kNoEvent once, then kRepeat with 2. At the
    // cap, the run is closed and this entry starts a new one.
    if (entry == last_ && repeats_ < UINT32_MAX - 2) {
        ++repeats_;
        return;
    }
    FlushRepeats();
    buffer_ += entry;
    last_ = entry;
}

int64_t RecordingPlatform::Tick() {
    int64_t t = inner_.Tick();
    int64_t step = t - lastTick_;
    lastTick_ = t;
    // A step from 0 up to just below op::kTickSmallEnd is one byte equal to the step; backward or
    // larger steps take kTick and a signed number. Equal steps in a row then collapse into a
    // repeat.
    if (step >= 0 && step < op::kTickSmallEnd) {
        Emit(static_cast<uint8_t>(step));
    } else {
        std::string e(1, static_cast<char>(op::kTick));
        PutSigned(e, step);
        Emit(e);
    }
    return t;
}

bool RecordingPlatform::KeyHeld(PollKey k) {
    bool r = inner_.KeyHeld(k);
    // One byte, kKeyHeld + key × 2 + held; for example, key 2 held gives kKeyHeld + 5.
    Emit(static_cast<uint8_t>(op::kKeyHeld + static_cast<int>(k) * 2 + (r ? 1 : 0)));
    return r;
}

bool RecordingPlatform::NextEvent(InputEvent& ev) {
    if (!inner_.NextEvent(ev)) {
        Emit(op::kNoEvent);
        return false;
    }
    // The tick it was served at, so a replay at the real pace serves it at the same moment.
    std::string e(1, static_cast<char>(op::kEvent));
    // The offset is taken from lastTick_ without moving it, since only Tick() moves it.
    PutEvent(e, inner_.Tick() - lastTick_, ev);
    Emit(e);
    return true;
}

void RecordingPlatform::WaitUntil(int64_t tick) {
    // Recorded before the wait, which may not return.
    Emit(op::kWait);
    // Written out about once a second of play: a game that crashes leaves most of its recording.
    if (lastTick_ - lastWrite_ >= 1000) {
        FlushRepeats();
        // Cleared so the first entry after the flush is written in full, not counted as a repeat
        // of one before it.
        last_.clear();
        Write(Z_SYNC_FLUSH);
    } else if (buffer_.size() >= 65536) {
        // Between syncs, a 64 KiB buffer is packed without a flush to keep memory bounded.
        Write(Z_NO_FLUSH);
    }
    inner_.WaitUntil(tick);
}

uint64_t RecordingPlatform::SeedEntropy() {
    uint64_t bits = inner_.SeedEntropy();
    std::string e(1, static_cast<char>(op::kEntropy));
    // The 64 bits are stored as 8 bytes, lowest first.
    for (int i = 0; i < 8; ++i) e += static_cast<char>((bits >> (8 * i)) & 0xFF);
    Emit(e);
    return bits;
}

TextImage RecordingPlatform::RenderText(const FontSpec& font, const std::string& utf8) {
    TextImage img = inner_.RenderText(font, utf8);
    // Each text is kept once, and named by its number when it is drawn again.
    auto key =
        std::make_tuple(std::string(font.family), static_cast<int>(font.hundredthsPt), font.bold, font.underline, utf8);
    auto it = texts_.find(key);
    std::string e;
    if (it == texts_.end()) {
        // The number is the count before insertion: the first text gets 0, the next gets 1.
        texts_.emplace(key, texts_.size());
        e += static_cast<char>(op::kNewText);
        PutTextImage(e, img);
    } else {
        e += static_cast<char>(op::kSameText);
        PutVarint(e, it->second);
    }
    Emit(e);
    return img;
}

int RecordingPlatform::TextWidth(const FontSpec& font, const std::string& utf8) {
    int w = inner_.TextWidth(font, utf8);
    std::string e(1, static_cast<char>(op::kTextWidth));
    // Varints are unsigned, so a negative size is stored as 0 while the caller still gets the real
    // value.
    PutVarint(e, static_cast<uint64_t>(w < 0 ? 0 : w));
    Emit(e);
    return w;
}

int RecordingPlatform::TextHeight(const FontSpec& font) {
    int h = inner_.TextHeight(font);
    std::string e(1, static_cast<char>(op::kTextHeight));
    PutVarint(e, static_cast<uint64_t>(h < 0 ? 0 : h));
    Emit(e);
    return h;
}

bool RecordingPlatform::LoadPicture(const std::string& path, RgbaPicture& out, std::string& error) {
    bool ok = inner_.LoadPicture(path, out, error);
    std::string e(1, static_cast<char>(op::kPicture));
    e += static_cast<char>(ok ? 1 : 0);
    PutVarint(e, static_cast<uint64_t>(ok ? out.width : 0));
    PutVarint(e, static_cast<uint64_t>(ok ? out.height : 0));
    // Only the size and a CRC-32 of the pixels are kept, not the pixels. A failure stores zeros,
    // and the error text is not recorded.
    uint32_t crc = ok ? Crc32(out.rgba.data(), out.rgba.size()) : 0;
    for (int i = 0; i < 4; ++i) e += static_cast<char>((crc >> (8 * i)) & 0xFF);
    Emit(e);
    return ok;
}

bool RecordingPlatform::Launch(const std::string& program, const std::string& arg) {
    bool r = inner_.Launch(program, arg);
    Emit(static_cast<uint8_t>(op::kLaunch + (r ? 1 : 0)));
    return r;
}

bool RecordingPlatform::OpenPage(const std::string& path) {
    bool r = inner_.OpenPage(path);
    Emit(static_cast<uint8_t>(op::kOpenPage + (r ? 1 : 0)));
    return r;
}

std::string RecordingPlatform::TodayShortDate() {
    std::string d = inner_.TodayShortDate();
    std::string e(1, static_cast<char>(op::kDate));
    PutString(e, d);
    Emit(e);
    return d;
}

bool RecordingPlatform::IsOnlyInstance() {
    bool r = inner_.IsOnlyInstance();
    Emit(static_cast<uint8_t>(op::kOnlyInstance + (r ? 1 : 0)));
    return r;
}

bool RecordingPlatform::InstalledCopy() {
    bool r = inner_.InstalledCopy();
    Emit(static_cast<uint8_t>(op::kInstalled + (r ? 1 : 0)));
    return r;
}

bool RecordingPlatform::ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max) {
    bool r = inner_.ReadOrCreateFile(path, bytes, max);
    std::string e(1, static_cast<char>(op::kReadFile));
    e += static_cast<char>(r ? 1 : 0);
    // The bytes are recorded whether or not the call succeeded.
    PutString(e, bytes);
    Emit(e);
    return r;
}

bool RecordingPlatform::ReplaceFile(const std::string& path, const std::string& bytes) {
    bool r = inner_.ReplaceFile(path, bytes);
    // Stays true once any replacement succeeds.
    scoresSaved_ = scoresSaved_ || r;
    Emit(r ? op::kReplaceFile : op::kReplaceFailed);
    return r;
}

bool RecordingPlatform::WriteWholeFile(const std::string& path, const std::string& bytes) {
    bool r = inner_.WriteWholeFile(path, bytes);
    Emit(static_cast<uint8_t>(op::kWriteFile + (r ? 1 : 0)));
    return r;
}

bool RecordingPlatform::FileWritable(const std::string& path) {
    bool r = inner_.FileWritable(path);
    Emit(static_cast<uint8_t>(op::kFileWritable + (r ? 1 : 0)));
    return r;
}

bool RecordingPlatform::FolderTakesFiles(const std::string& dir) {
    bool r = inner_.FolderTakesFiles(dir);
    Emit(static_cast<uint8_t>(op::kFolderTakesFiles + (r ? 1 : 0)));
    return r;
}

std::string RecordingPlatform::UserDataFolder() {
    std::string s = inner_.UserDataFolder();
    std::string e(1, static_cast<char>(op::kUserDataFolder));
    PutString(e, s);
    Emit(e);
    return s;
}

std::string RecordingPlatform::UserRuntimeFolder() {
    std::string s = inner_.UserRuntimeFolder();
    std::string e(1, static_cast<char>(op::kUserRuntimeFolder));
    PutString(e, s);
    Emit(e);
    return s;
}

void RecordingPlatform::Note(const std::string& change) {
    std::string e(1, static_cast<char>(op::kScript));
    // A longer change is cut to its first 4096 bytes.
    PutString(e, change.size() <= 4096 ? change : change.substr(0, 4096));
    Emit(e);
}
