#include "startup/CommandLineIo.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

constexpr wchar_t kBoxTitle[] = L"ぽるかな";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool writeBytes(HANDLE handle, const QByteArray& bytes)
{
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

// A file that already holds text, where a byte-order mark would land inside it.
bool isFileWithText(HANDLE handle)
{
    LARGE_INTEGER position{};
    return GetFileType(handle) == FILE_TYPE_DISK && SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT) != 0
        && position.QuadPart > 0;
}

// A console reads UTF-16 whatever its code page. A file or a pipe gets UTF-8 with a
// byte-order mark and CR LF, which both `type` and Notepad read as it is meant;
// soruveka.com (program/console.cpp) hands the bytes on to its console or file.
bool writeTo(HANDLE handle, const QString& text)
{
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != 0) {
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        return WriteConsoleW(handle, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }
    QByteArray bytes = isFileWithText(handle) ? QByteArray() : QByteArray(kByteOrderMark);
    bytes += QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n")).toUtf8();
    return writeBytes(handle, bytes);
}

// The standard handle `which` when it leads somewhere: a console, a file or a pipe
// that the starting program set up (soruveka.com, a redirection). Started from
// Explorer, a shortcut or a console without soruveka.com (cmd does not wait for a
// GUI program, so an answer there would land on its next prompt), there is none, or
// none that takes the text.
bool deliverTo(DWORD which, const QString& text)
{
    if (text.isEmpty())
        return true;
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN)
        return false;
    return writeTo(handle, text);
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
