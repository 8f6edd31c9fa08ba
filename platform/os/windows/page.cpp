// The game's page on Windows: ShellExecuteW hands it to the player's browser, the program Windows
// opens .html files with.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// after windows.h, which it needs
#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "platform/os/os.hpp"
#include "platform/os/windows/wide_text.hpp"

namespace os {

long OpenPage(const std::string& path, std::string& why) {
    std::wstring file = Wide(path);
    for (wchar_t& c : file)
        if (c == L'/') c = L'\\';
    // The shell's handlers may need COM; whatever this thread has already stays as it is.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const INT_PTR done =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com)) CoUninitialize();
    if (done > 32) return 0;
    why = done == SE_ERR_NOASSOC ? "no browser opened the game's page" : "cannot show the game's page";
    return -1;
}

}  // namespace os
