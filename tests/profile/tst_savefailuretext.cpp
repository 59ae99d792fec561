/*
 * Pins the Japanese message shown when a profile cannot be saved, and the failure reports that
 * feed it. Most tests build a SaveResult by hand and compare the text of saveFailureText, split at
 * CRLF, with whole expected lines; two check saveFailureCause alone. The last test runs
 * writeProfileFile against broken paths in a temporary folder and passes its real result through
 * the same text function. The data-driven slots share the sentences defined at the top, so a
 * change of wording in the product has to be made here too.
 */
#include "profile/ProfileStore.h"
#include "profile/SaveFailureText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString kHeading = QStringLiteral(u"プロフィールを保存できませんでした。");
const QString kStillApplied = QStringLiteral(u"入力した値はこのまま次の抽選に使われます。");
const QString kMissingFolder = QStringLiteral(u"保存先のフォルダーがありません。");
const QString kFolderInTheWay = QStringLiteral(u"保存するファイルと同じ名前のフォルダーがあります。");
const QString kFileNotWritable = QStringLiteral(u"保存先のファイルは書き込みが禁止されています（書き込む権限がありません）。");

// Only path, reason and failure are set; the other members keep their defaults. An empty reason
// stands for a failure without a system text.
SaveResult failure(SaveFailure why, const QString& path = QStringLiteral("/x/Loto.dat"), const QString& reason = QString())
{
    SaveResult result;
    result.path = path;
    result.reason = reason;
    result.failure = why;
    return result;
}

// `field` counts from zero, while the message counts from one. `position` is the index of the
// offending character in `value`, in UTF-16 units.
SaveResult unwritable(int field, const QString& value, qsizetype position)
{
    SaveResult result = failure(SaveFailure::ValueNotWritable);
    result.unwritable = ProfileFormat::Unwritable{field, position};
    result.value = value;
    return result;
}

// Splits at CRLF only, so a blank line becomes an empty element and a bare LF would stay inside
// its line and fail the comparison. Comparing lists thus checks the order, the blank lines and the
// separators together.
QStringList linesOf(const QString& text) { return text.split(QStringLiteral("\r\n")); }

}  // namespace

// The test tables store their cells by meta type. The macro specializes a Qt template, so it has
// to stand at global scope, after the unnamed namespace and before the columns that use the type.
Q_DECLARE_METATYPE(SaveFailure)

class tst_SaveFailureText : public QObject {
    Q_OBJECT
private slots:
    void causes_data()
    {
        QTest::addColumn<SaveFailure>("failure");
        QTest::addColumn<QString>("cause");
        const QString full = QStringLiteral(u"ディスクの空き容量が足りません。");
        QTest::newRow("full disk") << SaveFailure::DiskFull << full;
        QTest::newRow("folder not writable") << SaveFailure::FolderNotWritable
                                             << QStringLiteral(u"保存先のフォルダーに書き込む権限がありません。");
        QTest::newRow("file write-protected") << SaveFailure::FileNotWritable << kFileNotWritable;
        QTest::newRow("file held open by another program")
            << SaveFailure::FileInUse << QStringLiteral(u"保存先のファイルはほかのプログラムが使用中です（ロックされています）。そのプログラムを閉じてから、もう一度保存してください。");
        QTest::newRow("read-only file system") << SaveFailure::ReadOnlyFileSystem
                                               << QStringLiteral(u"保存先は読み取り専用のファイルシステムです。");
        QTest::newRow("missing folder") << SaveFailure::FolderMissing << kMissingFolder;
        QTest::newRow("a folder in the way") << SaveFailure::FolderInTheWay << kFolderInTheWay;
        // Shares its sentence with the missing folder, which is why everyFailureHasAJapaneseCause
        // expects one distinct cause fewer than there are failures.
        QTest::newRow("no home folder") << SaveFailure::NoFolderToSaveIn << kMissingFolder;
        QTest::newRow("values too long to save whole")
            << SaveFailure::ValuesTooLong << QStringLiteral(u"入力した値が長すぎて、ファイルに全部は保存できません。");
        QTest::newRow("bytes of no character in the file")
            << SaveFailure::FileNotReadExactly
            << QStringLiteral(u"このファイルの値には文字として読めないバイトがあります。上書きするとそのバイトが失われるため、保存しません。"
                              u"ファイルを残すときは、別の場所に移してから保存してください。");
        QTest::newRow("none") << SaveFailure::None << QString();
    }
    void causes()
    {
        QFETCH(SaveFailure, failure);
        QFETCH(QString, cause);
        QCOMPARE(saveFailureCause(failure), cause);
    }

