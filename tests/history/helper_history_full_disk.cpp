// Runs inside a private mount namespace, with a tiny tmpfs mounted on DIR: keeps one run
// in the history there, fills the file system, plays two fully automatic runs to their
// end in the main window, then makes room and plays a third. Reports, one "key value"
// a line:
//   first_kept 1                   the run kept on the empty disk
//   filled <bytes>                 what the filler took
//   lucky_<n> <text>               the lucky number each run showed (1, 2, 3)
//   sets_<n> <text>                the three sets each run showed, joined by '/'
//   boxes_full <count>             the messages shown after the two runs on the full disk
//   box_text <hex of UTF-8>        the first message's text
//   box_icon <Toolkit::BoxIcon>    its icon
//   boxes_after <count>            the messages after the run once there was room again
//   runs <count> / integrity <text>  the file read afresh at the end
//   helper_history_full_disk DIR
#include "FakeServices.h"
#include "RunDriver.h"

#include "history/HistoryStore.h"
#include "toolkit/RunHistory.h"
#include "ui/windows/frmLOTO.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr qint64 kPage = 4096;
constexpr int kSaveWaitMs = 5000;

void print(const char* key, const QString& value)
{
    std::printf("%s %s\n", key, value.toUtf8().constData());
    std::fflush(stdout);
}

// Writes into `path` until the file system says no more; returns the bytes written.
qint64 fillWith(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    static const char block[kPage] = {};
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block, sizeof block);
        if (n <= 0)
            break;
        total += n;
    }
    ::close(fd);
    return total;
}

class Session : protected FakeServices {
public:
    explicit Session(const QString& historyPath)
        : m_history([historyPath] { return HistoryLocation{historyPath, HistoryLocation::Folder::Existing}; })
    {
        m_clock.setToday(Ymd{2026, 12, 20});
        m_clock.setSecondsOfDay(20 * 3600 + 15 * 60);
        m_window = std::make_unique<frmLOTO>(AppServices{m_toolkit, m_clock, m_random, m_modMain, &m_history}, nullptr,
                                             RouletteRun::Drive::Manual);
        m_window->show();
        m_window->findChild<QRadioButton*>(QStringLiteral(u"Option2(0)"))->click();
    }

    // Plays one run to its end and waits until its save has been tried (the save
    // follows from the event loop once the lucky number is shown).
    bool playRun(int n)
    {
        m_window->findChild<QPushButton*>(QStringLiteral(u"comStart"))->click();
        RouletteRun& run = m_window->run();
        advanceRunUntil(run, m_clock, [&run] { return !run.isRunning(); });
        if (run.isRunning())
            return false;
        QElapsedTimer waited;
        waited.start();
        // Any save has been tried once no event is left for the window (a bounded wait).
        while (waited.elapsed() < kSaveWaitMs / 10)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        print(QStringLiteral("lucky_%1").arg(n).toUtf8().constData(),
              m_window->findChild<QLabel*>(QStringLiteral(u"Label6"))->text());
        QStringList sets;
        for (int i = 0; i < kSetsPerRun; ++i)
            sets << m_window->findChild<QLabel*>(QStringLiteral(u"lbansbox(%1)").arg(i))->text().trimmed();
        print(QStringLiteral("sets_%1").arg(n).toUtf8().constData(), sets.join(u'/'));
        return true;
    }

    const QList<RecordingToolkit::Box>& boxes() const { return m_toolkit.boxes; }

private:
    RunHistory m_history;
    std::unique_ptr<frmLOTO> m_window;
};

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: helper_history_full_disk DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString path = dir.filePath(QString::fromUtf16(kHistoryFileName));
    {
        HistoryStore store(HistoryLocation{path, HistoryLocation::Folder::Existing});
        KeptRun run;
        run.when = QDateTime(QDate(2026, 12, 19), QTime(9, 0));
        run.sets = {LotoSet{1, 2, 3, 4, 5}, LotoSet{6, 7, 8, 9, 10}, LotoSet{11, 12, 13, 14, 15}};
        run.luckyNumber = 7;
        print("first_kept", store.keepRun(run).ok() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    const QString filler = dir.filePath(QStringLiteral("filler"));
    {
        Session session(path);
        print("filled", QString::number(fillWith(filler)));
        if (!session.playRun(1) || !session.playRun(2))
            return 3;
        print("boxes_full", QString::number(session.boxes().size()));
        if (!session.boxes().isEmpty()) {
            print("box_text", QString::fromLatin1(session.boxes().first().text.toUtf8().toHex()));
            print("box_icon", QString::number(static_cast<int>(session.boxes().first().icon)));
        }
        const qsizetype shown = session.boxes().size();
        QFile::remove(filler);
        if (!session.playRun(3))
            return 3;
        print("boxes_after", QString::number(session.boxes().size() - shown));
    }
    {
        HistoryStore store(HistoryLocation{path, HistoryLocation::Folder::Existing});
        print("runs", QString::number(store.runCount()));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        QString integrity = QStringLiteral("unopened");
        if (db.open()) {
            QSqlQuery query(db);
            integrity = query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next() ? query.value(0).toString()
                                                                                            : QStringLiteral("unread");
        }
        print("integrity", integrity);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return 0;
}
