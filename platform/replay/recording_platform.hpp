// A platform that records: it forwards every call to the real (or simulated) platform and writes
// each answer the game learns from outside to a recording, in the order the game asked.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/platform.hpp"

struct z_stream_s;

class RecordingPlatform : public Platform {
public:
    // Takes `out` (opened for writing) and writes the header at once.
    RecordingPlatform(Platform& inner, std::FILE* out, int scale);
    ~RecordingPlatform() override;
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

    // Marks the program's end, syncs and closes the file; false when some write failed (a full disk).
    bool Finish();
    // The run replaced the high-score file: a score entered the table.
    bool ScoresSaved() const { return scoresSaved_; }
    // A change the simulation's script made to the state, replayed at the same wait.
    void Note(const std::string& change);

    int64_t Tick() override;
    bool KeyHeld(PollKey k) override;
    bool NextEvent(InputEvent& ev) override;
    MAY_NOT_RETURN void WaitUntil(int64_t tick) override;
    uint64_t SeedEntropy() override;

    void Present(WindowId w, const Image& img) override { inner_.Present(w, img); }
    void PresentChanged(WindowId w, const Image& img, const std::vector<PixelRect>& changed) override {
        inner_.PresentChanged(w, img, changed);
    }
    void ShowHighWindow(bool shown, bool ownedByMain) override { inner_.ShowHighWindow(shown, ownedByMain); }
    void SetMainWindowSize() override { inner_.SetMainWindowSize(); }
    void SetPointer(bool custom) override { inner_.SetPointer(custom); }
    void SetTextInput(bool on) override { inner_.SetTextInput(on); }
    void ShowError(const std::string& message) override { inner_.ShowError(message); }

    TextImage RenderText(const FontSpec& font, const std::string& utf8) override;
    int TextWidth(const FontSpec& font, const std::string& utf8) override;
    int TextHeight(const FontSpec& font) override;

    std::string AssetDir() override { return inner_.AssetDir(); }
    std::string DataDir() override { return inner_.DataDir(); }
    bool LoadPicture(const std::string& path, RgbaPicture& out, std::string& error) override;
    void PlayWave(const std::string& path) override { inner_.PlayWave(path); }
    void StopWave() override { inner_.StopWave(); }
    bool Launch(const std::string& program, const std::string& arg) override;
    bool OpenPage(const std::string& path) override;
    std::string TodayShortDate() override;
    bool IsOnlyInstance() override;
    bool InstalledCopy() override;

    bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max) override;
    bool ReplaceFile(const std::string& path, const std::string& bytes) override;
    bool WriteWholeFile(const std::string& path, const std::string& bytes) override;
    bool FileWritable(const std::string& path) override;
    bool FolderTakesFiles(const std::string& dir) override;
    std::string UserDataFolder() override;
    std::string UserRuntimeFolder() override;

private:
    // One entry, given as its bytes: the same bytes again only count a repeat.
    void Emit(const std::string& entry);
    void Emit(uint8_t op) { Emit(std::string(1, static_cast<char>(op))); }
    void FlushRepeats();
    // Packs what the buffer holds; `flush` is zlib's: Z_NO_FLUSH, Z_SYNC_FLUSH or Z_FINISH.
    void Write(int flush);

    Platform& inner_;
    std::FILE* out_;
    std::unique_ptr<z_stream_s> z_;
    bool failed_ = false;
    bool finished_ = false;
    bool scoresSaved_ = false;
    std::string buffer_;
    std::string last_;  // the latest entry's bytes
    uint64_t repeats_ = 0;
    int64_t lastTick_ = 0;
    int64_t lastWrite_ = 0;
    std::map<std::tuple<std::string, int, bool, bool, std::string>, size_t> texts_;
};
