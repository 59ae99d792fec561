/*
 * Gives argument lists to CommandLine::parse and made-up environments to DisplayCheck, then
 * compares the action, exit status, texts and result they return. Most cases are table rows: a
 * slot ending in _data fills the table, and QtTest runs the slot of the same base name once for
 * each row. Arguments and environment are passed in as values, so a row describes its whole
 * situation and does not depend on the machine's own display. The Unix and Windows display tests
 * are separate slots, and each skips itself on the other system.
 */
#include "startup/CommandLine.h"
#include "startup/DisplayCheck.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

// QTest::addColumn and QFETCH carry column values by their metatype, so both enums are declared
// here, at global scope and before the tables that use them.
Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(DisplayCheck::Result)

namespace {

// Builds a command line as main would receive it, with the program's path first: args({"-h"})
// gives {"/usr/bin/soruveka", "-h"}, and args({}) still holds one element.
QStringList args(std::initializer_list<const char*> list)
{
    QStringList result{QStringLiteral("/usr/bin/soruveka")};
    for (const char* a : list)
        result << QString::fromUtf8(a);
    return result;
}

// Has no program name in front, unlike args: each element is one NAME=value entry, which the
// display tests split and put into a QProcessEnvironment.
QStringList vars(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* v : list)
        result << QString::fromUtf8(v);
    return result;
}

#ifndef Q_OS_WIN
// A listening Unix socket, as a Wayland compositor offers one.
class ListeningSocket {
public:
    // A constructor has no return value, so a failed step is only recorded in m_ok; the test must
    // check ok() before it relies on the socket.
    explicit ListeningSocket(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed as a whole because bind is given the full size of the structure, not just the
        // length of the path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(path);
        // The path has to be shorter than sun_path: qstrncpy stops at the buffer's size and always
        // ends the text with a null.
        qstrncpy(address.sun_path, bytes.constData(), sizeof address.sun_path);
        // The chain stops at the first failing step, so bind never gets a descriptor of -1. No
        // accept is needed: the kernel completes a connection as soon as there is room in the
        // backlog, here 4.
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_fd, 4) == 0;
    }
    // Closes only the descriptor. The socket's file stays in its folder and goes when the
    // QTemporaryDir that holds it is removed.
    ~ListeningSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The object owns its descriptor; a copy would close the same one a second time.
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    bool ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
};
#endif

}  // namespace

class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    // An empty out or err is a demand too: that stream must then stay empty. A row for a refusal
    // therefore also proves that nothing went to standard output.
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // a text the standard output holds
        QTest::addColumn<QString>("err");  // a text the standard error holds
        const QString usage = QStringLiteral("Usage: soruveka [options]");
        // The macro must be a string literal, since the compiler joins it to the texts around it.
        const QString version = QStringLiteral("soruveka " SORUVEKA_TEST_VERSION "\n");
        using A = CommandLine::Action;
        QTest::newRow("nothing: run") << args({}) << A::Run << 0 << QString() << QString();
        QTest::newRow("--help") << args({"--help"}) << A::Exit << 0 << usage << QString();
        QTest::newRow("-h") << args({"-h"}) << A::Exit << 0 << usage << QString();
        QTest::newRow("--version") << args({"--version"}) << A::Exit << 0 << version << QString();
        QTest::newRow("-v") << args({"-v"}) << A::Exit << 0 << version << QString();
        // "offscreen" has to be taken as the value of -platform; left over, it would count as an
        // unexpected argument and the status would be 1 instead of 0.
        QTest::newRow("help wins over Qt's options") << args({"-platform", "offscreen", "--help"}) << A::Exit << 0 << usage
                                                     << QString();
        // Every refusal gives its reason in Japanese first, then in English.
        QTest::newRow("unknown long option") << args({"--bogus"}) << A::Exit << 1 << QString()
                                             << QStringLiteral(u"soruveka: 不明なオプション「bogus」です。\n"
                                                               u"soruveka: Unknown option 'bogus'.\n\n使い方: soruveka");
        QTest::newRow("unknown short option") << args({"-x"}) << A::Exit << 1 << QString()
                                              << QStringLiteral("soruveka: Unknown option 'x'.");
        // A valid option does not rescue an unknown one: the version is not printed, as the empty
        // out column shows.
        QTest::newRow("unknown beside a good one") << args({"--version", "--frobnicate"}) << A::Exit << 1 << QString()
                                                   << QStringLiteral(u"不明なオプション「frobnicate」");
        QTest::newRow("an argument") << args({"Loto.dat"}) << A::Exit << 1 << QString()
                                     << QStringLiteral(u"soruveka: 余分な引数「Loto.dat」があります。\n"
                                                       u"soruveka: Unexpected argument 'Loto.dat'.");
        // -platform stands last, so there is nothing after it to take as its value.
        QTest::newRow("a value missing") << args({"-platform"}) << A::Exit << 1 << QString()
                                         << QStringLiteral(u"soruveka: オプション「-platform」の後に値がありません。\n"
                                                           u"soruveka: Missing value after '-platform'.");
        QTest::newRow("a value given to --help") << args({"--help=all"}) << A::Exit << 1 << QString()
                                                 << QStringLiteral(u"オプション「--help」は値を取りません。");
        // The first three options take one value each and -nograb takes none. If one of them did
        // not take its value, "xcb", ":3" or "Fusion" would be refused as an extra argument.
        QTest::newRow("Qt's options pass") << args({"-platform", "xcb", "-display", ":3", "-style", "Fusion", "-nograb"})
                                           << A::Run << 0 << QString() << QString();
        // Right-to-left layout is refused, however it is spelt and wherever it stands.
        const QString reverse = QStringLiteral(u"soruveka: オプション -reverse は使えません。");
        QTest::newRow("-reverse") << args({"-reverse"}) << A::Exit << 1 << QString() << reverse;
        QTest::newRow("--reverse") << args({"--reverse"}) << A::Exit << 1 << QString() << reverse;
        QTest::newRow("-reverse among Qt's options") << args({"-platform", "xcb", "-reverse", "-style", "Fusion"}) << A::Exit
                                                     << 1 << QString() << reverse;
        // The refusal comes before the answer to --version, so standard output stays empty.
        QTest::newRow("-reverse beside --version") << args({"--version", "-reverse"}) << A::Exit << 1 << QString()
                                                   << reverse;
        QTest::newRow("Qt's options with two dashes") << args({"--platform", "offscreen"}) << A::Run << 0 << QString()
                                                      << QString();
