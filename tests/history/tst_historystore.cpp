// The history store on temporary folders: what is kept reads back after the store is
// made anew, the file is made by the first write alone, pages and sort orders are the
// database's, and every fault keeps what the file held.
#include "history/HistoryStore.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// A raw connection of its own to a history file, as another program would open it.
class RawConnection {
public:
    // Qt keeps connections in a registry by name, so the counter gives each object a name of its
    // own: raw-1, raw-2 and so on. Two objects can then be open on one file at the same time.
    explicit RawConnection(const QString& path) : m_name(QStringLiteral("raw-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_open = db.open();
    }
    // The handle used for closing is a temporary that is gone at the end of its statement.
    // removeDatabase must come after that, since Qt warns and breaks queries when a connection is
    // removed while still in use.
    ~RawConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // A copy would share the name, and the first of the two destroyed would take the connection
    // from the other.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return m_open; }
    bool exec(const QString& sql)
    {
        // The false argument keeps Qt from opening the connection by itself, so a failed open
        // stays visible as a failed query.
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql);
    }
    // Gives the first column of the first row. A failed query and an empty result both give an
    // invalid QVariant, which reads as 0 or as an empty string.
    QVariant value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }

private:
    static inline int s_count = 0;
    QString m_name;
    bool m_open = false;
};

// Makes the same run for the same i, three to a day and later as i grows up to the runs used here.
// Run 5 falls on 2 January 2024 at 11:05:35, is manual and has the lucky number 1 + 65 % 31 = 4.
KeptRun sampleRun(int i)
{
    KeptRun run;
    run.when = QDateTime(QDate(2024, 1, 1).addDays(i / 3), QTime(9 + i % 3, i % 60, (i * 7) % 60));
    run.mode = i % 2 == 0 ? RunMode::FullyAutomatic : RunMode::Manual;
    run.weights = {i % 3, (i / 3) % 3, (i / 9) % 3, 2 - i % 3};
    for (int k = 0; k < kSetsPerRun; ++k) {
        LotoSet set{};
        // Steps of 5 reach at most 20, less than 31, so the five numbers of a set differ. Run 5's
        // first set is 5, 10, 15, 20, 25; the numbers wrap past 31, so a set need not be
        // ascending.
        for (int n = 0; n < kSetSize; ++n)
            set[static_cast<std::size_t>(n)] = 1 + (i * 7 + k * 11 + n * 5) % 31;
        run.sets[static_cast<std::size_t>(k)] = set;
    }
    run.luckyNumber = 1 + (i * 13) % 31;
    return run;
}

// The id is left alone, because the store gives a new draw its id.
Draw drawOn(QDate date, const LotoSet& winning, int bonus)
{
    Draw draw;
    draw.date = date;
    draw.winning = winning;
    draw.bonus = bonus;
    return draw;
}

// The temporary folder exists already, so the store has only the file to make.
HistoryLocation locationIn(const QTemporaryDir& dir)
{
    return HistoryLocation{QDir(dir.path()).filePath(QString::fromUtf16(kHistoryFileName)),
                           HistoryLocation::Folder::Existing};
}

// Takes both runs by value, so the ids can be levelled without touching the caller's. A sample run
// has no id from the store yet, while one read back has.
bool runsEqualIgnoringId(KeptRun a, KeptRun b)
{
    a.id = b.id = 0;
    return a == b;
}

// A file of a history with `runs` kept runs.
QByteArray historyBytes(const QTemporaryDir& dir, int runs)
{
    // Works under another name than the real history and removes the file afterwards, so the
    // caller gets the bytes and an empty folder.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("sample.sqlite"));
    {
        // The block closes the store before the file is read and removed; Windows would not remove
        // a file that is still open.
        HistoryStore store(HistoryLocation{path, HistoryLocation::Folder::Existing});
        for (int i = 0; i < runs; ++i)
            store.keepRun(sampleRun(i));
    }
    const QByteArray bytes = readAll(path);
    QFile::remove(path);
    return bytes;
}

// Replaces whatever the file held. A short write counts as a failure, so a test does not go on
// with half its bytes.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

using RunColumn = HistoryStore::RunColumn;
// Lets the column type be used in a test data table, whose values are handled by their metatype.
Q_DECLARE_METATYPE(RunColumn)

