// soruveka.com, the program's command-line face on Windows. soruveka.exe is a GUI
// program: started from a console, cmd does not wait for it and it has no console of
// its own to answer in. For the command `soruveka` cmd finds this console program
// first (.COM comes before .EXE in PATHEXT); it starts soruveka.exe beside it with the
// same arguments, hands on what that writes to its standard output and error, and
// ends with its exit status. Started from Explorer or the Start menu, soruveka.exe
// runs directly and no console window opens.
//
// soruveka.exe writes UTF-8 with a byte-order mark and CR LF into the pipes this
// program gives it. To a console the text goes through WriteConsoleW, which shows
// every character whatever the console's code page; to a file or a pipe the bytes go
// on as they are, the mark left out where a file already holds text.
//
// Only the Windows API: no runtime library DLL is needed beside it.
#include <windows.h>

namespace {

constexpr wchar_t kProgramExtension[] = L".exe";
constexpr DWORD kPathCapacity = 32768;         // the longest path Windows knows, in UTF-16 units
constexpr DWORD kChunk = 4096;                 // bytes read from a pipe at a time
constexpr DWORD kDrainAfterEndMs = 2000;       // what is still in the pipes once the program has ended
constexpr int kStartFailedStatus = 127;        // as a Unix shell ends for a program it cannot run
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr char kStartFailedText[] =
    "soruveka: soruveka.exe を起動できません。このプログラムと同じフォルダーにあるか確かめてください。\r\n"
    "soruveka: cannot start soruveka.exe; check that it lies in the same folder as this program.\r\n";

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// A file that already holds text, where a second byte-order mark would land inside it.
bool isFileWithText(HANDLE handle)
{
    LARGE_INTEGER position{};
    return GetFileType(handle) == FILE_TYPE_DISK && SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT) != 0
        && position.QuadPart > 0;
}

