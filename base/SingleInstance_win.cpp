#include "base/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>

#include <windows.h>

namespace {

// "Local\" is the namespace of the user's logon session: another user logged on
// at the same time (fast user switching, a remote session) runs a copy of their own.
constexpr char16_t kMutexPrefix[] = u"Local\\soruveka.single-instance";

QString mutexName(const QString& lockDir)
{
    QString name = QString::fromUtf16(kMutexPrefix);
    if (!lockDir.isEmpty()) {
        // A folder names its own lock; a mutex name may not hold a backslash past
        // the namespace and is at most MAX_PATH long, so the folder goes in as a digest.
        const QByteArray key = QDir::cleanPath(QDir(lockDir).absolutePath()).toLower().toUtf8();
        name += u'.' + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    }
    return name;
}

}  // namespace

// Owns the mutex handle. The mutex is never waited for: holding a handle to it
// is what keeps it, and the system closes the handle when the process ends, so
// a copy that crashed or was killed never blocks the next start.
class SingleInstance::Lock {
public:
    explicit Lock(HANDLE handle) : m_handle(handle) {}
    ~Lock() { CloseHandle(m_handle); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    HANDLE m_handle = nullptr;
};

SingleInstance::SingleInstance(const QString& lockDir)
{
    const std::wstring name = mutexName(lockDir).toStdWString();
    HANDLE handle = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (handle == nullptr) {
        // Another object of that name (not a mutex), or no rights to it: the
        // program starts all the same, as without a runtime folder on Unix.
        m_result = error == ERROR_ACCESS_DENIED ? Result::AlreadyRunning : Result::NoLock;
        return;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        m_result = Result::AlreadyRunning;
        return;
    }
    m_lock = std::make_unique<Lock>(handle);
    m_result = Result::First;
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::release()
{
    m_lock.reset();
}