class tst_HistoryStore : public QObject {
    Q_OBJECT
private slots:
    void keptRunReadsBackInANewStore()
    {
        QTemporaryDir dir;
        const HistoryLocation location = locationIn(dir);
        const QList<KeptRun> kept{sampleRun(0), sampleRun(1), sampleRun(5)};
        {
            // The first store is destroyed at the end of this block, so what is read below can
            // only come from the file.
            HistoryStore store(location);
            for (const KeptRun& run : kept) {
                const HistoryStatus status = store.keepRun(run);
                QVERIFY2(status.ok(), qPrintable(status.fault.message));
                QVERIFY(status.id > 0);
                QVERIFY(!status.report);
            }
        }
        HistoryStore store(location);
        QCOMPARE(store.runCount(), 3);
        const QList<KeptRun> runs = store.fetchRuns(0, 10);
        QCOMPARE(runs.size(), 3);
        // Newest first.
        QVERIFY(runsEqualIgnoringId(runs[0], kept[2]));
        QVERIFY(runsEqualIgnoringId(runs[1], kept[1]));
        QVERIFY(runsEqualIgnoringId(runs[2], kept[0]));
        // Fetching by id must give the same run as the page did, the id included.
        QCOMPARE(store.run(runs[1].id).value(), runs[1]);
        // The file holds three runs, so an id 100 above the newest belongs to none of them.
        QVERIFY(!store.run(runs[0].id + 100).has_value());
    }

    // Reading a history that is not there, or asking for its notices, makes nothing.
    void nothingIsMadeBeforeTheFirstWrite()
    {
        QTemporaryDir dir;
        // Two folder levels that do not exist yet; the first write has to make both.
        const QString perUser = QDir(dir.path()).filePath(QStringLiteral("data/soruveka"));
        HistoryStore store(HistoryLocation{QDir(perUser).filePath(QString::fromUtf16(kHistoryFileName)),
                                           HistoryLocation::Folder::CreatedOnWrite});
        // A history that is not there opens without a fault and reads as empty.
        QVERIFY(store.open().ok());
        QCOMPARE(store.runCount(), 0);
        QVERIFY(store.fetchRuns(0, 100).isEmpty());
        QVERIFY(store.draws().isEmpty());
        QCOMPARE(store.frequency().runs, 0);
        QCOMPARE(store.check(sampleRun(0)).text(), QStringLiteral(u"未照合"));
        // Looks from the temporary folder itself, so even an empty data folder made by one of the
        // reads would be found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        QVERIFY(store.keepRun(sampleRun(0)).ok());
        QVERIFY(QFileInfo::exists(store.filePath()));
        QVERIFY(!store.filePath().endsWith(QStringLiteral(".dat")));
    }

