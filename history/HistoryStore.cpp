#include "history/HistoryStore.h"

#include "history/HistoryFaultText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <vector>
#include <atomic>

namespace {

// SQLite's primary result codes, as the driver hands them on.
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;
constexpr int kPrimaryCodeMask = 0xff;

constexpr char16_t kDriver[] = u"QSQLITE";
constexpr char16_t kConnectionPrefix[] = u"soruveka-history-";
constexpr char16_t kMovedAsideInfix[] = u".broken-";
constexpr char16_t kMovedAsideStamp[] = u"yyyyMMdd-HHmmss";
// The files SQLite keeps beside a database; moved along with it, so that a journal
// is never played into the new history.
constexpr std::array<const char16_t*, 3> kCompanionSuffixes{u"-journal", u"-wal", u"-shm"};

// Five numbers of 1..31 in five bits each, the first highest: the packed values sort
// as the sets do, number by number.
constexpr int kBitsPerNumber = 5;
constexpr qint64 kNumberMask = (1 << kBitsPerNumber) - 1;
// A date and time as the decimal yyyyMMddHHmmss, local time; / kDayDivisor is yyyyMMdd.
constexpr qint64 kDayDivisor = 1000000;
constexpr int kWeightBase = 10;

std::atomic<quint64> g_connectionCounter{0};

int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & kPrimaryCodeMask : -1;
}

qint64 packSet(const LotoSet& set)
{
    qint64 packed = 0;
    for (const int number : set)
        packed = (packed << kBitsPerNumber) | (number & kNumberMask);
    return packed;
}

LotoSet unpackSet(qint64 packed)
{
    LotoSet set{};
    for (std::size_t i = set.size(); i-- > 0;) {
        set[i] = static_cast<int>(packed & kNumberMask);
        packed >>= kBitsPerNumber;
    }
    return set;
}

qint64 maskOf(const LotoSet& set)
{
    qint64 mask = 0;
    for (const int number : set)
        mask |= qint64(1) << number;
    return mask;
}

qint64 packDay(QDate date)
{
    return qint64(date.year()) * 10000 + date.month() * 100 + date.day();
}

QDate unpackDay(qint64 day)
{
    return QDate(static_cast<int>(day / 10000), static_cast<int>(day / 100 % 100), static_cast<int>(day % 100));
}

qint64 packWhen(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    const QTime time = local.time();
    return packDay(local.date()) * kDayDivisor + time.hour() * 10000 + time.minute() * 100 + time.second();
}

QDateTime unpackWhen(qint64 at)
{
    const qint64 t = at % kDayDivisor;
    return QDateTime(unpackDay(at / kDayDivisor),
                     QTime(static_cast<int>(t / 10000), static_cast<int>(t / 100 % 100), static_cast<int>(t % 100)));
}

int packWeights(const WeightChoices& weights)
{
    int packed = 0;
    for (const int choice : weights)
        packed = packed * kWeightBase + choice;
    return packed;
}

WeightChoices unpackWeights(int packed)
{
    WeightChoices weights{};
    for (std::size_t i = weights.size(); i-- > 0;) {
        weights[i] = packed % kWeightBase;
        packed /= kWeightBase;
    }
    return weights;
}

// The schema of version 1, made in one transaction with its version.
constexpr std::array<const char16_t*, 5> kSchema{
    u"CREATE TABLE runs(id INTEGER PRIMARY KEY, at INTEGER NOT NULL, mode INTEGER NOT NULL,"
    u" weights INTEGER NOT NULL, set1 INTEGER NOT NULL, set2 INTEGER NOT NULL, set3 INTEGER NOT NULL,"
    u" lucky INTEGER NOT NULL)",
    u"CREATE INDEX runs_at ON runs(at)",
    u"CREATE TABLE draws(id INTEGER PRIMARY KEY, day INTEGER NOT NULL UNIQUE, winning INTEGER NOT NULL,"
    u" bonus INTEGER NOT NULL, mask INTEGER NOT NULL)",
    u"CREATE TABLE info(key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID",
    u"PRAGMA user_version = 1",
};
static_assert(HistoryStore::kSchemaVersion == 1, "kSchema makes version 1");

constexpr char16_t kRunColumns[] = u"r.id, r.at, r.mode, r.weights, r.set1, r.set2, r.set3, r.lucky";