    // Every failure is told in Japanese; the system's English text only follows it.
    void everyFailureHasAJapaneseCause()
    {
        // Hiragana and katakana, then the common kanji; a single such character is enough to
        // match.
        const QRegularExpression japanese(QStringLiteral(u"[\u3040-\u30FF\u4E00-\u9FFF]"));
        QStringList seen;
        // Relies on the enumerators being consecutive, with None first and FileNotReadExactly
        // last. A failure added after that one is not visited until this bound, and the count
        // below, are moved.
        for (int i = int(SaveFailure::None) + 1; i <= int(SaveFailure::FileNotReadExactly); ++i) {
            const QString cause = saveFailureCause(SaveFailure(i));
            QVERIFY2(cause.contains(japanese), qPrintable(QString::number(i)));
            QVERIFY2(!cause.contains(QStringLiteral("too large"), Qt::CaseInsensitive), qPrintable(cause));
            seen.append(cause);
        }
        // Only the two ways of having no folder share their words.
        seen.removeDuplicates();
        // With None at 0, the last enumerator's value is the number of causes collected. If it
        // were 13, the loop would gather 13 and the one shared sentence would leave 12.
        QCOMPARE(seen.size(), int(SaveFailure::FileNotReadExactly) - 1);
    }

    void boxText_data()
    {
        QTest::addColumn<SaveFailure>("failure");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("reasonLine");
        // The system's text goes on the same line as the cause, in full-width parentheses.
        QTest::newRow("cause, then the system's text")
            << SaveFailure::DiskFull << QStringLiteral("No space left on device")
            << QStringLiteral(u"ディスクの空き容量が足りません。（No space left on device）");
        QTest::newRow("an uncommon failure is told in Japanese too")
            << SaveFailure::SystemError << QStringLiteral("Input/output error")
            << QStringLiteral(u"ファイルを書き込めませんでした。（Input/output error）");
        // An empty reason must leave no empty pair of parentheses behind.
        QTest::newRow("cause without a system text")
            << SaveFailure::ReadOnlyFileSystem << QString() << QStringLiteral(u"保存先は読み取り専用のファイルシステムです。");
        QTest::newRow("values too long: no English") << SaveFailure::ValuesTooLong << QString()
                                                     << QStringLiteral(u"入力した値が長すぎて、ファイルに全部は保存できません。");
    }
    void boxText()
    {
        QFETCH(SaveFailure, failure);
        QFETCH(QString, reason);
        QFETCH(QString, reasonLine);
        // The fetched variable `failure` hides the helper of the same name, so the call needs the
        // leading `::`.
        const SaveResult result = ::failure(failure, QStringLiteral("/home/user/.local/share/soruveka/Loto.dat"), reason);
        // The file is shown as the system writes paths (backslashes on Windows).
        const QStringList expected{kHeading, QString(), QDir::toNativeSeparators(QStringLiteral("/home/user/.local/share/soruveka/Loto.dat")), reasonLine,
                                   QString(), kStillApplied};
        QCOMPARE(linesOf(saveFailureText(result)), expected);
    }

    // Where no file could be named (no folder to keep the profile in), the cause follows the heading.
    void noFileToName()
    {
        // With an empty path its line is dropped, not left blank: five lines here against six in
        // boxText.
        const SaveResult result = failure(SaveFailure::FolderNotWritable, QString(), QStringLiteral("/home/user/.local/share: Permission denied"));
        const QStringList expected{kHeading, QString(),
                                   QStringLiteral(u"保存先のフォルダーに書き込む権限がありません。（/home/user/.local/share: Permission denied）"),
                                   QString(), kStillApplied};
        QCOMPARE(linesOf(saveFailureText(result)), expected);
    }

    void noReasonAtAll()
    {
        const SaveResult result = failure(SaveFailure::None);
        // None has an empty cause and there is no reason, so the cause line goes away as a whole:
        // six lines become five.
        QCOMPARE(linesOf(saveFailureText(result)).size(), 5);
        QVERIFY(!saveFailureText(result).contains(QStringLiteral("\n\n\n")));
    }

