// One implementation, for both platforms, of text, pictures and the game's files.
#include "platform/common/common_platform.hpp"

#include "platform/common/system.hpp"
#include "platform/common/text.hpp"
#include "platform/posix/files.hpp"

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
    return ::ReadOrCreateFile(path, bytes, max);
}
void CommonPlatform::ReplaceFile(const std::string& path, const std::string& bytes) { ::ReplaceFile(path, bytes); }
bool CommonPlatform::WriteWholeFile(const std::string& path, const std::string& bytes) {
    return ::WriteWholeFile(path, bytes);
}
bool CommonPlatform::FileWritable(const std::string& path) { return ::FileWritable(path); }
bool CommonPlatform::FolderTakesFiles(const std::string& dir) { return ::FolderTakesFiles(dir); }
std::string CommonPlatform::UserDataFolder() { return ::UserDataFolder(); }
std::string CommonPlatform::UserRuntimeFolder() { return ::UserRuntimeFolder(); }
// `make install` and the package put this file into the program folder; a build's folder has none.
bool CommonPlatform::InstalledCopy() { return RegularFileExists(DataDir() + "/installed"); }