// A run's check as a sort key: 0 unchecked, 1 no prize, then 2 for ４等 up to 5 for
// １等, the best of its sets.
constexpr int kCheckKeyOfFirst = 5;

int checkKey(const RunSets& sets, const Draw* draw)
{
    if (!draw)
        return 0;
    int best = 1;
    for (const LotoSet& set : sets) {
        const PrizeTier tier = PrizeRule::check(set, *draw).tier;
        if (tier != PrizeTier::None)
            best = std::max(best, kCheckKeyOfFirst + static_cast<int>(PrizeTier::First) - static_cast<int>(tier));
    }
    return best;
}

QString orderSql(HistoryStore::RunColumn column, Qt::SortOrder order)
{
    using C = HistoryStore::RunColumn;
    const QString dir = order == Qt::AscendingOrder ? QStringLiteral(u"ASC") : QStringLiteral(u"DESC");
    const QString newestFirst = QStringLiteral(u"r.at DESC, r.id DESC");
    switch (column) {
    case C::When:
        return QStringLiteral(u"r.at %1, r.id %1").arg(dir);
    case C::Mode:
        return QStringLiteral(u"r.mode %1, ").arg(dir) + newestFirst;
    case C::Set1:
        return QStringLiteral(u"r.set1 %1, ").arg(dir) + newestFirst;
    case C::Set2:
        return QStringLiteral(u"r.set2 %1, ").arg(dir) + newestFirst;
    case C::Set3:
        return QStringLiteral(u"r.set3 %1, ").arg(dir) + newestFirst;
    case C::LuckyNumber:
        return QStringLiteral(u"r.lucky %1, ").arg(dir) + newestFirst;
    case C::Check:
        // Sorted by runsByCheck, which reads the checks with the store's draws.
        return newestFirst;
    }
    return newestFirst;
}

KeptRun runOf(const QSqlQuery& query)
{
    KeptRun run;
    run.id = query.value(0).toLongLong();
    run.when = unpackWhen(query.value(1).toLongLong());
    run.mode = query.value(2).toInt() == 1 ? RunMode::Manual : RunMode::FullyAutomatic;
    run.weights = unpackWeights(query.value(3).toInt());
    for (std::size_t k = 0; k < run.sets.size(); ++k)
        run.sets[k] = unpackSet(query.value(4 + static_cast<int>(k)).toLongLong());
    run.luckyNumber = query.value(7).toInt();
    return run;
}

// Counts (sign +1) or uncounts (-1) one run's sets in `tally`.
void tallyRun(NumberFrequency& tally, const RunSets& sets, int sign)
{
    tally.runs += sign;
    for (const LotoSet& set : sets) {
        for (const int number : set) {
            if (number >= kLotoMin && number <= kLotoMax)
                tally.inSets[NumberFrequency::indexOf(number)] += sign;
        }
    }
}

}  // namespace

class HistoryStore::Impl {
public:
    using Kind = HistoryFault::Kind;
    enum class Need { Read, Write };

    HistoryLocation location;
    QString connection;  // the connection's name; empty while closed
    Access access = Access::ReadWrite;
    HistoryFault lastFault;
    Kind reported = Kind::None;      // the fault last reported, until a write succeeds
    HistoryFault pendingNotice;      // a notice not yet handed to a caller
    bool damaged = false;            // the file is damaged and could not be moved aside
    bool schemaReady = false;        // the open file has this version's schema
    // Caches of what a window reads first, kept up to date by this store's own writes
    // and dropped when another connection changed the file (PRAGMA data_version).
    std::optional<QList<Draw>> drawsByDay;  // every draw, earliest day first
    std::optional<int> runTotal;            // the number of kept runs
    std::optional<NumberFrequency> setTally;  // how often each number is in the kept sets
    // Every run's id in the order of its check, as last asked for: the check of each run
    // is a join on the draws, too slow to sort again for every page of a long history.
    // Any write drops it.
    std::optional<QList<qint64>> idsByCheck;
    Qt::SortOrder idsByCheckOrder = Qt::DescendingOrder;
    qint64 dataVersion = -1;                // the file's data_version the caches are of
    const QList<Draw> noDraws{};            // the draws of a history not made yet

    ~Impl() { close(); }

