#include "base/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#endif

namespace {

constexpr char kHoldLockArg[] = "--hold-lock";

// These words are the protocol between the processes: the child prints one of them, and the tests
// compare it with m_holderSaid.
const char* ResultName(SingleInstance::Result result)
{
    switch (result) {
    case SingleInstance::Result::First: return "First";
    case SingleInstance::Result::AlreadyRunning: return "AlreadyRunning";
    case SingleInstance::Result::NoLock: return "NoLock";
    }
    return "?";
}

// The child's part: take the lock in `lockDir`, report, and hold it until
// stdin closes or the process is killed.
int holdLock(const char* lockDir)
{
    const SingleInstance instance(QString::fromLocal8Bit(lockDir));
    std::printf("%s\n", ResultName(instance.result()));
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

#ifdef Q_OS_WIN
// This process's user, read here as the installer would: a TOKEN_USER buffer.
std::string tokenUser()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        buffer.clear();
    CloseHandle(token);
    return buffer;
}

PSID userSid(const std::string& user) { return reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid; }

// The program's own mutex, by the name the installer looks for: "Local\soruveka-<SID>".
std::wstring programMutexName(PSID user)
{
    wchar_t* sid = nullptr;
    if (!ConvertSidToStringSidW(user, &sid))
        return {};
    std::wstring name = L"Local\\" + QStringLiteral(SORUVEKA_INSTANCE_MUTEX_PREFIX).toStdWString() + sid;
    LocalFree(sid);
    return name;
}
#endif

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    // A second process holding the lock of `lockDir`; empty when it failed to start.
    std::unique_ptr<QProcess> startHolder(const QString& lockDir)
    {
        // The caller owns the child. On the early return below, the QProcess destructor kills a
        // child that did start, so none is left holding a lock.
        auto holder = std::make_unique<QProcess>();
        holder->start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHoldLockArg), lockDir});
        // Waiting for the printed line, not just for the start, makes sure the child has finished
        // its attempt at the lock before the test makes its own.
        if (!holder->waitForStarted(10000) || !holder->waitForReadyRead(10000))
            return nullptr;
        m_holderSaid = QString::fromLatin1(holder->readLine().trimmed());
        return holder;
    }
    // What the last started child reported; tests check it for "First" before relying on the lock
    // being held.
    QString m_holderSaid;

private slots:
    void secondInstanceInTheSameProcessSeesItTaken()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        {
            const SingleInstance first(dir.path());
            QCOMPARE(first.result(), SingleInstance::Result::First);
            // Taken while the first is still alive. The inner block then destroys both, so the
            // lock is free for the third instance.
            const SingleInstance second(dir.path());
            QCOMPARE(second.result(), SingleInstance::Result::AlreadyRunning);
        }
        // Released at the end of the first one's life.
        const SingleInstance again(dir.path());
        QCOMPARE(again.result(), SingleInstance::Result::First);
    }

    void anotherProcessHoldingTheLockBlocks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto holder = startHolder(dir.path());
        QVERIFY(holder);
        QCOMPARE(m_holderSaid, QStringLiteral("First"));
        {
            const SingleInstance second(dir.path());
            QCOMPARE(second.result(), SingleInstance::Result::AlreadyRunning);
        }
        // Closing the child's input ends its getchar loop, so it leaves through holdLock with exit
        // code 0 and releases the lock in the normal way.
        holder->closeWriteChannel();
        QVERIFY(holder->waitForFinished(10000));
        QCOMPARE(holder->exitCode(), 0);
        const SingleInstance after(dir.path());
        QCOMPARE(after.result(), SingleInstance::Result::First);
    }

    void aKilledHolderDoesNotBlock()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto holder = startHolder(dir.path());
        QVERIFY(holder);
        QCOMPARE(m_holderSaid, QStringLiteral("First"));
        holder->kill();  // SIGKILL (TerminateProcess): no clean-up of its own
        QVERIFY(holder->waitForFinished(10000));
        // Confirms that the child really died from the kill; a normal exit would have released the
        // lock and proved nothing here.
        QCOMPARE(holder->exitStatus(), QProcess::CrashExit);
