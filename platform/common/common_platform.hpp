// What the real and the simulated platform do alike: text through fontconfig and FreeType,
// pictures through stb_image (png_file.cpp), and the game's files on the real file system.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/platform.hpp"

class TtfText;

class CommonPlatform : public Platform {
public:
    CommonPlatform();
    ~CommonPlatform() override;
    CommonPlatform(const CommonPlatform&) = delete;
    CommonPlatform& operator=(const CommonPlatform&) = delete;

    TextImage RenderText(const FontSpec& font, const std::string& utf8) override;
    int TextWidth(const FontSpec& font, const std::string& utf8) override;
    int TextHeight(const FontSpec& font) override;
    bool LoadPicture(const std::string& path, RgbaPicture& out, std::string& error) override;

    bool ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max) override;
    bool ReplaceFile(const std::string& path, const std::string& bytes) override;
    bool WriteWholeFile(const std::string& path, const std::string& bytes) override;
    bool FileWritable(const std::string& path) override;
    bool FolderTakesFiles(const std::string& dir) override;
    std::string UserDataFolder() override;
    std::string UserRuntimeFolder() override;
    bool InstalledCopy() override;

protected:
    TtfText& Text() { return *text_; }
    // Closes the fonts now, while the libraries under them are still up (the SDL platform's end).
    void ReleaseText();

private:
    std::unique_ptr<TtfText> text_;
    std::set<std::string> toldUnreadable_;  // files already named on stderr as unreadable
};