    bool isOpen() const { return !connection.isEmpty(); }
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    void close()
    {
        if (connection.isEmpty())
            return;
        {
            QSqlDatabase database = QSqlDatabase::database(connection, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(connection);
        connection.clear();
        schemaReady = false;
        dropCaches();
    }

    void dropCaches()
    {
        drawsByDay.reset();
        runTotal.reset();
        setTally.reset();
        idsByCheck.reset();
        dataVersion = -1;
    }

    // Drops the caches when another connection has changed the file since they were
    // filled; this connection's own writes keep them up to date.
    void checkCaches()
    {
        if (!isOpen())
            return;
        QSqlError error;
        QVariant version;
        if (!exec(QStringLiteral(u"PRAGMA data_version"), &error, &version)) {
            dropCaches();
            return;
        }
        const qint64 now = version.toLongLong();
        if (now != dataVersion) {
            dropCaches();
            dataVersion = now;
        }
    }

    HistoryFault faultOf(Kind kind, const QString& systemText = QString()) const
    {
        HistoryFault fault;
        fault.kind = kind;
        fault.filePath = location.filePath;
        fault.systemText = systemText;
        fault.message = historyFaultMessage(fault);
        return fault;
    }

    // What a failed statement means for the user.
    HistoryFault faultOf(const QSqlError& error) const
    {
        const QFileInfo file(location.filePath);
        const QFileInfo folder(file.path());
        Kind kind = Kind::SystemError;
        switch (primaryCode(error)) {
        case kSqliteBusy:
        case kSqliteLocked:
            kind = Kind::Busy;
            break;
        case kSqliteFull:
            kind = Kind::DiskFull;
            break;
        case kSqliteReadOnly:
        case kSqlitePerm:
            kind = file.exists() && !file.isWritable() ? Kind::FileNotWritable
                   : !folder.isWritable()              ? Kind::FolderNotWritable
                                                       : Kind::FileNotWritable;
            break;
        case kSqliteCantOpen:
            // A file there that this user may write, in a folder it may write, that
            // cannot be opened: another program holds it (Windows lets a program deny
            // others any access).
            kind = !folder.isWritable()                  ? Kind::FolderNotWritable
                   : file.exists() && !file.isWritable() ? Kind::FileNotWritable
                   : file.exists()                       ? Kind::Busy
                                                         : Kind::SystemError;
            break;
        default:
            break;
        }
        return faultOf(kind, kind == Kind::SystemError || kind == Kind::Busy ? error.databaseText() : QString());
    }

    // The status of an operation that ended with `fault`, reported once.
    HistoryStatus finish(HistoryFault fault, bool done, bool wrote)
    {
        HistoryStatus status;
        status.done = done;
        if (fault.isFault() && !fault.isNotice()) {
            status.report = fault.kind != reported;
            reported = fault.kind;
        } else if (pendingNotice.isFault()) {
            fault = pendingNotice;
            pendingNotice = HistoryFault{};
            status.report = true;
        } else if (wrote) {
            reported = Kind::None;
        }
        status.fault = fault;
        lastFault = done ? HistoryFault{} : fault;
        return status;
    }

    bool openConnection(Access mode, QSqlError* error)
    {
        close();
        const QString name = QString::fromUtf16(kConnectionPrefix) + QString::number(++g_connectionCounter);
        connection = name;
        bool opened = false;
        {
            // No handle of the connection may outlive it: close() removes it.
            QSqlDatabase database = QSqlDatabase::addDatabase(QString::fromUtf16(kDriver), name);
            database.setDatabaseName(location.filePath);
            QString options = QStringLiteral(u"QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyWaitMs);
            if (mode == Access::ReadOnly)
                options += QStringLiteral(u";QSQLITE_OPEN_READONLY");
            database.setConnectOptions(options);
            opened = database.open();
            if (!opened)
                *error = database.lastError();
        }
        if (!opened) {
            close();
            return false;
        }
        access = mode;
        return true;
    }

    // Runs one statement; false and `error` set when it failed.
    bool exec(const QString& sql, QSqlError* error, QVariant* firstValue = nullptr)
    {
        QSqlQuery query(db());
        if (!query.exec(sql)) {
            *error = query.lastError();
            return false;
        }
        if (firstValue)
            *firstValue = query.next() ? query.value(0) : QVariant();
        return true;
    }

    // Moves the damaged file (and what SQLite kept beside it) to a dated name.
    bool moveAside(QString* movedTo)
    {
        close();
        const QString base = location.filePath + QString::fromUtf16(kMovedAsideInfix)
                             + QDateTime::currentDateTime().toString(QString::fromUtf16(kMovedAsideStamp));
        QString target = base;
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = base + u'-' + QString::number(n);
        if (!QFile::rename(location.filePath, target))
            return false;
        for (const char16_t* suffix : kCompanionSuffixes) {
            const QString companion = location.filePath + QString::fromUtf16(suffix);
            if (QFileInfo::exists(companion))
                QFile::rename(companion, target + QString::fromUtf16(suffix));
        }
        *movedTo = target;
        return true;
    }

    // Opens the file that is there and checks it. A fault when it cannot be used now.
    HistoryFault openExisting()
    {
        QSqlError error;
        if (!openConnection(Access::ReadWrite, &error))
            return faultOf(error);
        QVariant version;
        QVariant check;
        const bool read = exec(QStringLiteral(u"PRAGMA user_version"), &error, &version)
                          && exec(QStringLiteral(u"PRAGMA quick_check"), &error, &check);
        if (!read) {
            const int code = primaryCode(error);
            if (code != kSqliteNotADatabase && code != kSqliteCorrupt) {
                close();
                return faultOf(error);
            }
        }
        if (read && check.toString() == QStringLiteral(u"ok")) {
            if (version.toInt() > kSchemaVersion) {
                if (!openConnection(Access::ReadOnly, &error))
                    return faultOf(error);
                pendingNotice = faultOf(Kind::NewerVersion);
                return HistoryFault{};
            }
            if (version.toInt() == kSchemaVersion || isEmptyDatabase())
                return prepareConnection();
        }
        // No database, a damaged one, or one that is not a history.
        QString movedTo;
        if (!moveAside(&movedTo)) {
            damaged = true;
            return faultOf(Kind::DamagedNotMoved);
        }
        HistoryFault notice = faultOf(Kind::MovedAside);
        notice.movedTo = movedTo;
        notice.message = historyFaultMessage(notice);
        pendingNotice = notice;
        return HistoryFault{};
    }

    bool isEmptyDatabase()
    {
        QSqlError error;
        QVariant tables;
        return exec(QStringLiteral(u"SELECT count(*) FROM sqlite_master"), &error, &tables) && tables.toInt() == 0;
    }

    HistoryFault prepareConnection()
    {
        QSqlError error;
        if (!exec(QStringLiteral(u"PRAGMA synchronous = FULL"), &error)
            || !exec(QStringLiteral(u"PRAGMA journal_mode = DELETE"), &error)) {
            close();
            return faultOf(error);
        }
        return HistoryFault{};
    }

    // Makes the schema in a new or empty file.
    HistoryFault createSchema()
    {
        if (schemaReady)
            return HistoryFault{};
        QSqlError error;
        QVariant version;
        if (!exec(QStringLiteral(u"PRAGMA user_version"), &error, &version))
            return faultOf(error);
        if (version.toInt() == kSchemaVersion) {
            schemaReady = true;
            return HistoryFault{};
        }
        if (!exec(QStringLiteral(u"BEGIN IMMEDIATE"), &error))
            return faultOf(error);
        for (const char16_t* statement : kSchema) {
            if (!exec(QString::fromUtf16(statement), &error)) {
                QSqlError ignored;
                exec(QStringLiteral(u"ROLLBACK"), &ignored);
                return faultOf(error);
            }
        }
        if (!exec(QStringLiteral(u"COMMIT"), &error)) {
            QSqlError ignored;
            exec(QStringLiteral(u"ROLLBACK"), &ignored);
            return faultOf(error);
        }
        schemaReady = true;
        return HistoryFault{};
    }

    // Opens the history for reading or writing. For reading, a missing file is an
    // empty history and stays missing; for writing, it is made.
    HistoryFault ensureOpen(Need need)
    {
        if (damaged)
            return faultOf(Kind::DamagedNotMoved);
        if (location.filePath.isEmpty())
            return need == Need::Write ? faultOf(Kind::NoPlaceToKeep) : HistoryFault{};
        if (!isOpen() && QFileInfo::exists(location.filePath)) {
            const HistoryFault fault = openExisting();
            if (fault.isFault())
                return fault;
        }
        if (need == Need::Read)
            return HistoryFault{};
        if (access == Access::ReadOnly)
            return faultOf(Kind::NewerVersion);
        if (!isOpen()) {
            if (location.folder == HistoryLocation::Folder::CreatedOnWrite)
                QDir().mkpath(QFileInfo(location.filePath).path());
            if (!QFileInfo(QFileInfo(location.filePath).path()).isDir())
                return faultOf(Kind::FolderNotWritable);
            QSqlError error;
            if (!openConnection(Access::ReadWrite, &error))
                return faultOf(error);
            const HistoryFault prepared = prepareConnection();
            if (prepared.isFault())
                return prepared;
        }
        return createSchema();
    }

    // A read: the status, and whether there is a database to read.
    bool openForRead(HistoryStatus* status)
    {
        const HistoryFault fault = ensureOpen(Need::Read);
        *status = finish(fault, !fault.isFault(), false);
        return !fault.isFault() && isOpen();
    }

    // A read whose status no caller sees: whether there is a database to read. A
    // notice about the file stays for the next operation that hands on its status.
    bool readable()
    {
        const HistoryFault fault = ensureOpen(Need::Read);
        if (fault.isFault())
            finish(fault, false, false);
        return !fault.isFault() && isOpen();
    }

    // Runs `offset` to `offset + limit - 1` in the order of their check: the order of
    // all the ids is read once (one join of every run on its draw), each page then by
    // its ids.
    QList<KeptRun> runsByCheck(int offset, int limit, Qt::SortOrder order)
    {
        QList<KeptRun> runs;
        checkCaches();
        if (!idsByCheck || idsByCheckOrder != order) {
            idsByCheck.reset();
            // Earliest day first, as drawsByDay: the first draw not before a run's day
            // decides it.
            const QList<Draw>& byDay = draws();
            QList<qint64> days;
            days.reserve(byDay.size());
            for (const Draw& draw : byDay)
                days.append(packDay(draw.date));
            struct Key {
                int check;
                qint64 at;
                qint64 id;
            };
            std::vector<Key> keys;
            QSqlQuery query(db());
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral(u"SELECT r.id, r.at, r.set1, r.set2, r.set3 FROM runs r"))) {
                lastFault = faultOf(query.lastError());
                return runs;
            }
            RunSets sets{};
            while (query.next()) {
                const qint64 at = query.value(1).toLongLong();
                for (int k = 0; k < kSetsPerRun; ++k)
                    sets[static_cast<std::size_t>(k)] = unpackSet(query.value(2 + k).toLongLong());
                const auto found = std::lower_bound(days.begin(), days.end(), at / kDayDivisor);
                const Draw* draw = found == days.end() ? nullptr : &byDay.at(found - days.begin());
                keys.push_back(Key{checkKey(sets, draw), at, query.value(0).toLongLong()});
            }
            // Equal checks newest first, in either order, as the other columns.
            std::sort(keys.begin(), keys.end(), [order](const Key& a, const Key& b) {
                if (a.check != b.check)
                    return order == Qt::AscendingOrder ? a.check < b.check : a.check > b.check;
                return a.at != b.at ? a.at > b.at : a.id > b.id;
            });
            QList<qint64> ids;
            ids.reserve(static_cast<qsizetype>(keys.size()));
            for (const Key& key : keys)
                ids.append(key.id);
            idsByCheck = std::move(ids);
            idsByCheckOrder = order;
        }
        const QList<qint64>& ids = *idsByCheck;
        if (offset >= ids.size())
            return runs;
        const QList<qint64> page = ids.mid(offset, limit);
        QStringList keys;
        keys.reserve(page.size());
        for (const qint64 id : page)
            keys << QString::number(id);
        QSqlQuery query(db());
        query.setForwardOnly(true);
        const QString sql =
            QStringLiteral(u"SELECT %1 FROM runs r WHERE r.id IN (%2)").arg(QString::fromUtf16(kRunColumns), keys.join(u','));
        if (!query.exec(sql)) {
            lastFault = faultOf(query.lastError());
            return runs;
        }
        QHash<qint64, KeptRun> byId;
        byId.reserve(page.size());
        while (query.next()) {
            KeptRun run = runOf(query);
            byId.insert(run.id, run);
        }
        runs.reserve(page.size());
        for (const qint64 id : page) {
            if (const auto found = byId.constFind(id); found != byId.constEnd())
                runs.append(*found);
        }
        return runs;
    }

    // What a write changes, for the caches.
    enum class Changes { Runs, Draws };

    // One write in one transaction: `body` runs the statements and returns false with
    // `error` set when one fails; everything is then rolled back. A body that changes
    // runs keeps runTotal and setTally up to date, where they are filled.
    template <typename Body>
    HistoryStatus write(Changes changes, Body body)
    {
        HistoryFault fault = ensureOpen(Need::Write);
        if (fault.isFault())
            return finish(fault, false, false);
        checkCaches();
        // The system's own word on write protection (Windows' read-only attribute, the
        // mode bits for this user), asked before SQLite, which writes through a handle
        // it may have opened before the file was protected.
        if (!QFileInfo(location.filePath).isWritable())
            return finish(faultOf(Kind::FileNotWritable), false, false);
        QSqlError error;
        qint64 id = 0;
        bool done = exec(QStringLiteral(u"BEGIN IMMEDIATE"), &error);
        if (done) {
            done = body(error, id) && exec(QStringLiteral(u"COMMIT"), &error);
            if (!done) {
                QSqlError ignored;
                exec(QStringLiteral(u"ROLLBACK"), &ignored);
            }
        }
        if (!done)
            dropCaches();
        else if (changes == Changes::Draws)
            drawsByDay.reset();
        idsByCheck.reset();
        HistoryStatus status = finish(done ? HistoryFault{} : faultOf(error), done, done);
        status.id = id;
        return status;
    }

    bool run(QSqlQuery& query, QSqlError& error)
    {
        if (query.exec())
            return true;
        error = query.lastError();
        return false;
    }

    const QList<Draw>& draws()
    {
        if (!readable())
            return noDraws;
        checkCaches();
        if (drawsByDay)
            return *drawsByDay;
        drawsByDay.emplace();
        QSqlQuery query(db());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral(u"SELECT id, day, winning, bonus FROM draws ORDER BY day, id"))) {
            lastFault = faultOf(query.lastError());
            return *drawsByDay;
        }
        while (query.next()) {
            Draw draw;
            draw.id = query.value(0).toLongLong();
            draw.date = unpackDay(query.value(1).toLongLong());
            draw.winning = unpackSet(query.value(2).toLongLong());
            draw.bonus = query.value(3).toInt();
            drawsByDay->append(draw);
        }
        return *drawsByDay;
    }

    // Binds a draw's values to a statement of named placeholders.
    static void bindDraw(QSqlQuery& query, const Draw& draw)
    {
        query.bindValue(QStringLiteral(u":day"), packDay(draw.date));
        query.bindValue(QStringLiteral(u":winning"), packSet(draw.winning));
        query.bindValue(QStringLiteral(u":bonus"), draw.bonus);
        query.bindValue(QStringLiteral(u":mask"), maskOf(draw.winning));
    }

    // Adds a draw, or gives the draw of its day its numbers. `id` is the draw's key.
    bool putDraw(const Draw& draw, QSqlError& error, qint64& id)
    {
        QSqlQuery query(db());
        query.prepare(QStringLiteral(u"INSERT INTO draws(day, winning, bonus, mask) VALUES(:day, :winning, :bonus, :mask)"
                                     u" ON CONFLICT(day) DO UPDATE SET winning = excluded.winning,"
                                     u" bonus = excluded.bonus, mask = excluded.mask"));
        bindDraw(query, draw);
        if (!run(query, error))
            return false;
        QSqlQuery key(db());
        key.prepare(QStringLiteral(u"SELECT id FROM draws WHERE day = ?"));
        key.addBindValue(packDay(draw.date));
        if (!run(key, error))
            return false;
        id = key.next() ? key.value(0).toLongLong() : 0;
        return true;
    }

    HistoryStatus refusedDraw()
    {
        HistoryFault fault = faultOf(Kind::SystemError);
        fault.systemText = QStringLiteral(u"抽選日か当選番号が正しくありません。");
        fault.message = historyFaultMessage(fault);
        return finish(fault, false, false);
    }
};

