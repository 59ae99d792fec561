#include "profile/FileReplace_p.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <string>

#include <windows.h>
#include <aclapi.h>

namespace FileReplace {

namespace {

// A path as the wide-character calls take it. Past MAX_PATH (and past the shorter limit
// of CreateDirectoryW, MAX_PATH less room for an 8.3 name) a path goes in with the
// "\\?\" prefix, which lifts the limit whatever the system's long-path setting; such
// a path must be absolute and clean, as cleanPath makes it.
std::wstring wide(const QString& path)
{
    static constexpr qsizetype kLongFrom = MAX_PATH - 12;
    QString native = QDir::toNativeSeparators(path);
    if (native.size() >= kLongFrom && !native.startsWith(QStringLiteral(u"\\\\?\\"))) {
        native = QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
        if (native.startsWith(QStringLiteral(u"\\\\")))
            native = QStringLiteral(u"\\\\?\\UNC\\") + native.sliced(2);  // \\server\share\... -> \\?\UNC\server\share\...
        else
            native = QStringLiteral(u"\\\\?\\") + native;
    }
    return native.toStdWString();
}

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

// Another program may hold a file for a moment just after it was closed or changed:
// a virus scanner, the search indexer or a sync client opens it to read it, often
// sharing it with nobody. A call that meets such a hold is made again after the next
// of these waits; one save has them all, 600 ms in all, and only a hold that outlasts
// them is reported.
constexpr std::array kRetryWaitsMs = {10, 20, 40, 80, 120, 150, 180};

bool isMomentaryHold(DWORD error)
{
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:  // also what a file being scanned or with a delete pending answers
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        return true;
    default:
        return false;
    }
}

// The waits one save may still spend on holds.
class Patience {
public:
    // Calls `attempt` (true on success, the error in GetLastError() otherwise) until
    // it succeeds, fails for another reason, or the waits run out; 0 or the last error.
    template <typename Attempt>
    DWORD call(Attempt attempt)
    {
        for (;;) {
            if (attempt())
                return 0;
            const DWORD error = ::GetLastError();
            if (!isMomentaryHold(error) || m_used == kRetryWaitsMs.size())
                return error;
            ::Sleep(static_cast<DWORD>(kRetryWaitsMs[m_used++]));
        }
    }

private:
    std::size_t m_used = 0;
};

// Asks for the access to `target` that replacing it takes (writing, and deleting the
// old entry), sharing all with whoever has it open: 0, or the error, which is denied
// access where the file's access list refuses it and a sharing violation where
// another program holds it without sharing.
DWORD probeReplace(const std::wstring& target)
{
    Handle probe(::CreateFileW(target.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return probe.valid() ? 0 : ::GetLastError();
}

// What a hold that outlasted the retries is, to the user: the file is in use. Denied
// access counts so only where the file's own access list was seen to allow the save
// (the probe before); a folder this user may not write fails earlier, at the
// temporary file.
SaveFailure failureOfReplace(DWORD error)
{
    return isMomentaryHold(error) ? SaveFailure::FileInUse : failureOf(error);
}

// Wine's ReplaceFileW is no such replace: it moves the old file aside to a name of
// GetTempFileNameW's before it moves the new one in, so that for a moment the path
// holds neither, and it leaves that name's empty file behind when the old file is
// held. Under Wine (which names itself by ntdll's wine_get_version) the file is
// therefore renamed over the old one, which Wine does in one step.
bool replaceFileIsWhole()
{
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return !wine;
}

// Puts `temporary` in the place of `target`. An existing target is replaced with
// ReplaceFileW, which keeps what the user or the system gave the old file and the
// new one would lack: its access list and owner, its alternate data streams, its
// creation time, its attributes (hidden, not indexed, compressed, encrypted) and its
// short name. Where the file system offers no ReplaceFileW (some network shares), or
// there is no target yet, the file is renamed over it with MoveFileExW. Either way the
// target holds the old file whole or the new one whole at every moment. 0 or the error.
DWORD putInPlace(const std::wstring& temporary, const std::wstring& target, bool replacing, Patience& patience)
{
    const auto move = [&] { return ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0; };
    if (!replacing || !replaceFileIsWhole())
        return patience.call(move);
    return patience.call([&] {
        if (::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                           nullptr, nullptr))
            return true;
        switch (::GetLastError()) {
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
        case ERROR_INVALID_PARAMETER:
            return move();
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
            // The old file was moved aside, but the new one not into its place: it
            // goes there now, so that the path is not left empty.
            return move();
        default:
            return false;
        }
    });
}

// A rename is on the disk only once the folder's entries are: MOVEFILE_WRITE_THROUGH
// flushes only a move that is done as a copy, and ReplaceFileW flushes nothing, so the
// folder itself is flushed through a handle to it. FlushFileBuffers takes a folder
// handle with write access on NTFS and ReFS; FAT and exFAT, and the network
// redirector for most shares, refuse it (ERROR_INVALID_FUNCTION, ERROR_NOT_SUPPORTED,
// ERROR_INVALID_PARAMETER, or denied access to open the folder for writing), and
// there the rename stands as the file system keeps it: such a folder is passed over.
// 0 or the error of a flush that failed for another reason.
DWORD flushFolder(const QString& folder)
{
    Handle handle(::CreateFileW(wide(folder).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid())
        return 0;
    if (::FlushFileBuffers(handle.get()))
        return 0;
    const DWORD error = ::GetLastError();
    switch (error) {
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_PARAMETER:
    case ERROR_ACCESS_DENIED:
        return 0;
    default:
        return error;
    }
}

}  // namespace

namespace Platform {

Placed placeFile(const QString& target, const QByteArray& bytes)
{
    const std::wstring targetName = wide(target);
    const DWORD attributes = ::GetFileAttributesW(targetName.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Placed{failed(ERROR_ALREADY_EXISTS, SaveFailure::FolderInTheWay)};
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // Windows refuses to write a read-only file to everyone, administrators
        // included; asked directly, so that an emulation that lets a privileged user
        // through (Wine run as root) refuses it too.
        return Placed{failed(ERROR_ACCESS_DENIED, SaveFailure::FileNotWritable)};
    }
    Patience patience;
    if (replacing) {
        // The replace below would fail over a file whose access list denies this user
        // writing or deleting it, after the new bytes were written; asking first for
        // that access honours the list and names the cause. Another program's hold is
        // no verdict yet: the replace waits for it a moment.
        const DWORD error = patience.call([&] {
            const DWORD probed = probeReplace(targetName);
            ::SetLastError(probed);
            return probed == 0 || probed == ERROR_SHARING_VIOLATION || probed == ERROR_LOCK_VIOLATION;
        });
        if (error == ERROR_ACCESS_DENIED)
            return Placed{failed(error, SaveFailure::FileNotWritable)};
        if (error != 0)
            return Placed{failed(error)};
    }

    // A temporary file beside the target, put in its place once complete: a failure or
    // a kill at any moment leaves the old file whole.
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
        return Placed{failed(::GetLastError())};
    const std::wstring temporaryName = wide(temporary);
    bool done = writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get());
    DWORD error = done ? 0 : ::GetLastError();
    const DWORD closeError = file.close();
    if (done && closeError != 0) {
        done = false;
        error = closeError;
    }
    // The attributes a user may have set on the old file (hidden, not indexed) stay
    // where the file is moved rather than replaced; read-only never reaches here.
    constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (done && replacing && (attributes & kKeptAttributes) != 0)
        ::SetFileAttributesW(temporaryName.c_str(), attributes & kKeptAttributes);
    if (!done) {
        ::DeleteFileW(temporaryName.c_str());
        return Placed{failed(error)};
    }
    error = putInPlace(temporaryName, targetName, replacing, patience);
    if (error != 0) {
        ::DeleteFileW(temporaryName.c_str());
        // A held file makes the replace fail with denied access as often as with a
        // sharing violation; asking for the file as the replace does tells which.
        if (replacing && isMomentaryHold(error)) {
            const DWORD probed = probeReplace(targetName);
            if (isMomentaryHold(probed))
                error = probed;
        }
        return Placed{failed(error, failureOfReplace(error))};
    }
    error = flushFolder(QFileInfo(target).path());
    return Placed{error != 0 ? failed(error) : Outcome{}, true};
}

bool isOwnPlainFile(const QString& path)
{
    const std::wstring name = wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotPlain) == 0 && ownedByMe(name);
}

void removeFile(const QString& path)
{
    ::DeleteFileW(wide(path).c_str());
}

qsizetype rootLength(const QString& clean)
{
    if (clean.startsWith(QStringLiteral("//"))) {
        const qsizetype share = clean.indexOf(u'/', 2);
        qsizetype end = share < 0 ? clean.size() : clean.indexOf(u'/', share + 1);
        if (end < 0)
            end = clean.size();
        return end + 1;
    }
    const qsizetype first = clean.indexOf(u'/');
    return first < 0 ? clean.size() : first + 1;
}

Outcome makeFolder(const QString& step)
{
    const std::wstring stepName = wide(step);
    const DWORD attributes = ::GetFileAttributesW(stepName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Outcome{} : failed(ERROR_DIRECTORY, SaveFailure::FolderMissing, step);
    if (!::CreateDirectoryW(stepName.c_str(), nullptr)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS || !QFileInfo(step).isDir())
            return failed(error, step);
    }
    return Outcome{};
}

}  // namespace Platform

}  // namespace FileReplace

