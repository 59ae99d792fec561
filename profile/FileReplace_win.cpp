#include "profile/FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <string>

#include <windows.h>
#include <aclapi.h>

namespace FileReplace {

namespace {

std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

QString systemTextOf(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text = length > 0 ? QString::fromWCharArray(buffer, static_cast<qsizetype>(length)).trimmed() : QString();
    ::LocalFree(buffer);
    return text;
}

SaveFailure failureOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return SaveFailure::DiskFull;
    case ERROR_ACCESS_DENIED:
        return SaveFailure::FolderNotWritable;
    case ERROR_SHARING_VIOLATION:  // another program has the file open and shares it with no writer
    case ERROR_LOCK_VIOLATION:     // or has locked a part of it
    case ERROR_USER_MAPPED_FILE:
        return SaveFailure::FileInUse;
    case ERROR_WRITE_PROTECT:
        return SaveFailure::ReadOnlyFileSystem;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:  // a file stands where a folder of the path should be
        return SaveFailure::FolderMissing;
    case ERROR_FILE_TOO_LARGE:
        return SaveFailure::FileTooLarge;
    default:
        return SaveFailure::SystemError;
    }
}

Outcome failed(DWORD error, SaveFailure failure, const QString& folder = QString())
{
    return Outcome{failure, static_cast<int>(error), systemTextOf(error),
                   folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder)};
}

Outcome failed(DWORD error, const QString& folder = QString()) { return failed(error, failureOf(error), folder); }

// Closes a handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    void reset(HANDLE handle)
    {
        close();
        m_handle = handle;
    }
    // 0, or the error of the failing CloseHandle.
    DWORD close()
    {
        DWORD error = 0;
        if (valid() && !::CloseHandle(m_handle))
            error = ::GetLastError();
        m_handle = INVALID_HANDLE_VALUE;
        return error;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

bool writeAll(HANDLE file, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.constData() + done, chunk, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

// A name for the temporary file: the target's name, a dot and random letters and
// digits, the pattern isTemporaryName() recognises. The randomness only keeps names
// apart; it has nothing to do with the draw.
QString temporaryNameFor(const QString& target)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + QString::fromUtf16(kTemporaryInfix);
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        name += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kAlphabet - 1))]);
    return name;
}

// Whether the file is owned by the user this process runs as.
bool ownedByMe(const std::wstring& path)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool mine = false;
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::string buffer(size, '\0');
        if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
            const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
            mine = ::EqualSid(user->User.Sid, owner) != 0;
        }
        ::CloseHandle(token);
    }
    ::LocalFree(descriptor);
    return mine;
}

// Removes the temporary files that saves killed before their rename left beside the
// target: this user's own plain files of the temporary name pattern, in that folder
// alone. Links (reparse points), folders and other users' files are left alone.
void removeLeftovers(const QString& folder, const QString& fileName)
{
    const std::wstring pattern =
        wide(QDir(folder).filePath(fileName + QString::fromUtf16(kTemporaryInfix) + QString(kTemporarySuffixLength, u'?')));
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
        if ((found.dwFileAttributes & kNotPlain) != 0 || !isTemporaryName(name, fileName))
            continue;
        const std::wstring path = wide(QDir(folder).filePath(name));
        if (ownedByMe(path))
            ::DeleteFileW(path.c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

Outcome replaceFile(const QString& path, const QByteArray& bytes)
{
    const QString target = finalTarget(path);
    const std::wstring targetName = wide(target);
    const DWORD attributes = ::GetFileAttributesW(targetName.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return failed(ERROR_ALREADY_EXISTS, SaveFailure::FolderInTheWay);
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // Windows refuses to write a read-only file to everyone, administrators
        // included; asked directly, so that an emulation that lets a privileged user
        // through (Wine run as root) refuses it too.
        return failed(ERROR_ACCESS_DENIED, SaveFailure::FileNotWritable);
    }
    if (replacing) {
        // The move below would fail over a read-only file or one that another program
        // holds open anyway, after the new bytes were written; asking first for the
        // access the move needs (writing, and deleting the old entry) honours the
        // file's access list and the other program's sharing, and names the cause.
        Handle probe(::CreateFileW(targetName.c_str(), GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.valid()) {
            const DWORD error = ::GetLastError();
            return error == ERROR_ACCESS_DENIED ? failed(error, SaveFailure::FileNotWritable) : failed(error);
        }
    }

    // A temporary file beside the target, moved over it once complete: a failure or a
    // kill at any moment leaves the old file whole.
    constexpr int kNameTries = 100;
    QString temporary;
    Handle file(INVALID_HANDLE_VALUE);
    for (int i = 0; i < kNameTries && !file.valid(); ++i) {
        temporary = temporaryNameFor(target);
        file.reset(::CreateFileW(wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!file.valid())
        return failed(::GetLastError());
    const std::wstring temporaryName = wide(temporary);
    bool done = writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get());
    DWORD error = done ? 0 : ::GetLastError();
    const DWORD closeError = file.close();
    if (done && closeError != 0) {
        done = false;
        error = closeError;
    }
    // The attributes a user may have set on the old file (hidden, not indexed) stay;
    // read-only never reaches here.
    constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (done && replacing && (attributes & kKeptAttributes) != 0)
        ::SetFileAttributesW(temporaryName.c_str(), attributes & kKeptAttributes);
    // Write-through: the move is on the disk when the call returns.
    if (done && !::MoveFileExW(temporaryName.c_str(), targetName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        done = false;
        error = ::GetLastError();
    }
    if (!done) {
        ::DeleteFileW(temporaryName.c_str());
        return failed(error);
    }
    const QFileInfo info(target);
    removeLeftovers(info.path(), info.fileName());
    return Outcome{};
}

Outcome createFolders(const QString& folder)
{
    // Each missing folder on the way is made in turn, so that a failure names the one
    // that could not be made. The drive ("C:") or the share ("//server/share") is
    // where the walk starts.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    qsizetype from = 0;
    if (clean.startsWith(QStringLiteral("//"))) {
        const qsizetype share = clean.indexOf(u'/', 2);
        from = share < 0 ? clean.size() : clean.indexOf(u'/', share + 1);
        if (from < 0)
            from = clean.size();
        ++from;
    } else {
        const qsizetype first = clean.indexOf(u'/');
        from = first < 0 ? clean.size() : first + 1;
    }
    for (;;) {
        const qsizetype slash = from > clean.size() ? -1 : clean.indexOf(u'/', from);
        const QString step = slash < 0 ? clean : clean.first(slash);
        from = slash + 1;
        const std::wstring stepName = wide(step);
        const DWORD attributes = ::GetFileAttributesW(stepName.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                return failed(ERROR_DIRECTORY, SaveFailure::FolderMissing, step);
        } else if (!::CreateDirectoryW(stepName.c_str(), nullptr)) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_ALREADY_EXISTS || !QFileInfo(step).isDir())
                return failed(error, step);
        }
        if (slash < 0)
            return Outcome{};
    }
}

}  // namespace FileReplace
