// hold_file FILE MARKER MS
//
// Another program that holds FILE open as a virus scanner or a sync client does: for
// reading, sharing it with nobody. Once it holds the file it writes MARKER; it lets the
// file go MS milliseconds after a save of FILE has begun (a temporary file FILE.saving-*
// beside it has appeared). Exits 0 when it saw the save begin, 3 when no save began
// within its deadline, 2 when it could not open FILE.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// How long the helper waits for a save to begin: a deadline, not a measure.
constexpr DWORD kDeadlineMs = 120000;
constexpr DWORD kPollMs = 2;

bool saveHasBegun(const std::wstring& file)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((file + L".saving-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    const std::wstring file = argv[1];
    const DWORD holdMs = static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10));
    const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE)
        return 2;
    const HANDLE marker = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker == INVALID_HANDLE_VALUE)
        return 2;
    CloseHandle(marker);
    const ULONGLONG start = GetTickCount64();
    while (!saveHasBegun(file)) {
        if (GetTickCount64() - start > kDeadlineMs) {
            CloseHandle(held);
            return 3;
        }
        Sleep(kPollMs);
    }
    Sleep(holdMs);
    CloseHandle(held);
    return 0;
}
