#include "base/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>

#include <string>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace {

// "Local\" is the namespace of the logon session; the user's SID in the name gives
// each user of the session a mutex of their own (a second user started with runas
// runs their own copy), and another user's copy can neither take nor hold it. The
// installer finds a running copy by the same name (cmake/AppId.cmake).
constexpr char16_t kNamespace[] = u"Local\\";
constexpr char16_t kPrefix[] = u"" SORUVEKA_INSTANCE_MUTEX_PREFIX;
// What this program asks of a mutex that is there already: to hold it, and to read
// its owner. An elevated copy's mutex carries a high integrity label, which lets a
// copy that is not elevated open it for no more than this.
constexpr DWORD kAccess = SYNCHRONIZE | READ_CONTROL;

// The token's user, a buffer holding a TOKEN_USER; empty when it cannot be read.
std::string tokenUser()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        buffer.clear();
    ::CloseHandle(token);
    return buffer;
}

PSID sidOf(const std::string& user) { return reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid; }

QString sidText(PSID sid)
{
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text))
        return {};
    const QString result = QString::fromWCharArray(text);
    ::LocalFree(text);
    return result;
}

QString mutexName(const QString& sid, const QString& lockDir)
{
    QString name = QString::fromUtf16(kNamespace) + QString::fromUtf16(kPrefix) + sid;
    if (!lockDir.isEmpty()) {
        // A folder names its own lock; a mutex name may not hold a backslash past
        // the namespace and is at most MAX_PATH long, so the folder goes in as a digest.
        const QByteArray key = QDir::cleanPath(QDir(lockDir).absolutePath()).toLower().toUtf8();
        name += u'.' + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    }
    return name;
}

// A security descriptor that makes the user the mutex's owner (an elevated
// administrator's objects would be owned by the Administrators group) and grants
// that user alone every right on it.
class UsersOwn {
public:
    explicit UsersOwn(PSID user)
    {
        const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(user);
        m_acl.assign(aclSize, '\0');
        auto* acl = reinterpret_cast<PACL>(m_acl.data());
        m_valid = ::InitializeAcl(acl, aclSize, ACL_REVISION) && ::AddAccessAllowedAce(acl, ACL_REVISION, MUTEX_ALL_ACCESS, user)
                  && ::InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION)
                  && ::SetSecurityDescriptorOwner(&m_descriptor, user, FALSE)
                  && ::SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE);
        m_attributes.nLength = sizeof m_attributes;
        m_attributes.lpSecurityDescriptor = &m_descriptor;
        m_attributes.bInheritHandle = FALSE;
    }
    bool valid() const { return m_valid; }
    SECURITY_ATTRIBUTES* attributes() { return &m_attributes; }

private:
    std::string m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_valid = false;
};

// Whether the object behind `handle` is owned by `user`.
bool ownedBy(HANDLE handle, PSID user)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return false;
    const bool mine = owner != nullptr && ::EqualSid(owner, user);
    ::LocalFree(descriptor);
    return mine;
}

}  // namespace

// Owns the mutex handle. The mutex is never waited for: holding a handle to it
// is what keeps it, and the system closes the handle when the process ends, so
// a copy that crashed or was killed never blocks the next start.
class SingleInstance::Lock {
public:
    explicit Lock(HANDLE handle) : m_handle(handle) {}
    ~Lock() { ::CloseHandle(m_handle); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    HANDLE m_handle = nullptr;
};

void SingleInstance::LockRelease::operator()(Lock* lock) const
{
    delete lock;
}

SingleInstance::Result SingleInstance::take(const QString& lockDir, LockHandle& lock)
{
    // Without a user to name the mutex after, the program starts all the same, as
    // without a runtime folder on Unix: a second copy then cannot be told apart.
    const std::string user = tokenUser();
    if (user.empty())
        return Result::NoLock;
    const QString sid = sidText(sidOf(user));
    UsersOwn security(sidOf(user));
    if (sid.isEmpty() || !security.valid())
        return Result::NoLock;

    const std::wstring name = mutexName(sid, lockDir).toStdWString();
    HANDLE handle = ::CreateMutexExW(security.attributes(), name.c_str(), 0, kAccess);
    const DWORD error = ::GetLastError();
    if (handle == nullptr) {
        // An object of that name that is no mutex, or one this user has no rights
        // to: not this user's copy, so the program starts all the same.
        return Result::NoLock;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        // Only a mutex of this user's own marks a running copy: one that another
        // user made under this name to keep the program from starting is passed over.
        const bool running = ownedBy(handle, sidOf(user));
        ::CloseHandle(handle);
        return running ? Result::AlreadyRunning : Result::NoLock;
    }
    lock.reset(new Lock(handle));
    return Result::First;
}
