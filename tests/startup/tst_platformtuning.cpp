#include "startup/PlatformTuning.h"

#include <QTest>
#include <QtGlobal>

// The platform settings made for the program's own windows: in force while the
// application object connects, gone afterwards, and never over the user's own.
class TestPlatformTuning : public QObject {
    Q_OBJECT

private slots:
    void init() { qunsetenv(PlatformTuning::kNoSharedMemory); }
    void cleanup() { qunsetenv(PlatformTuning::kNoSharedMemory); }

    void setWhileAliveAndTakenBack()
    {
        {
            const PlatformTuning tuning;
            QVERIFY(qEnvironmentVariableIsSet(PlatformTuning::kNoSharedMemory));
        }
        // Programs started later, a browser for the winning numbers say, inherit nothing.
        QVERIFY(!qEnvironmentVariableIsSet(PlatformTuning::kNoSharedMemory));
    }

    void theUsersOwnSettingStays_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("set to 1") << QByteArrayLiteral("1");
#ifndef Q_OS_WIN
        // Windows has no empty environment variables: setting one to "" removes it.
        QTest::newRow("set but empty") << QByteArray("");
#endif
    }
    void theUsersOwnSettingStays()
    {
        QFETCH(QByteArray, value);
        qputenv(PlatformTuning::kNoSharedMemory, value);
        {
            const PlatformTuning tuning;
            QCOMPARE(qgetenv(PlatformTuning::kNoSharedMemory), value);
        }
        QVERIFY(qEnvironmentVariableIsSet(PlatformTuning::kNoSharedMemory));
        QCOMPARE(qgetenv(PlatformTuning::kNoSharedMemory), value);
    }
};

QTEST_GUILESS_MAIN(TestPlatformTuning)
#include "tst_platformtuning.moc"