HistoryStore::HistoryStore(HistoryLocation location) : m_impl(std::make_unique<Impl>())
{
    m_impl->location = std::move(location);
}

HistoryStore::~HistoryStore() = default;

const QString& HistoryStore::filePath() const
{
    return m_impl->location.filePath;
}

HistoryStore::Access HistoryStore::access() const
{
    return m_impl->access;
}

HistoryStatus HistoryStore::open()
{
    HistoryStatus status;
    m_impl->openForRead(&status);
    return status;
}

HistoryStatus HistoryStore::keepRun(const KeptRun& run)
{
    return keepRuns(QList<KeptRun>{run});
}

HistoryStatus HistoryStore::keepRuns(const QList<KeptRun>& runs)
{
    return m_impl->write(Impl::Changes::Runs, [&](QSqlError& error, qint64& id) {
        QSqlQuery query(m_impl->db());
        query.prepare(QStringLiteral(u"INSERT INTO runs(at, mode, weights, set1, set2, set3, lucky)"
                                     u" VALUES(?, ?, ?, ?, ?, ?, ?)"));
        for (const KeptRun& run : runs) {
            query.bindValue(0, packWhen(run.when));
            query.bindValue(1, run.mode == RunMode::Manual ? 1 : 0);
            query.bindValue(2, packWeights(run.weights));
            for (int k = 0; k < kSetsPerRun; ++k)
                query.bindValue(3 + k, packSet(run.sets[static_cast<std::size_t>(k)]));
            query.bindValue(6, run.luckyNumber);
            if (!m_impl->run(query, error))
                return false;
            id = query.lastInsertId().toLongLong();
        }
        if (m_impl->runTotal)
            *m_impl->runTotal += static_cast<int>(runs.size());
        if (m_impl->setTally) {
            for (const KeptRun& run : runs)
                tallyRun(*m_impl->setTally, run.sets, 1);
        }
        return true;
    });
}