bool writeBytes(HANDLE handle, const char* bytes, DWORD size)
{
    while (size > 0) {
        DWORD written = 0;
        if (WriteFile(handle, bytes, size, &written, nullptr) == 0 || written == 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

// The number of bytes at the start of `bytes` that form whole UTF-8 characters; the
// rest is the beginning of a character whose other bytes are still in the pipe.
DWORD wholeCharacters(const unsigned char* bytes, DWORD size)
{
    DWORD start = size;
    for (DWORD back = 0; back < 4 && start > 0; ++back) {
        --start;
        const unsigned char byte = bytes[start];
        if ((byte & 0xC0) != 0x80) {
            const DWORD length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
            return start + length <= size ? size : start;
        }
    }
    return size;
}

bool writeToConsole(HANDLE console, const unsigned char* bytes, DWORD size)
{
    wchar_t wide[kChunk + 4];
    const int count = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(size), wide,
                                          static_cast<int>(kChunk + 4));
    DWORD written = 0;
    return count <= 0 || WriteConsoleW(console, wide, static_cast<DWORD>(count), &written, nullptr) != 0;
}

// One stream of the program, from its pipe to where this program's stream leads.
struct Relay {
    HANDLE from = nullptr;
    HANDLE to = nullptr;
};

DWORD WINAPI relay(void* parameter)
{
    const Relay& stream = *static_cast<const Relay*>(parameter);
    const bool console = isConsole(stream.to);
    bool atStart = true;
    bool dropMark = console || isFileWithText(stream.to);
    // A character cut at the end of one read waits here for its other bytes.
    unsigned char buffer[kChunk + 4];
    DWORD held = 0;
    for (;;) {
        DWORD read = 0;
        if (ReadFile(stream.from, buffer + held, kChunk, &read, nullptr) == 0 || read == 0)
            break;
        DWORD size = held + read;
        const unsigned char* bytes = buffer;
        if (atStart && size >= sizeof kByteOrderMark) {
            atStart = false;
            if (dropMark && bytes[0] == kByteOrderMark[0] && bytes[1] == kByteOrderMark[1] && bytes[2] == kByteOrderMark[2]) {
                bytes += sizeof kByteOrderMark;
                size -= sizeof kByteOrderMark;
            }
        } else if (atStart) {
            held = size;  // too little yet to tell a mark
            continue;
        }
        if (console) {
            const DWORD whole = wholeCharacters(bytes, size);
            writeToConsole(stream.to, bytes, whole);
            held = size - whole;
            MoveMemory(buffer, bytes + whole, held);
        } else {
            writeBytes(stream.to, reinterpret_cast<const char*>(bytes), size);
            held = 0;
        }
    }
    if (held > 0) {
        if (console)
            writeToConsole(stream.to, buffer, held);
        else
            writeBytes(stream.to, reinterpret_cast<const char*>(buffer), held);
    }
    return 0;
}

void reportStartFailure()
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    const DWORD size = sizeof kStartFailedText - 1;
    if (isConsole(error))
        writeToConsole(error, reinterpret_cast<const unsigned char*>(kStartFailedText), size);
    else
        writeBytes(error, kStartFailedText, size);
}

// The command line after the program's own name, as CreateProcess splits that name
// off: up to the closing quote when it starts with one, else up to the first blank.
const wchar_t* argumentsOf(const wchar_t* line)
{
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

}  // namespace

int main()
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);

    // soruveka.exe is this program's own path with the other extension.
    static wchar_t program[kPathCapacity];
    const DWORD length = GetModuleFileNameW(nullptr, program, kPathCapacity);
    wchar_t* dot = nullptr;
    for (wchar_t* c = program; c < program + length; ++c) {
        if (*c == L'.')
            dot = c;
        else if (*c == L'\\' || *c == L'/')
            dot = nullptr;
    }
    if (length == 0 || length >= kPathCapacity - 8 || dot == nullptr) {
        reportStartFailure();
        return kStartFailedStatus;
    }
    lstrcpyW(dot, kProgramExtension);

    // "program" arguments: CreateProcessW may write into it.
    static wchar_t commandLine[2 * kPathCapacity + 4];
    const wchar_t* arguments = argumentsOf(GetCommandLineW());
    if (lstrlenW(program) + lstrlenW(arguments) + 4 > static_cast<int>(sizeof commandLine / sizeof commandLine[0])) {
        reportStartFailure();
        return kStartFailedStatus;
    }
    lstrcpyW(commandLine, L"\"");
    lstrcatW(commandLine, program);
    lstrcatW(commandLine, L"\" ");
    lstrcatW(commandLine, arguments);

    // The program writes into pipes whose reading ends stay here.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Relay streams[2];
    HANDLE writeEnds[2] = {nullptr, nullptr};
    const DWORD which[2] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int i = 0; i < 2; ++i) {
        if (CreatePipe(&streams[i].from, &writeEnds[i], &inheritable, 0) == 0
            || SetHandleInformation(streams[i].from, HANDLE_FLAG_INHERIT, 0) == 0) {
            reportStartFailure();
            return kStartFailedStatus;
        }
        streams[i].to = GetStdHandle(which[i]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = writeEnds[0];
    startup.hStdError = writeEnds[1];
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessW(program, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
    // Only the program holds the writing ends now, so its end is the pipes' end.
    CloseHandle(writeEnds[0]);
    CloseHandle(writeEnds[1]);
    if (ok == 0) {
        reportStartFailure();
        return kStartFailedStatus;
    }
    CloseHandle(started.hThread);

    HANDLE relays[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i)
        relays[i] = CreateThread(nullptr, 0, relay, &streams[i], 0, nullptr);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    // A process the program started may still hold a pipe open: what the program itself
    // wrote is read by then, and nothing more is waited for.
    for (HANDLE thread : relays) {
        if (thread != nullptr)
            WaitForSingleObject(thread, kDrainAfterEndMs);
    }
    return static_cast<int>(status);
}