#ifndef Q_OS_WIN
        // The lock file stays behind; the next start must see through it.
        QVERIFY(!QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
#endif

        const SingleInstance next(dir.path());
        QCOMPARE(next.result(), SingleInstance::Result::First);
    }

    void releaseRemovesTheLockFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        {
            const SingleInstance instance(dir.path());
            QCOMPARE(instance.result(), SingleInstance::Result::First);
        }
        // Hidden files are listed too, so a lock file with a leading dot would not be missed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void aFreshLockOfAGoneProcessDoesNotBlock()
    {
#ifdef Q_OS_WIN
        QSKIP("a lock file is Unix's; Windows' mutex goes with its process (aKilledHolderDoesNotBlock)");
#endif
        // Left by a crash a moment ago: its age does not matter, only that its
        // process is gone.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString lockPath;
        {
            // The probe is there to learn the lock file's name without writing it into the test.
            // Its block must end before the file is made again below, since a living probe would
            // still hold the lock.
            const SingleInstance probe(dir.path());
            QCOMPARE(probe.result(), SingleInstance::Result::First);
            const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            QCOMPARE(names.size(), 1);
            lockPath = dir.filePath(names.first());
        }
        QFile leftOver(lockPath);
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        QVERIFY(leftOver.write("999999999\n\n\n") > 0);  // no such process id
        // Closing writes out the buffered text, so the next instance reads the whole file.
        leftOver.close();

        const SingleInstance next(dir.path());
        QCOMPARE(next.result(), SingleInstance::Result::First);
    }

    void missingFolderStartsWithoutALock()
    {
#ifdef Q_OS_WIN
        QSKIP("the lock lives in a folder on Unix only; Windows' mutex needs none");
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Two missing levels: the lock can't be made, and the last check makes sure that the
        // attempt did not create the folder.
        const QString missing = dir.filePath(QStringLiteral("gone/deeper"));
        const SingleInstance instance(missing);
        QCOMPARE(instance.result(), SingleInstance::Result::NoLock);
        QVERIFY(!QFile::exists(missing));
    }

    void folderThatIsAFileStartsWithoutALock()
    {
#ifdef Q_OS_WIN
        QSKIP("the lock lives in a folder on Unix only; Windows' mutex needs none");
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("plain"));
        // Opening for writing and closing again is enough to create an empty plain file at the
        // path that is then given as the folder.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const SingleInstance instance(file);
        QCOMPARE(instance.result(), SingleInstance::Result::NoLock);
    }

    void defaultFolderIsTheRuntimeFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("the runtime folder is Unix's; defaultLockIsTheSessionsMutex checks Windows");
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The XDG standard asks for a runtime folder that its owner alone can access, so the
        // temporary one gets exactly those rights.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        {
            const SingleInstance first;
            QCOMPARE(first.result(), SingleInstance::Result::First);
            QVERIFY(!QDir(dir.path()).entryList(QDir::Files).isEmpty());
            // The first instance was given no folder and this one names it outright; their meeting
            // shows that both use the same lock.
            const SingleInstance second(dir.path());
            QCOMPARE(second.result(), SingleInstance::Result::AlreadyRunning);
        }
        // A null array means the variable was not set before, so it is removed again and not left
        // behind as an empty one.
        if (saved.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved);
    }

    void defaultLockIsTheSessionsMutex()
    {
#ifndef Q_OS_WIN
        QSKIP("the session's named mutex is Windows'; defaultFolderIsTheRuntimeFolder checks Unix");
#else
        // Two processes of the session share the program's own lock, and taking it
        // leaves no file behind: not in the home folder, not in the temporary one.
        const QStringList homeBefore = QDir::home().entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const auto holder = startHolder(QString());
        QVERIFY(holder);
        QCOMPARE(m_holderSaid, QStringLiteral("First"));
        {
            const SingleInstance second;
            QCOMPARE(second.result(), SingleInstance::Result::AlreadyRunning);
            // A lock of a named folder is another lock.
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            // Must succeed although the session's lock is still held by the child.
            const SingleInstance other(dir.path());
            QCOMPARE(other.result(), SingleInstance::Result::First);
        }
        QCOMPARE(QDir::home().entryList(QDir::AllEntries | QDir::Hidden | QDir::System), homeBefore);
        // Other programs use the temporary folder meanwhile: only the lock's name is looked for there.
        QVERIFY(QDir::temp().entryList(QStringList{QStringLiteral("soruveka*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
        holder->kill();
        QVERIFY(holder->waitForFinished(10000));
        const SingleInstance after;
        QCOMPARE(after.result(), SingleInstance::Result::First);
#endif
    }

    // The mutex's name holds the user's SID, and its access list grants that user
    // alone: another user of the session neither sees this copy as theirs nor can
    // take its mutex.
    void theMutexIsTheUsersOwn()
    {
#ifndef Q_OS_WIN
        QSKIP("the named mutex is Windows'");
#else
        const std::string user = tokenUser();
        QVERIFY(!user.empty());
        const std::wstring name = programMutexName(userSid(user));
        QVERIFY(!name.empty());
        const SingleInstance instance;
        QCOMPARE(instance.result(), SingleInstance::Result::First);

        HANDLE mutex = OpenMutexW(SYNCHRONIZE | READ_CONTROL, FALSE, name.c_str());
        QVERIFY2(mutex != nullptr, qPrintable(QString::fromStdWString(name)));
        PSID owner = nullptr;
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        QCOMPARE(GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                 nullptr, &dacl, nullptr, &descriptor),
                 DWORD(ERROR_SUCCESS));
        CloseHandle(mutex);
        QVERIFY(owner != nullptr && EqualSid(owner, userSid(user)));
        QVERIFY(dacl != nullptr);
        QCOMPARE(int(dacl->AceCount), 1);
        void* ace = nullptr;
        QVERIFY(GetAce(dacl, 0, &ace));
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        QCOMPARE(int(allowed->Header.AceType), int(ACCESS_ALLOWED_ACE_TYPE));
        QVERIFY(EqualSid(const_cast<DWORD*>(&allowed->SidStart), userSid(user)));
        LocalFree(descriptor);

        // The name of the releases before, shared by every user of the session, is gone.
        QVERIFY(OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\soruveka.single-instance") == nullptr);
#endif
    }

    // An object of the program's name that this user may not open is not a running
    // copy of this user's: the program starts (without a lock), it does not end silently.
    void aMutexThatIsNotTheUsersIsNoRunningCopy()
    {
#ifndef Q_OS_WIN
        QSKIP("the named mutex is Windows'");
#else
        const std::string user = tokenUser();
        QVERIFY(!user.empty());
        const std::wstring name = programMutexName(userSid(user));
        // An access list that grants nobody anything, as another user's would grant this one.
        SECURITY_DESCRIPTOR descriptor{};
        QVERIFY(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
        ACL emptyAcl{};
        QVERIFY(InitializeAcl(&emptyAcl, sizeof emptyAcl, ACL_REVISION));
        QVERIFY(SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyAcl, FALSE));
        SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
        HANDLE squatter = CreateMutexW(&attributes, FALSE, name.c_str());
        QVERIFY(squatter != nullptr);
        QCOMPARE(GetLastError(), DWORD(0));
        {
            const SingleInstance instance;
            QCOMPARE(instance.result(), SingleInstance::Result::NoLock);
        }
        CloseHandle(squatter);
        const SingleInstance after;
        QCOMPARE(after.result(), SingleInstance::Result::First);
#endif
    }
};

// Written out in place of a QTest main macro because the child has to be sent off first: QTest
// would not accept --hold-lock, and a child that ran the tests would start children of its own.
// Without exactly two arguments after the program name, the call is an ordinary test run.
int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], kHoldLockArg) == 0)
        return holdLock(argv[2]);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
