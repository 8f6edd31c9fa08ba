// One implementation, for both platforms, of text, pictures and the game's files.
#include "platform/common/common_platform.hpp"

#include <cstdio>

#include "platform/common/system.hpp"
#include "platform/common/text.hpp"
#include "platform/os/os.hpp"

CommonPlatform::CommonPlatform() : text_(std::make_unique<TtfText>()) {}

CommonPlatform::~CommonPlatform() = default;

void CommonPlatform::ReleaseText() { text_.reset(); }

TextImage CommonPlatform::RenderText(const FontSpec& font, const std::string& utf8) {
    return text_->Render(font, utf8);
}
int CommonPlatform::TextWidth(const FontSpec& font, const std::string& utf8) { return text_->Width(font, utf8); }
int CommonPlatform::TextHeight(const FontSpec& font) { return text_->Height(font); }

bool CommonPlatform::LoadPicture(const std::string& path, RgbaPicture& out, std::string& error) {
    return LoadRgbaFile(path, out, error);
}

bool CommonPlatform::ReadOrCreateFile(const std::string& path, std::string& bytes, size_t max) {
    // One game at a time runs (the single-instance lock): a temporary file of an earlier start
    // beside the file is a save killed half way, and goes.
    RemoveStaleTemporaries(path);
    std::string why;
    if (::ReadOrCreateFile(path, bytes, max, &why)) return true;
    if (toldUnreadable_.insert(path).second)
        std::fprintf(stderr, "tidebreaker: cannot read %s (%s); it stays as it is, and no score is kept in it\n",
                     path.c_str(), why.c_str());
    return false;
}
bool CommonPlatform::ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string why;
    if (::ReplaceFile(path, bytes, &why)) return true;
    std::fprintf(stderr, "tidebreaker: cannot save %s (%s); it keeps what it held before\n", path.c_str(), why.c_str());
    return false;
}
bool CommonPlatform::WriteWholeFile(const std::string& path, const std::string& bytes) {
    return ::WriteWholeFile(path, bytes);
}
bool CommonPlatform::FileWritable(const std::string& path) { return ::FileWritable(path); }
bool CommonPlatform::FolderTakesFiles(const std::string& dir) { return ::FolderTakesFiles(dir); }
std::string CommonPlatform::UserDataFolder() { return ::UserDataFolder(); }
std::string CommonPlatform::UserRuntimeFolder() { return ::UserRuntimeFolder(); }
// `make install` and the package put this file into the program folder; a build's folder has none.
bool CommonPlatform::InstalledCopy() { return RegularFileExists(DataDir() + "/installed"); }
