#include "FakeServices.h"
#include "RunDriver.h"

#include "history/HistoryStore.h"
#include "toolkit/RunHistory.h"
#include "ui/windows/frmLOTO.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Every run that ends with its lucky number shown is kept; a run ended early is not;
// a history that cannot be written never stops a run and is told once.
class tst_KeptRuns : public QObject, protected FakeServices {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<RunHistory> m_history;

    HistoryLocation location() const
    {
        return HistoryLocation{QDir(m_dir.path()).filePath(QString::fromUtf16(kHistoryFileName)),
                               HistoryLocation::Folder::Existing};
    }
    AppServices services() { return AppServices{m_toolkit, m_clock, m_random, m_modMain, m_history.get()}; }

    std::unique_ptr<frmLOTO> window()
    {
        auto w = std::make_unique<frmLOTO>(services(), nullptr, RouletteRun::Drive::Manual);
        w->show();
        return w;
    }
    static QString luckyText(frmLOTO& w) { return w.findChild<QLabel*>(QStringLiteral(u"Label6"))->text(); }
    bool runToTheEnd(frmLOTO& w)
    {
        w.findChild<QPushButton*>(QStringLiteral(u"comStart"))->click();
        return advanceRunUntil(w.run(), m_clock, [&] { return !w.run().isRunning(); }) || !w.run().isRunning();
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(location().filePath);
        m_history = std::make_unique<RunHistory>([this] { return location(); });
        m_toolkit.boxes.clear();
        m_clock.setToday(Ymd{2026, 12, 20});
        m_clock.setSecondsOfDay(20 * 3600 + 15 * 60 + 7.25);
    }
    void cleanup() { m_history.reset(); }

    void theMenuOpensTheHistoryAboveExit()
    {
        auto w = window();
        auto* menu = w->findChild<QMenu*>(QStringLiteral(u"mnu_file"));
        QVERIFY(menu != nullptr);
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->objectName(), QStringLiteral(u"mnu_History"));
        QCOMPARE(items[0]->text(), QStringLiteral(u"履歴(&Hｸ)"));
        QCOMPARE(items[1]->objectName(), QStringLiteral(u"mnu_End"));
        QVERIFY(items[0]->isEnabled());
    }

    // What the window showed is what is kept: the sets in order, the lucky number,
    // the mode, the weights and the time the run ended.
    void aFinishedRunIsKept()
    {
        auto w = window();
        w->findChild<QRadioButton*>(QStringLiteral(u"Option2(0)"))->click();
        w->findChild<QRadioButton*>(QStringLiteral(u"opWeit2(2)"))->click();
        QVERIFY(runToTheEnd(*w));
        // Kept once the lucky number is on the screen, not within the run's last step.
        QCOMPARE(m_history->store().runCount(), 0);
        QTRY_COMPARE(m_history->store().runCount(), 1);
        const KeptRun kept = m_history->store().fetchRuns(0, 1).first();
        for (int i = 0; i < 3; ++i) {
            const QString shown = w->findChild<QLabel*>(QStringLiteral(u"lbansbox(%1)").arg(i))->text();
            QCOMPARE(KeptRun::setText(kept.sets[static_cast<std::size_t>(i)]).trimmed(), shown.trimmed());
        }
        QCOMPARE(QString::number(kept.luckyNumber), luckyText(*w));
        QCOMPARE(kept.mode, RunMode::FullyAutomatic);
        QCOMPARE(kept.weights, (WeightChoices{0, 2, 1, 0}));
        QCOMPARE(kept.when.date(), QDate(2026, 12, 20));
        QVERIFY(kept.when.time() >= QTime(20, 15, 7));
        QVERIFY(m_toolkit.boxes.isEmpty());

        // A second run is a second row, and a window closed at once after a run
        // still keeps it.
        QVERIFY(runToTheEnd(*w));
        w.reset();
        QCOMPARE(m_history->store().runCount(), 2);
    }

    void aRunEndedEarlyIsNotKept()
    {
        auto w = window();
        w->findChild<QRadioButton*>(QStringLiteral(u"Option2(0)"))->click();
        w->findChild<QPushButton*>(QStringLiteral(u"comStart"))->click();
        QVERIFY(advanceRunUntil(w->run(), m_clock, [&] { return w->run().state() == RouletteRun::State::Pause; }));
        w->close();
        QVERIFY(!w->run().isRunning());
        QTest::qWait(10);
        w.reset();
        QCOMPARE(m_history->store().runCount(), 0);
        QVERIFY(!QFile::exists(location().filePath));
    }

    // A history in a folder that is not there: each run finishes and shows its
    // lucky number, and one message names the file, however many runs follow.
    void aFailingHistoryNeverStopsARun()
    {
        const QString missing = QDir(m_dir.path()).filePath(QStringLiteral(u"gone/") + QString::fromUtf16(kHistoryFileName));
        m_history = std::make_unique<RunHistory>([missing] {
            return HistoryLocation{missing, HistoryLocation::Folder::Existing};
        });
        auto w = window();
        w->findChild<QRadioButton*>(QStringLiteral(u"Option2(0)"))->click();
        for (int run = 0; run < 2; ++run) {
            QVERIFY(runToTheEnd(*w));
            QVERIFY(luckyText(*w) != QStringLiteral(u"00"));
            QTest::qWait(20);
        }
        QCOMPARE(m_toolkit.boxes.size(), 1);
        QVERIFY2(m_toolkit.boxes[0].text.contains(QDir::toNativeSeparators(missing))
                     || m_toolkit.boxes[0].text.contains(missing),
                 qPrintable(m_toolkit.boxes[0].text));
        QCOMPARE(m_toolkit.boxes[0].icon, Toolkit::BoxIcon::Warning);
        QVERIFY(!QFile::exists(missing));
    }
};

QTEST_MAIN(tst_KeptRuns)
#include "tst_keptruns.moc"