    // The file that could not be read whole is named, with what to do about it.
    void fileNotReadWhole()
    {
        // Same six-line layout as boxText: path at 2, cause at 3, closing sentence at 5. Of the
        // cause, only the fragments for "too long" and "move it elsewhere" are fixed.
        const QStringList lines = linesOf(saveFailureText(failure(SaveFailure::FileNotReadWhole, QStringLiteral("/p/Loto.dat"))));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(2), QDir::toNativeSeparators(QStringLiteral("/p/Loto.dat")));
        QVERIFY2(lines.at(3).contains(QStringLiteral(u"長すぎて")), qPrintable(lines.at(3)));
        QVERIFY2(lines.at(3).contains(QStringLiteral(u"別の場所に移して")), qPrintable(lines.at(3)));
        QCOMPARE(lines.at(5), kStillApplied);
    }

    // A value the file cannot carry: the box names the field, shows the value (its
    // part around the character, for a long one) and the character, on one line.
    void unwritableValue_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("line");
        // A caption, when given, replaces the numbered name. Position 2 is the quote after "09".
        QTest::newRow("a double quote, named by the caption")
            << 1 << QStringLiteral("09\"30") << qsizetype(2) << QStringLiteral(u"あなたが生まれた月日")
            << QStringLiteral(u"「あなたが生まれた月日」の値「09\"30」にダブルクォーテーション「\"」が入っています。この文字を消してから保存してください。");
        // Field 7 is shown as the 8th. CR and LF each become one mark, so the pair gives two and
        // the value stays on one line.
        QTest::newRow("a line break, shown as a mark, named by number")
            << 7 << QStringLiteral("0\r\n7") << qsizetype(1) << QString()
            << QStringLiteral(u"「8 番目の欄」の値「0↵↵7」に改行が入っています。この文字を消してから保存してください。");
        // The explicit length 5 carries the string past its NUL, where a search for the terminator
        // would stop after "19".
        QTest::newRow("NUL") << 0 << QString::fromUtf16(u"19\u000099", 5) << qsizetype(2) << QString()
                             << QStringLiteral(u"「1 番目の欄」の値「19␀99」にNUL 文字が入っています。この文字を消してから保存してください。");
        QTest::newRow("a lone surrogate")
            << 2 << QString::fromUtf16(u"1\xD800", 2) << qsizetype(1) << QString()
            << QStringLiteral(u"「3 番目の欄」の値「1\uFFFD」に対になっていないサロゲート U+D800が入っています。この文字を消してから保存してください。");
        // The quote is at index 1000 of 2001 characters. The excerpt runs from 980 to 1019: 20
        // before, the quote, 19 after, with an ellipsis at each cut end.
        QTest::newRow("a long value: forty characters round the quote")
            << 0 << QString(1000, u'1') + u'"' + QString(1000, u'2') << qsizetype(1000) << QString()
            << QStringLiteral(u"「1 番目の欄」の値「…") + QString(20, u'1') + u'"' + QString(19, u'2')
                   + QStringLiteral(u"…」にダブルクォーテーション「\"」が入っています。この文字を消してから保存してください。");
    }
    void unwritableValue()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(qsizetype, position);
        QFETCH(QString, caption);
        QFETCH(QString, line);
        const QStringList lines = linesOf(saveFailureText(unwritable(field, value, position), caption));
        // This failure takes two lines, the general cause and then the one naming field and
        // character, so the box has seven.
        const QStringList expected{kHeading, QString(), QDir::toNativeSeparators(QStringLiteral("/x/Loto.dat")),
                                   QStringLiteral(u"ファイルに書けない文字が入っています。"), line, QString(), kStillApplied};
        QCOMPARE(lines, expected);
    }

    // The store reports why, so that the box can name the cause.
    void storeReportsTheFailure_data()
    {
        // `setUp` is the path to save to, relative to the temporary folder.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<SaveFailure>("failure");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("cause");
#ifdef Q_OS_WIN
        // Win32 codes: ERROR_PATH_NOT_FOUND for both missing folders, ERROR_ALREADY_EXISTS for the folder in the way.
        const int notADirectory = ERROR_PATH_NOT_FOUND, noSuchFolder = ERROR_PATH_NOT_FOUND, isADirectory = ERROR_ALREADY_EXISTS;
#else
        // A regular file used as a folder and a folder that does not exist give different codes
        // here, yet both must be reported as FolderMissing.
        const int notADirectory = ENOTDIR, noSuchFolder = ENOENT, isADirectory = EISDIR;
#endif
        QTest::newRow("the folder is a regular file") << QStringLiteral("plain/Loto.dat") << SaveFailure::FolderMissing << notADirectory << kMissingFolder;
        QTest::newRow("the folder does not exist") << QStringLiteral("gone/Loto.dat") << SaveFailure::FolderMissing << noSuchFolder << kMissingFolder;
        QTest::newRow("a folder named Loto.dat") << QStringLiteral("Loto.dat") << SaveFailure::FolderInTheWay << isADirectory << kFolderInTheWay;
    }
    void storeReportsTheFailure()
    {
        QFETCH(QString, setUp);
        QFETCH(SaveFailure, failure);
        QFETCH(int, systemError);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir root(dir.path());
        {
            // The scope closes the file before the store runs. Each row gets both obstacles, this
            // file and the folder below; its path decides which one it meets.
            QFile plain(root.filePath(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("x");
        }
        QVERIFY(root.mkdir(QStringLiteral("Loto.dat")));

        const SaveResult result = writeProfileFile(root.filePath(setUp), ProfileTexts{});
        QVERIFY(!result.ok);
        QCOMPARE(result.failure, failure);
        QCOMPARE(result.systemError, systemError);
        // The wording of the reason is the system's, so the test asks only that there is one and
        // that it follows the cause in the box.
        QVERIFY(!result.reason.isEmpty());
        QVERIFY2(saveFailureText(result).contains(cause + u'（' + result.reason + u'）'), qPrintable(saveFailureText(result)));
    }
};

// Runs without a GUI application, since only text is checked. The .moc include below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_SaveFailureText)
#include "tst_savefailuretext.moc"