HistoryStatus HistoryStore::deleteRuns(const QList<qint64>& ids)
{
    return m_impl->write(Impl::Changes::Runs, [&](QSqlError& error, qint64&) {
        // RETURNING gives the sets of what went, so that the counts follow.
        QSqlQuery query(m_impl->db());
        query.prepare(QStringLiteral(u"DELETE FROM runs WHERE id = ? RETURNING set1, set2, set3"));
        for (const qint64 id : ids) {
            query.bindValue(0, id);
            if (!m_impl->run(query, error))
                return false;
            while (query.next()) {
                if (m_impl->runTotal)
                    --*m_impl->runTotal;
                if (m_impl->setTally) {
                    RunSets sets{};
                    for (int k = 0; k < kSetsPerRun; ++k)
                        sets[static_cast<std::size_t>(k)] = unpackSet(query.value(k).toLongLong());
                    tallyRun(*m_impl->setTally, sets, -1);
                }
            }
        }
        return true;
    });
}

HistoryStatus HistoryStore::clearRuns()
{
    return m_impl->write(Impl::Changes::Runs, [&](QSqlError& error, qint64&) {
        if (!m_impl->exec(QStringLiteral(u"DELETE FROM runs"), &error))
            return false;
        m_impl->runTotal = 0;
        m_impl->setTally = NumberFrequency{};
        return true;
    });
}