    void schemaVersionAndDurability()
    {
        QTemporaryDir dir;
        HistoryStore store(locationIn(dir));
        QVERIFY(store.keepRun(sampleRun(0)).ok());
        // Opened while the store is still alive: between its writes the store must hold no lock
        // that keeps others from reading.
        RawConnection raw(store.filePath());
        QVERIFY(raw.isOpen());
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), HistoryStore::kSchemaVersion);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // The rollback journal: nothing but the file stays beside it between writes.
        QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        // A journal left behind after the write would appear here as a second file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf16(kHistoryFileName)});
    }

    // Every page of every sort order is what sorting all runs gives: the column's order,
    // and runs of one value newest first.
    void pagesFollowTheSortOrder_data()
    {
        QTest::addColumn<RunColumn>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        const std::pair<const char*, RunColumn> columns[] = {
            {"when", RunColumn::When},   {"mode", RunColumn::Mode},          {"set 1", RunColumn::Set1},
            {"set 2", RunColumn::Set2},  {"set 3", RunColumn::Set3},         {"lucky", RunColumn::LuckyNumber},
            {"check", RunColumn::Check},
        };
        // Seven columns in two directions make 14 rows, each with a fresh file of its own.
        for (const auto& [name, column] : columns) {
            QTest::addRow("%s ascending", name) << column << Qt::AscendingOrder;
            QTest::addRow("%s descending", name) << column << Qt::DescendingOrder;
        }
    }
    void pagesFollowTheSortOrder()
    {
        QFETCH(RunColumn, column);
        QFETCH(Qt::SortOrder, order);
        QTemporaryDir dir;
        HistoryStore store(locationIn(dir));
        constexpr int kRuns = 40;
        QList<KeptRun> all;
        for (int i = 0; i < kRuns; ++i) {
            KeptRun run = sampleRun(i);
            const HistoryStatus status = store.keepRun(run);
            QVERIFY(status.ok());
            // The store's id is copied back, because the comparison at the end includes it.
            run.id = status.id;
            all.append(run);
        }
        // Draws that give every tier to some run, and leave the last days unchecked.
        QVERIFY(store.addDraw(drawOn(QDate(2024, 1, 3), sampleRun(3).sets[0], 30)).ok());
        // Builds a draw that misses one number of run 9's second set. That set is 13, 18, 23, 28,
        // 2, so the draw becomes 13, 18, 23, 28, 3 with bonus 2: four numbers and the bonus.
        LotoSet four = sampleRun(9).sets[1];
        // Steps to the next number and wraps from 31 to 1. The loop goes on while the new number
        // is already in the set, as a draw may not repeat one.
        four[4] = four[4] % 31 + 1;
        while (std::count(four.begin(), four.end(), four[4]) > 1)
            four[4] = four[4] % 31 + 1;
        QVERIFY(store.addDraw(drawOn(QDate(2024, 1, 5), four, sampleRun(9).sets[1][4])).ok());
        // The last draw. Runs from 10 January on, number 27 and later, have no draw on or after
        // their day and stay unchecked.
        QVERIFY(store.addDraw(drawOn(QDate(2024, 1, 9), {1, 2, 3, 4, 5}, 6)).ok());

        // Works out the sort value in plain C++, apart from the database, so that the store's
        // order is compared with a second reckoning.
        const auto key = [&](const KeptRun& run) -> qint64 {
            switch (column) {
            case RunColumn::When:
                return run.when.toSecsSinceEpoch();
            case RunColumn::Mode:
                return run.mode == RunMode::Manual ? 1 : 0;
            // The subtraction gives the index 0, 1 or 2 and relies on the three set columns
            // following each other in the enum.
            case RunColumn::Set1:
            case RunColumn::Set2:
            case RunColumn::Set3: {
                const LotoSet& set = run.sets[static_cast<std::size_t>(int(column) - int(RunColumn::Set1))];
                // Reads the set as digits in base 32. Numbers up to 31 fit one digit, so comparing
                // keys compares sets number by number from the first: 1, 2, 3, 4, 5 gives 1117317.
                qint64 k = 0;
                for (const int n : set)
                    k = k * 32 + n;
                return k;
            }
            case RunColumn::LuckyNumber:
                return run.luckyNumber;
            case RunColumn::Check: {
                const RunCheck check = store.check(run);
                // Unchecked runs get 0 and checked runs without a prize 1. For the winners the
                // subtraction turns the tier round, so a smaller tier number gives a larger key.
                if (!check.isChecked())
                    return 0;
                const PrizeTier best = check.bestTier();
                return best == PrizeTier::None ? 1 : 6 - int(best);
            }
            }
            return 0;
        };
        QList<KeptRun> expected = all;
        std::stable_sort(expected.begin(), expected.end(), [&](const KeptRun& a, const KeptRun& b) {
            const qint64 ka = key(a);
            const qint64 kb = key(b);
            // The chosen direction applies to the column's value only; equal values fall through
            // to the rules below.
            if (ka != kb)
                return order == Qt::AscendingOrder ? ka < kb : ka > kb;
            // Sorting by time upwards is the one order that also turns its ties round, oldest id
            // first.
            if (column == RunColumn::When && order == Qt::AscendingOrder)
                return a.id < b.id;
            // In the other orders ties go newest first in both directions: the later time, then
            // the higher id.
            return a.when != b.when ? a.when > b.when : a.id > b.id;
        });
        // Guards the sample itself. If the draws no longer produced unchecked, lost and the two
        // top results, the order by check would pass without having been tried on them.
        if (column == RunColumn::Check) {
            // The rows above are meant to reach each kind of outcome.
            QSet<qint64> keys;
            for (const KeptRun& run : all)
                keys.insert(key(run));
            QVERIFY2(keys.contains(0) && keys.contains(1) && keys.contains(5) && keys.contains(4),
                     "the sample misses an outcome");
        }
        QList<KeptRun> paged;
        constexpr int kPage = 7;
        // Offsets run 0, 7, up to 42. The page at 35 is short with 5 rows and the one at 42 lies
        // past the end and must be empty, so the pages add up to exactly 40.
        for (int offset = 0; offset < kRuns + kPage; offset += kPage)
            paged += store.fetchRuns(offset, kPage, column, order);
        QCOMPARE(paged.size(), kRuns);
        for (int i = 0; i < kRuns; ++i)
            QVERIFY2(paged[i] == expected[i],
                     qPrintable(QStringLiteral("row %1: run %2 instead of %3").arg(i).arg(paged[i].id).arg(expected[i].id)));
    }

    void deleteAndClearRuns()
    {
        QTemporaryDir dir;
        HistoryStore store(locationIn(dir));
        // The ids are noted in the order of keeping, which for these samples is also the order of
        // time.
        QList<qint64> ids;
        for (int i = 0; i < 5; ++i)
            ids << store.keepRun(sampleRun(i)).id;
        // Takes out the second and the fourth run; the others keep their ids and come back newest
        // first.
        QVERIFY(store.deleteRuns({ids[1], ids[3]}).ok());
        QList<qint64> left;
        for (const KeptRun& run : store.fetchRuns(0, 10))
            left << run.id;
        QCOMPARE(left, (QList<qint64>{ids[4], ids[2], ids[0]}));
        QVERIFY(store.addDraw(drawOn(QDate(2024, 2, 1), {1, 2, 3, 4, 5}, 6)).ok());
        QVERIFY(store.clearRuns().ok());
        QCOMPARE(store.runCount(), 0);
        // The draws are the user's too: clearing the runs keeps them.
        QCOMPARE(store.draws().size(), 1);
    }

    void drawsAreAddedReplacedEditedAndDeleted()
    {
        QTemporaryDir dir;
        const HistoryLocation location = locationIn(dir);
        HistoryStore store(location);
        const HistoryStatus first = store.addDraw(drawOn(QDate(2024, 3, 7), {3, 9, 14, 22, 30}, 17));
        QVERIFY(first.ok());
        const HistoryStatus second = store.addDraw(drawOn(QDate(2024, 3, 14), {1, 2, 3, 4, 5}, 6));
        QVERIFY(second.ok());
        // The same day again gives that draw new numbers: one draw per day.
        const HistoryStatus again = store.addDraw(drawOn(QDate(2024, 3, 7), {4, 9, 14, 22, 30}, 18));
        // An equal id shows that the draw was changed in place and not deleted and made again.
        QCOMPARE(again.id, first.id);
        // A second store reads the file, so the new numbers are seen to be written and not just
        // remembered by the first.
        QList<Draw> draws = HistoryStore(location).draws();
        QCOMPARE(draws.size(), 2);
        QCOMPARE(draws[0].date, QDate(2024, 3, 14));  // newest first
        QCOMPARE(draws[1].winning, (LotoSet{4, 9, 14, 22, 30}));
        QCOMPARE(draws[1].bonus, 18);

        // The copy carries the id, by which updateDraw finds the draw to change.
        Draw edited = draws[1];
        edited.winning = {31, 30, 29, 28, 27};
        QVERIFY(store.updateDraw(edited).ok());
        QCOMPARE(store.draws()[1], edited);
        // Moved onto the other's day, it takes that day's place.
        edited.date = QDate(2024, 3, 14);
        QVERIFY(store.updateDraw(edited).ok());
        // One draw is left, and it is the edited one with its own id; the draw that had held 14
        // March is gone.
        QCOMPARE(store.draws(), QList<Draw>{edited});
        QVERIFY(store.deleteDraw(edited.id).ok());
        QVERIFY(store.draws().isEmpty());

        // Refused before the file is touched: a repeated number, a bonus out of range.
        QVERIFY(!store.addDraw(drawOn(QDate(2024, 3, 7), {1, 1, 2, 3, 4}, 5)).ok());
        // 32 lies just beyond the highest number, 31.
        QVERIFY(!store.addDraw(drawOn(QDate(2024, 3, 7), {1, 2, 3, 4, 5}, 32)).ok());
        // Neither refused draw left a row behind.
        QVERIFY(store.draws().isEmpty());
    }

    // The draw that decides a run is the first on or after its day; a new draw checks
    // the runs before it at once.
    void runsAreCheckedAgainstTheirDraw()
    {
        QTemporaryDir dir;
        HistoryStore store(locationIn(dir));
        KeptRun run = sampleRun(0);
        run.when = QDateTime(QDate(2024, 4, 10), QTime(20, 0));
        run.sets = {LotoSet{1, 2, 3, 4, 5}, LotoSet{6, 7, 8, 9, 10}, LotoSet{11, 12, 13, 14, 15}};
        QVERIFY(store.keepRun(run).ok());
        QCOMPARE(store.check(run).text(), QStringLiteral(u"未照合"));
        QVERIFY(store.addDraw(drawOn(QDate(2024, 4, 3), {1, 2, 3, 4, 5}, 6)).ok());  // before the run
        QCOMPARE(store.check(run).text(), QStringLiteral(u"未照合"));
        // Added before the draw of 10 April, though its day is later, so the outcome below has to
        // come from the dates and not from the order of adding.
        QVERIFY(store.addDraw(drawOn(QDate(2024, 4, 17), {6, 7, 8, 9, 11}, 10)).ok());
        QVERIFY(store.addDraw(drawOn(QDate(2024, 4, 10), {1, 2, 3, 6, 7}, 5)).ok());  // the run's own day
        // The draw 1, 2, 3, 6, 7 shares three numbers with the first set, 6 and 7 with the second
        // and none with the third. The bonus 5 is in the first set but does not lift three matches
        // above the fourth tier.
        const RunCheck check = store.check(run);
        QCOMPARE(check.draw->date, QDate(2024, 4, 10));
        QCOMPARE(check.sets[0].tier, PrizeTier::Fourth);
        QCOMPARE(check.sets[1].matches, 2);
        QCOMPARE(check.text(), QStringLiteral(u"４等／２個／０個"));
    }

    void numbersAreCounted()
    {
        QTemporaryDir dir;
        HistoryStore store(locationIn(dir));
        KeptRun run = sampleRun(0);
        // Number 1 stands in all three sets, 31 in two and 5 in one. The run is kept twice, so the
        // counts expected below are 6, 4 and 2.
        run.sets = {LotoSet{1, 2, 3, 4, 5}, LotoSet{1, 2, 3, 4, 31}, LotoSet{31, 30, 29, 28, 1}};
        QVERIFY(store.keepRun(run).ok());
        QVERIFY(store.keepRun(run).ok());
        // 1 and 31 change places between the two draws, once winning and once bonus, which shows
        // that bonus numbers are counted apart.
        QVERIFY(store.addDraw(drawOn(QDate(2024, 1, 1), {1, 2, 3, 4, 5}, 31)).ok());
        QVERIFY(store.addDraw(drawOn(QDate(2024, 1, 8), {31, 2, 13, 14, 15}, 1)).ok());
        const NumberFrequency counts = store.frequency();
        QCOMPARE(counts.runs, 2);
        QCOMPARE(counts.draws, 2);
        QCOMPARE(counts.setsCount(1), 6);
        QCOMPARE(counts.setsCount(31), 4);
        QCOMPARE(counts.setsCount(5), 2);
        QCOMPARE(counts.setsCount(6), 0);
        QCOMPARE(counts.drawsCount(1), 1);
        QCOMPARE(counts.drawsCount(2), 2);
        QCOMPARE(counts.drawsCount(31), 1);
        QCOMPARE(counts.bonusCount(31), 1);
        QCOMPARE(counts.bonusCount(1), 1);
        int inSets = 0;
        for (const int n : counts.inSets)
            inSets += n;
        // Each number of each set is counted once: 2 runs of 3 sets of 5 make 30.
        QCOMPARE(inSets, 2 * kSetsPerRun * kSetSize);
    }

    // The count and the number counts a prepared store keeps follow its own writes and
    // another program's: each time they equal those of a store made anew on the file.
    void preparedFiguresFollowEveryWrite()
    {
        QTemporaryDir dir;
        {
            // Another store fills the file and is closed, so the figures that prepare() works with
            // are read from the file and not gathered from the store's own writes.
            HistoryStore filler(locationIn(dir));
            for (int i = 0; i < 20; ++i)
                QVERIFY(filler.keepRun(sampleRun(i)).ok());
        }
        HistoryStore store(locationIn(dir));
        store.prepare();
        // Compares the long-lived store with one made for this step alone, which has nothing
        // remembered. The step's name goes into the warning, so a failure tells which write was
        // not followed.
        const auto sameAsFresh = [&dir, &store](const char* step) {
            HistoryStore fresh(locationIn(dir));
            const NumberFrequency kept = store.frequency();
            const NumberFrequency read = fresh.frequency();
            if (store.runCount() != fresh.runCount() || kept.runs != read.runs || kept.inSets != read.inSets
                || kept.inDraws != read.inDraws || kept.draws != read.draws) {
                qWarning("after %s: %d runs kept, %d in the file", step, store.runCount(), fresh.runCount());
                return false;
            }
            // The order by check, kept between pages, follows each write too.
            constexpr int kAll = 100;
            // 100 is more than the test ever keeps, 22 at most, so one page holds all runs.
            if (store.fetchRuns(0, kAll, RunColumn::Check) != fresh.fetchRuns(0, kAll, RunColumn::Check)) {
                qWarning("after %s: the runs by check are not the file's", step);
                return false;
            }
            return true;
        };
        QVERIFY(sameAsFresh("prepare"));
        QVERIFY(store.keepRuns({sampleRun(30), sampleRun(31)}).ok());
        QVERIFY(sameAsFresh("keeping"));
        const QList<KeptRun> page = store.fetchRuns(0, 5);
        // Two real runs and one id that no run has. The count must fall by the rows really
        // deleted, from 22 to 20, not by the length of the list.
        QVERIFY(store.deleteRuns({page.at(0).id, page.at(3).id, -1}).ok());
        QVERIFY(sameAsFresh("deleting"));
        QVERIFY(store.addDraw(drawOn(QDate(2024, 1, 2), {1, 2, 3, 4, 5}, 6)).ok());
        QVERIFY(sameAsFresh("adding a draw"));
        {
            // These deletes pass the store by, so it has to notice by itself that the file
            // changed. Four runs go, leaving 16, and with the draws gone each run turns unchecked.
            RawConnection other(store.filePath());
            QVERIFY(other.isOpen());
            QVERIFY(other.exec(QStringLiteral("DELETE FROM runs WHERE id IN (SELECT id FROM runs LIMIT 4)")));
            QVERIFY(other.exec(QStringLiteral("DELETE FROM draws")));
        }
        QVERIFY(sameAsFresh("another program's deletes"));
        {
            // The same through the store's own class: one run more makes 17, which the first store
            // did not write.
            HistoryStore other(locationIn(dir));
            QVERIFY(other.keepRun(sampleRun(40)).ok());
        }
        QVERIFY(sameAsFresh("another store's run"));
        QVERIFY(store.clearRuns().ok());
        QVERIFY(sameAsFresh("clearing"));
        QCOMPARE(store.runCount(), 0);
    }

    // Made ready at start-up, a store keeps a damaged file's notice for the first
    // operation that tells the user, and says it once.
    void prepareKeepsTheNoticeForTheNextOperation()
    {
        QTemporaryDir dir;
        HistoryStore store(locationIn(dir));
        QVERIFY(writeFile(store.filePath(), QByteArray("no database at all, only text\r\n")));
        // Gives no status back, so the notice about the damaged file has to wait inside the store.
        store.prepare();
        QVERIFY(!QFileInfo::exists(store.filePath()));  // moved aside already
        QCOMPARE(store.runCount(), 0);
        // Keeping succeeds in the new file and still brings the notice: ok() speaks of the
        // operation, the fault's kind of what happened to the old file.
        const HistoryStatus kept = store.keepRun(sampleRun(0));
        QVERIFY(kept.ok());
        QCOMPARE(kept.fault.kind, HistoryFault::Kind::MovedAside);
        QVERIFY(kept.report);
        QVERIFY(QFileInfo::exists(kept.fault.movedTo));
        const HistoryStatus next = store.keepRun(sampleRun(1));
        QCOMPARE(next.fault.kind, HistoryFault::Kind::None);
        QCOMPARE(store.runCount(), 2);
    }

    // A file that is no history is never deleted: it is moved aside under a dated name,
    // said once, and a new history starts in its place.
    void damagedFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Only a workplace for making the bytes; each row carries them as a value, and the test
        // writes them into a folder of its own.
        QTemporaryDir scratch;
        const QByteArray history = historyBytes(scratch, 300);
        QTest::newRow("text") << QByteArray("\"1999\",\"0930\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
        // The explicit length takes in the zero byte that ends SQLite's 16-byte file signature.
        // The file thus begins like a database and fails only on what follows.
        QTest::newRow("a database's header, then garbage")
            << QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\xA5');
        // The odd 123 bytes put the cut inside a page and not on a page border.
        QTest::newRow("truncated in the middle") << history.left(history.size() / 2 + 123);
        QByteArray scribbled = history;
        // Begins beyond the first 4096 bytes, so the file's header stays right, and then changes
        // one byte in each further 4096. Such damage shows only when the content is looked into.
        for (qsizetype i = 4096 + 100; i < scribbled.size(); i += 4096)
            scribbled[i] = char(scribbled[i] ^ 0x5A);
        QTest::newRow("pages scribbled over") << scribbled;
    }
    void damagedFileIsMovedAside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        HistoryStore store(locationIn(dir));
        QVERIFY(writeFile(store.filePath(), bytes));
        // Opening alone must find the damage and move the file, before any run is read or kept.
        const HistoryStatus opened = store.open();
        QVERIFY(opened.ok());
        QCOMPARE(opened.fault.kind, HistoryFault::Kind::MovedAside);
        QVERIFY(opened.report);
        const QString movedTo = opened.fault.movedTo;
        QVERIFY(!movedTo.endsWith(QStringLiteral(".dat")));
        // The moved file stays in the same folder, where its owner will look for it.
        QCOMPARE(QFileInfo(movedTo).path(), QFileInfo(store.filePath()).path());
        QCOMPARE(readAll(movedTo), bytes);
        QVERIFY(opened.fault.message.contains(QDir::toNativeSeparators(movedTo)));
        QVERIFY(opened.fault.message.contains(QDir::toNativeSeparators(store.filePath())));

        QCOMPARE(store.runCount(), 0);
        const HistoryStatus kept = store.keepRun(sampleRun(1));
        QVERIFY(kept.ok());
        QVERIFY(!kept.report);  // said once
        // A store made anew finds the replacement healthy: one run and no second notice.
        HistoryStore again(locationIn(dir));
        QCOMPARE(again.runCount(), 1);
        QCOMPARE(again.open().fault.kind, HistoryFault::Kind::None);
        // Read again after the writes, to show that the new history left the moved file alone.
        QCOMPARE(readAll(movedTo), bytes);
    }

    // An empty file is an empty database: it is used, not moved.
    void emptyFileIsUsed()
    {
        QTemporaryDir dir;
        HistoryStore store(locationIn(dir));
        // Zero bytes, as opposed to a file that is not there at all.
        QVERIFY(writeFile(store.filePath(), QByteArray()));
        const HistoryStatus kept = store.keepRun(sampleRun(0));
        QVERIFY(kept.ok());
        QCOMPARE(kept.fault.kind, HistoryFault::Kind::None);
        // The history's own name is the sole entry, so nothing was moved aside.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromUtf16(kHistoryFileName)});
    }

    // A newer release's history is read, and never written.
    void newerVersionIsReadOnly()
    {
        QTemporaryDir dir;
        const HistoryLocation location = locationIn(dir);
        {
            HistoryStore store(location);
            QVERIFY(store.keepRun(sampleRun(0)).ok());
            QVERIFY(store.addDraw(drawOn(QDate(2024, 1, 1), {1, 2, 3, 4, 5}, 6)).ok());
        }
        {
            // Dresses the file up as a later release's: a table this code does not know and a
            // schema version one higher. The block closes the connection before the bytes are
            // noted.
            RawConnection raw(location.filePath);
            QVERIFY(raw.exec(QStringLiteral("CREATE TABLE later(x)")));
            QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::kSchemaVersion + 1)));
        }
        const QByteArray before = readAll(location.filePath);
        HistoryStore store(location);
        const HistoryStatus opened = store.open();
        QCOMPARE(opened.fault.kind, HistoryFault::Kind::NewerVersion);
        QVERIFY(opened.report);
        QVERIFY(opened.fault.message.contains(QDir::toNativeSeparators(location.filePath)));
        QCOMPARE(store.access(), HistoryStore::Access::ReadOnly);
        // Read-only access still serves the run and the draw kept before.
        QCOMPARE(store.runCount(), 1);
        QCOMPARE(store.draws().size(), 1);

        // One write of each sort as a closure, so all go through the same checks. The delete names
        // a draw that exists, so its refusal can only come from the version.
        const std::function<HistoryStatus()> writes[] = {
            [&] { return store.keepRun(sampleRun(1)); },
            [&] { return store.clearRuns(); },
            [&] { return store.addDraw(drawOn(QDate(2024, 2, 1), {1, 2, 3, 4, 5}, 6)); },
            [&] { return store.deleteDraw(store.draws()[0].id); },
        };
        for (const auto& write : writes) {
            const HistoryStatus status = write();
            QVERIFY(!status.ok());
            QCOMPARE(status.fault.kind, HistoryFault::Kind::NewerVersion);
            QVERIFY(!status.report);  // the notice said it
        }
        QCOMPARE(readAll(location.filePath), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromUtf16(kHistoryFileName)});
    }

    // A file locked by another program: a short wait, then the fault, said once until
    // a write succeeds again.
    void lockedFileIsWaitedForThenReported()
    {
        QTemporaryDir dir;
        HistoryStore store(locationIn(dir));
        QVERIFY(store.keepRun(sampleRun(0)).ok());
        {
            // The lock lives in this block, and the rollback gives it up before the store tries
            // again.
            RawConnection other(store.filePath());
            // An exclusive transaction under the rollback journal shuts out other connections'
            // reads as well as their writes.
            QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            const HistoryStatus first = store.keepRun(sampleRun(1));
            QVERIFY(!first.ok());
            QCOMPARE(first.fault.kind, HistoryFault::Kind::Busy);
            QVERIFY(first.report);
            QVERIFY(first.fault.message.contains(QDir::toNativeSeparators(store.filePath())));
            const HistoryStatus second = store.keepRun(sampleRun(2));
            QCOMPARE(second.fault.kind, HistoryFault::Kind::Busy);
            QVERIFY(!second.report);
            // Not telling the user twice does not clear the fault; it stays readable until a write
            // succeeds.
            QCOMPARE(store.lastFault().kind, HistoryFault::Kind::Busy);
            QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        }
        const HistoryStatus free = store.keepRun(sampleRun(3));
        QVERIFY(free.ok());
        QCOMPARE(store.lastFault().kind, HistoryFault::Kind::None);
        // Runs 0 and 3 alone: the two refused while the file was locked are not kept for later.
        QCOMPARE(store.runCount(), 2);
        RawConnection other(store.filePath());
        QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(store.keepRun(sampleRun(4)).report);  // a new failure after a success is said again
    }

    // Windows lets a program open a file denying others any access: a store opened
    // then cannot read or keep, says that another program uses the file, and the file
    // is kept as it is.
    void fileHeldByAnotherProgram()
    {
#ifndef Q_OS_WIN
        QSKIP("Windows' share modes; a lock on Unix is lockedFileIsWaitedForThenReported");
#else
        QTemporaryDir dir;
        const HistoryLocation location = locationIn(dir);
        {
            HistoryStore store(location);
            QVERIFY(store.keepRun(sampleRun(0)).ok());
        }
        const QByteArray before = readAll(location.filePath);
        const std::wstring native = QDir::toNativeSeparators(location.filePath).toStdWString();
        // The share mode 0 denies other opens any access for as long as the handle lives.
        HANDLE held = CreateFileW(native.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        // Made while the handle is held, so the store meets the refusal at its very first opening.
        HistoryStore store(location);
        const HistoryStatus status = store.keepRun(sampleRun(1));
        // Let go before the checks, because a failed check returns from the test at once and would
        // leave the file held.
        CloseHandle(held);
        QVERIFY(!status.ok());
        QCOMPARE(status.fault.kind, HistoryFault::Kind::Busy);
        QVERIFY(status.report);
        QCOMPARE(readAll(location.filePath), before);
        // The same store tries the file again once it is free, with no need to be made anew.
        QVERIFY(store.keepRun(sampleRun(2)).ok());
        QCOMPARE(store.runCount(), 2);
#endif
    }

    void installedCopyWithoutHomeHasNowhereToKeep()
    {
        // A location left at its defaults gives the store no file to use.
        HistoryStore store(HistoryLocation{});
        // Reading without a place for the file is an empty history; only keeping a run is a fault.
        QCOMPARE(store.runCount(), 0);
        const HistoryStatus status = store.keepRun(sampleRun(0));
        QVERIFY(!status.ok());
        QCOMPARE(status.fault.kind, HistoryFault::Kind::NoPlaceToKeep);
        QVERIFY(status.report);
        QVERIFY(!status.fault.message.isEmpty());
    }

    // The user's own write protection (Windows' read-only attribute, or the owner's
    // write bit); the other user's case is tst_history_write_protected.
    void writeProtectedFileIsKeptAsItIs()
    {
#ifndef Q_OS_WIN
        // Permission bits do not stop root, so the write would succeed and prove nothing.
        if (::geteuid() == 0)
            QSKIP("root writes a write-protected file: tst_history_write_protected tries it as another user");
#endif
        QTemporaryDir dir;
        const HistoryLocation location = locationIn(dir);
        {
            HistoryStore store(location);
            QVERIFY(store.keepRun(sampleRun(0)).ok());
        }
        // Turns the protection on or off and tells whether that worked. On Unix the owner is left
        // with reading alone, on Windows the attribute is set or cleared.
        const auto protect = [&](bool on) {
#ifdef Q_OS_WIN
            const std::wstring native = QDir::toNativeSeparators(location.filePath).toStdWString();
            return SetFileAttributesW(native.c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL) != 0;
#else
            return QFile::setPermissions(location.filePath,
                                         on ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
#endif
        };
        QVERIFY(protect(true));
        const QByteArray before = readAll(location.filePath);
        // Made after the protection is on, so the store has not opened the file for writing
        // before.
        HistoryStore store(location);
        const HistoryStatus status = store.keepRun(sampleRun(1));
        QVERIFY(!status.ok());
        QCOMPARE(status.fault.kind, HistoryFault::Kind::FileNotWritable);
        QVERIFY(status.report);
        // The same fault again is returned but not marked for telling.
        QVERIFY(!store.keepRun(sampleRun(2)).report);
        // A file that may not be written can still be read.
        QCOMPARE(store.runCount(), 1);
        QCOMPARE(readAll(location.filePath), before);
        // Lifted before the temporary folder goes, since Windows refuses to delete a file that has
        // the read-only attribute.
        QVERIFY(protect(false));
    }
};

QTEST_GUILESS_MAIN(tst_HistoryStore)
#include "tst_historystore.moc"