#ifdef Q_OS_WIN
        // Windows' own way of asking for the help; as an option's value it is only a value.
        QTest::newRow("/?") << args({"/?"}) << A::Exit << 0 << usage << QString();
        QTest::newRow("/? beside --version") << args({"--version", "/?"}) << A::Exit << 0 << usage << QString();
        // Together with the row above this fixes the order: an unexpected argument is refused
        // first, then help wins over the version.
        QTest::newRow("/? beside an argument") << args({"/?", "Loto.dat"}) << A::Exit << 1 << QString()
                                               << QStringLiteral("Unexpected argument 'Loto.dat'.");
        QTest::newRow("/? as a value") << args({"-style", "/?"}) << A::Run << 0 << QString() << QString();
#else
        QTest::newRow("/? is an argument") << args({"/?"}) << A::Exit << 1 << QString()
                                           << QStringLiteral("Unexpected argument '/?'.");
#endif
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const CommandLine line = CommandLine::parse(arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.exitStatus, status);
        // The empty case needs its own branch, because contains() with an empty text is true for
        // every string and would check nothing.
        if (out.isEmpty())
            QVERIFY2(line.standardOutput.isEmpty(), qPrintable(line.standardOutput));
        else
            QVERIFY2(line.standardOutput.contains(out), qPrintable(line.standardOutput));
        if (err.isEmpty())
            QVERIFY2(line.standardError.isEmpty(), qPrintable(line.standardError));
        else
            QVERIFY2(line.standardError.contains(err), qPrintable(line.standardError));
        // A refused command line always shows how to use the program, in both languages.
        if (status != 0) {
            QVERIFY(line.standardError.contains(QStringLiteral(u"使い方: soruveka [オプション]")));
            QVERIFY(line.standardError.contains(QStringLiteral("Usage: soruveka [options]")));
        }
    }

    void helpNamesTheOptionsOnly()
    {
        const QString help = CommandLine::parse(args({"--help"})).standardOutput;
        // Japanese first, then the same in English.
        const qsizetype ja = help.indexOf(QStringLiteral(u"使い方: soruveka [オプション]"));
        const qsizetype en = help.indexOf(QStringLiteral("Usage: soruveka [options]"));
        // The Japanese usage line must be the very first text. Requiring en to be greater also
        // rejects the -1 that indexOf gives for a text it does not find.
        QVERIFY2(ja == 0 && en > ja, qPrintable(help));
        QVERIFY(help.indexOf(QStringLiteral(u"このヘルプを表示して終了します。")) < en);
        QVERIFY(help.indexOf(QStringLiteral("Show this help and exit.")) > en);
        // Cuts the help at the English usage line, so each half must name the options by itself; a
        // text found in only one language fails.
        for (const QString& part : {help.left(en), help.mid(en)}) {
            QVERIFY2(part.contains(QStringLiteral("-v, --version")), qPrintable(part));
            QVERIFY2(part.contains(QStringLiteral("-reverse")), qPrintable(part));
#ifdef Q_OS_WIN
            QVERIFY2(part.contains(QStringLiteral("-h, --help, /?")), qPrintable(part));
#else
            // The space after --help matters: it shows that the list of names ends there, without
            // the "/?" that follows a comma on Windows.
            QVERIFY2(part.contains(QStringLiteral("-h, --help ")), qPrintable(part));
#endif
        }
#ifdef Q_OS_WIN
        // No X11 option and no display server on Windows.
        for (const char* x11 : {"-display", "X11", "Wayland", "graphical display", "ディスプレイ"})
            QVERIFY2(!help.contains(QString::fromUtf8(x11)), x11);
        QVERIFY(help.contains(QStringLiteral("-platform, -style and the like")));
#else
        QVERIFY(help.contains(QStringLiteral(u"グラフィカルなディスプレイ（X11 または Wayland）が必要です。")));
        QVERIFY(help.contains(QStringLiteral("It needs a graphical display (X11 or Wayland).")));
        QVERIFY(help.contains(QStringLiteral("-platform, -display, -style and the like")));
#endif
        QVERIFY2(!help.contains(QStringLiteral("<executable_name>")), qPrintable(help));
        // --platform is accepted on the command line, but the help writes Qt's options with one
        // dash. --help-all is an option QCommandLineParser can add by itself and is not offered
        // here.
        QVERIFY2(!help.contains(QStringLiteral("--platform")) && !help.contains(QStringLiteral("--help-all")), qPrintable(help));
        QVERIFY(help.endsWith(u'\n'));
    }

    // Every refusal shows the whole help after its reason, so the user sees at once what
    // the program takes.
    void refusalsShowTheHelp()
    {
        const QString help = CommandLine::parse(args({"--help"})).standardOutput;
        // One example of each kind of refusal: unknown option, extra argument, -reverse and
        // missing value. endsWith demands a blank line, then the complete help in both languages,
        // and nothing after it.
        for (const QStringList& arguments : {args({"--bogus"}), args({"Loto.dat"}), args({"-reverse"}), args({"-platform"})})
            QVERIFY2(CommandLine::parse(arguments).standardError.endsWith(QStringLiteral("\n\n") + help), qPrintable(arguments.join(u' ')));
    }

    // These two fields hold the same values that DisplayCheck takes as its first two arguments,
    // empty where the option was not given in the tests below.
    void platformAndDisplayAreRead()
    {
        const CommandLine line = CommandLine::parse(args({"-platform", "wayland", "-display", ":7"}));
        QCOMPARE(line.platform, QStringLiteral("wayland"));
        QCOMPARE(line.display, QStringLiteral(":7"));
    }

    void display_data()
    {
#ifdef Q_OS_WIN
        // QSKIP returns from this function before any column exists, and the test function is then
        // not run for any row.
        QSKIP("X11 and Wayland displays are Unix's; windowsHasItsDisplay checks Windows");
#endif
        QTest::addColumn<QString>("platform");  // -platform
        QTest::addColumn<QString>("display");   // -display
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<DisplayCheck::Result>("result");
        using R = DisplayCheck::Result;
        // WAYLAND marks the runtime folder that holds a listening socket "wayland-test".
        QTest::newRow("nothing at all") << QString() << QString() << QStringList{} << R::Missing;
        // The row relies on no X server using display number 32766. The variable is set, so this
        // shows that a display must answer, not merely be named.
        QTest::newRow("an X display nobody serves") << QString() << QString() << vars({"DISPLAY=:32766"}) << R::Missing;
        QTest::newRow("xcb asked for without a display") << QString() << QString() << vars({"QT_QPA_PLATFORM=xcb"})
                                                         << R::Missing;
        QTest::newRow("-display nobody serves") << QStringLiteral("xcb") << QStringLiteral(":32766") << QStringList{}
                                                << R::Missing;
        // EMPTY becomes a fresh folder without a socket; with the next row it shows that the
        // socket decides, not the variables.
        QTest::newRow("no Wayland socket") << QString() << QString()
                                           << vars({"WAYLAND_DISPLAY=wayland-test", "XDG_RUNTIME_DIR=EMPTY"}) << R::Missing;
        QTest::newRow("a Wayland socket") << QString() << QString()
                                          << vars({"WAYLAND_DISPLAY=wayland-test", "XDG_RUNTIME_DIR=WAYLAND"})
                                          << R::Reachable;
        // The socket is there, but only xcb was asked for and DISPLAY is not set, so a reachable
        // Wayland does not count.
        QTest::newRow("Wayland socket, but xcb asked for") << QString() << QString()
                                                           << vars({"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-test",
                                                                          "XDG_RUNTIME_DIR=WAYLAND"})
                                                           << R::Missing;
        // Platforms are separated by semicolons and one that works is enough: xcb fails without
        // DISPLAY, then wayland finds its socket.
        QTest::newRow("a list: the second one works") << QString() << QString()
                                                      << vars({"QT_QPA_PLATFORM=xcb;wayland",
                                                                     "WAYLAND_DISPLAY=wayland-test", "XDG_RUNTIME_DIR=WAYLAND"})
                                                      << R::Reachable;
        QTest::newRow("offscreen needs no display") << QString() << QString() << vars({"QT_QPA_PLATFORM=offscreen"})
                                                    << R::Reachable;
        // What follows the colon are options of the platform; the name to judge is "vnc", which
        // needs no display.
        QTest::newRow("vnc with options") << QString() << QString() << vars({"QT_QPA_PLATFORM=vnc:size=800x600"})
                                          << R::Reachable;
        QTest::newRow("-platform wins over the environment") << QStringLiteral("offscreen") << QString()
                                                             << vars({"QT_QPA_PLATFORM=xcb"}) << R::Reachable;
        // The reverse of the row above: -platform also wins when that turns a platform needing no
        // display into one that lacks its display.
        QTest::newRow("-platform xcb without a display") << QStringLiteral("xcb") << QString()
                                                         << vars({"QT_QPA_PLATFORM=offscreen"}) << R::Missing;
    }
    void display()
    {
#ifndef Q_OS_WIN
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QStringList, environment);
        QFETCH(DisplayCheck::Result, result);
        QTemporaryDir empty;
        QTemporaryDir wayland;
        QVERIFY(empty.isValid() && wayland.isValid());
        // Declared after the folder, so it is destroyed first and the socket is closed before its
        // folder is removed.
        const ListeningSocket socket(QDir(wayland.path()).filePath(QStringLiteral("wayland-test")));
        QVERIFY(socket.ok());
        // Starts empty rather than from the system's environment, so a DISPLAY or WAYLAND_DISPLAY
        // of the session running the test cannot change a result.
        QProcessEnvironment env;
        // Taken by value, since the placeholders are replaced inside the entry.
        for (QString entry : environment) {
            // The equals sign keeps the replacement to values: "XDG_RUNTIME_DIR=WAYLAND" gets the
            // folder's path, while the name in "WAYLAND_DISPLAY=wayland-test" is left alone, and
            // its lower-case value does not match.
            entry.replace(QStringLiteral("=EMPTY"), u'=' + empty.path());
            entry.replace(QStringLiteral("=WAYLAND"), u'=' + wayland.path());
            // Splits at the first equals sign only: "QT_QPA_PLATFORM=vnc:size=800x600" gives the
            // name QT_QPA_PLATFORM and the whole value "vnc:size=800x600".
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        }
        QCOMPARE(DisplayCheck(platform, display, env).result(), result);
    #endif
    }

    void windowsHasItsDisplay_data()
    {
#ifndef Q_OS_WIN
        QSKIP("Windows' desktop is always there; display checks Unix");
#endif
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("environment");
        // This row and the next describe situations that count as Missing in the Unix table; here
        // the same input must be Reachable.
        QTest::newRow("nothing at all") << QString() << QStringList{};
        QTest::newRow("an X display nobody serves") << QString() << vars({"DISPLAY=:32766"});
        QTest::newRow("xcb asked for") << QStringLiteral("xcb") << QStringList{};
        QTest::newRow("windows asked for") << QStringLiteral("windows") << vars({"QT_QPA_PLATFORM=windows"});
    }
    void windowsHasItsDisplay()
    {
#ifdef Q_OS_WIN
        QFETCH(QString, platform);
        QFETCH(QStringList, environment);
        QProcessEnvironment env;
        for (const QString& entry : environment)
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        // No probe at all: Qt itself names a platform it does not know.
        QCOMPARE(DisplayCheck(platform, QString(), env).result(), DisplayCheck::Result::Reachable);
#endif
    }

    void missingMessageIsPlain()
    {
        const QString message = DisplayCheck::missingMessage();
#ifdef Q_OS_WIN
        // What can fail on Windows is the platform plugin beside the program, not a display.
        QVERIFY(message.contains(QStringLiteral(u"qwindows.dll")));
        QVERIFY(message.contains(QStringLiteral(u"読み込めませんでした")));
        QVERIFY(!message.contains(QStringLiteral("X11")) && !message.contains(QStringLiteral("Wayland")));
#else
        QVERIFY(message.contains(QStringLiteral(u"グラフィカルなディスプレイ")));
        QVERIFY(message.contains(QStringLiteral("needs a graphical display")));
#endif
        // Leaves out the first letter so that both "Reinstall" and "reinstall" are caught: the
        // message must not tell the user to do that.
        QVERIFY(!message.contains(QStringLiteral("einstall")));
        QVERIFY(message.endsWith(u'\n'));
        // The same status as a refused command line.
        QCOMPARE(DisplayCheck::kMissingStatus, 1);
    }
};

// Creates a QCoreApplication only, so these tests themselves run on a machine without a display.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