int HistoryStore::runCount()
{
    if (!m_impl->readable())
        return 0;
    m_impl->checkCaches();
    if (m_impl->runTotal)
        return *m_impl->runTotal;
    QSqlError error;
    QVariant count;
    if (!m_impl->exec(QStringLiteral(u"SELECT count(*) FROM runs"), &error, &count))
        return 0;
    m_impl->runTotal = count.toInt();
    return *m_impl->runTotal;
}

QList<KeptRun> HistoryStore::fetchRuns(int offset, int limit, RunColumn column, Qt::SortOrder order)
{
    QList<KeptRun> runs;
    if (limit <= 0 || !m_impl->readable())
        return runs;
    if (column == RunColumn::Check)
        return m_impl->runsByCheck(std::max(offset, 0), limit, order);
    QString sql = QStringLiteral(u"SELECT %1 FROM runs r").arg(QString::fromUtf16(kRunColumns));
    sql += QStringLiteral(u" ORDER BY ") + orderSql(column, order) + QStringLiteral(u" LIMIT ? OFFSET ?");
    QSqlQuery query(m_impl->db());
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(limit);
    query.addBindValue(std::max(offset, 0));
    if (!query.exec()) {
        m_impl->lastFault = m_impl->faultOf(query.lastError());
        return runs;
    }
    runs.reserve(limit);
    while (query.next())
        runs.append(runOf(query));
    return runs;
}

