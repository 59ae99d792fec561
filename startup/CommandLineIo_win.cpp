#include "startup/CommandLineIo.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

constexpr wchar_t kBoxTitle[] = L"ぽるかな";
constexpr wchar_t kConsoleOutput[] = L"CONOUT$";

// A console reads UTF-16 whatever its code page; a file or a pipe gets UTF-8.
bool writeTo(HANDLE handle, const QString& text)
{
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != 0) {
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        return WriteConsoleW(handle, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }
    const QByteArray bytes = text.toUtf8();
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (WriteFile(handle, bytes.constData() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) == 0
            || written == 0)
            return false;
        done += written;
    }
    return true;
}

// The standard handle `which` when it leads somewhere: a console, a file or a pipe
// that the starting program set up. A program started from Explorer or a shortcut
// has none.
bool writeToStandardHandle(DWORD which, const QString& text)
{
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN)
        return false;
    return writeTo(handle, text);
}

// The console of the program that started this one (a Command Prompt, PowerShell),
// opened once; false when it was started otherwise.
bool writeToParentConsole(const QString& text)
{
    static const HANDLE console = [] {
        if (AttachConsole(ATTACH_PARENT_PROCESS) == 0)
            return INVALID_HANDLE_VALUE;
        return CreateFileW(kConsoleOutput, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }();
    if (console == INVALID_HANDLE_VALUE)
        return false;
    return writeTo(console, text);
}

bool deliverTo(DWORD which, const QString& text)
{
    if (text.isEmpty())
        return true;
    return writeToStandardHandle(which, text) || writeToParentConsole(text);
}

}  // namespace

QStringList programArguments(int argc, char* argv[])
{
    // argv holds the command line in the ANSI code page, which cannot hold every
    // name; the wide command line can.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        return arguments;
    }
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);
    return arguments;
}

void deliverAnswer(const QString& standardOutput, const QString& standardError)
{
    const bool outputDelivered = deliverTo(STD_OUTPUT_HANDLE, standardOutput);
    const bool errorDelivered = deliverTo(STD_ERROR_HANDLE, standardError);
    if (outputDelivered && errorDelivered)
        return;
    // Started from Explorer, a shortcut or Run: nothing shows text but a box.
    QString shown;
    if (!outputDelivered)
        shown += standardOutput;
    if (!errorDelivered)
        shown += standardError;
    const std::wstring text = shown.trimmed().toStdWString();
    MessageBoxW(nullptr, text.c_str(), kBoxTitle, MB_OK | (errorDelivered ? MB_ICONINFORMATION : MB_ICONERROR));
}