std::optional<KeptRun> HistoryStore::run(qint64 id)
{
    if (!m_impl->readable())
        return std::nullopt;
    QSqlQuery query(m_impl->db());
    query.prepare(QStringLiteral(u"SELECT %1 FROM runs r WHERE r.id = ?").arg(QString::fromUtf16(kRunColumns)));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return runOf(query);
}

QList<Draw> HistoryStore::draws()
{
    QList<Draw> newestFirst = m_impl->draws();
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

HistoryStatus HistoryStore::addDraw(const Draw& draw)
{
    return addDraws(QList<Draw>{draw});
}

HistoryStatus HistoryStore::addDraws(const QList<Draw>& draws)
{
    if (!std::all_of(draws.begin(), draws.end(), [](const Draw& draw) { return draw.isValid(); }))
        return m_impl->refusedDraw();
    return m_impl->write(Impl::Changes::Draws, [&](QSqlError& error, qint64& id) {
        for (const Draw& draw : draws) {
            if (!m_impl->putDraw(draw, error, id))
                return false;
        }
        return true;
    });
}

HistoryStatus HistoryStore::updateDraw(const Draw& draw)
{
    if (!draw.isValid())
        return m_impl->refusedDraw();
    return m_impl->write(Impl::Changes::Draws, [&](QSqlError& error, qint64& id) {
        // One draw per day: another draw of the new day gives way to this one.
        QSqlQuery other(m_impl->db());
        other.prepare(QStringLiteral(u"DELETE FROM draws WHERE day = ? AND id <> ?"));
        other.addBindValue(packDay(draw.date));
        other.addBindValue(draw.id);
        if (!m_impl->run(other, error))
            return false;
        QSqlQuery query(m_impl->db());
        query.prepare(QStringLiteral(u"UPDATE draws SET day = :day, winning = :winning, bonus = :bonus, mask = :mask"
                                     u" WHERE id = :id"));
        Impl::bindDraw(query, draw);
        query.bindValue(QStringLiteral(u":id"), draw.id);
        if (!m_impl->run(query, error))
            return false;
        id = draw.id;
        return true;
    });
}

HistoryStatus HistoryStore::deleteDraw(qint64 id)
{
    return m_impl->write(Impl::Changes::Draws, [&](QSqlError& error, qint64&) {
        QSqlQuery query(m_impl->db());
        query.prepare(QStringLiteral(u"DELETE FROM draws WHERE id = ?"));
        query.addBindValue(id);
        return m_impl->run(query, error);
    });
}

RunCheck HistoryStore::check(const KeptRun& run)
{
    const QList<Draw>& draws = m_impl->draws();
    // Earliest day first: the first draw not before the run's day decides it.
    const auto found = std::lower_bound(draws.begin(), draws.end(), run.when.date(),
                                        [](const Draw& draw, QDate day) { return draw.date < day; });
    return PrizeRule::check(run, found == draws.end() ? std::nullopt : std::optional<Draw>(*found));
}

NumberFrequency HistoryStore::frequency()
{
    NumberFrequency counts;
    if (!m_impl->readable())
        return counts;
    for (const Draw& draw : m_impl->draws()) {
        ++counts.draws;
        for (const int number : draw.winning)
            ++counts.inDraws[NumberFrequency::indexOf(number)];
        ++counts.asBonus[NumberFrequency::indexOf(draw.bonus)];
    }
    if (!m_impl->setTally) {
        QSqlQuery query(m_impl->db());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral(u"SELECT set1, set2, set3 FROM runs")))
            return counts;
        NumberFrequency tally;
        RunSets sets{};
        while (query.next()) {
            for (int k = 0; k < kSetsPerRun; ++k)
                sets[static_cast<std::size_t>(k)] = unpackSet(query.value(k).toLongLong());
            tallyRun(tally, sets, 1);
        }
        m_impl->setTally = tally;
    }
    counts.inSets = m_impl->setTally->inSets;
    counts.runs = m_impl->setTally->runs;
    return counts;
}

void HistoryStore::prepare()
{
    if (!m_impl->readable())
        return;
    runCount();
    frequency();
}

const HistoryFault& HistoryStore::lastFault() const
{
    return m_impl->lastFault;
}
