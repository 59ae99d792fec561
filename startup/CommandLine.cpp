#include "startup/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <array>

#ifndef SORUVEKA_VERSION
#error "SORUVEKA_VERSION must name the program's version"
#endif

namespace {

constexpr char16_t kProgramName[] = u"soruveka";
constexpr char16_t kDescription[] =
    u"ぽるかな (Soruveka) suggests numbers for a lottery in which five of the numbers\n"
    u"1 to 31 are drawn, with an animated roulette. It needs a graphical display.";
constexpr char16_t kQtOptionsNote[] =
    u"\nQt's own window options (-platform, -display, -style and the like) are passed on to Qt,\n"
    u"except -reverse: the windows are laid out left to right only.\n";
// QCommandLineParser names the program by the path it was started with, or by a
// placeholder before the application object exists; the usage names the command.
constexpr char16_t kUsageLine[] = u"Usage: soruveka [options]";

// The command-line options of QGuiApplication, QApplication and the X11 platform,
// which Qt takes from the command line itself.
struct QtOption {
    const char16_t* name;
    bool takesValue;
};
constexpr std::array<QtOption, 19> kQtOptions{{
    {u"platform", true},   {u"platformpluginpath", true}, {u"platformtheme", true}, {u"plugin", true},
    {u"qwindowgeometry", true}, {u"qwindowicon", true},   {u"qwindowtitle", true},  {u"session", true},
    {u"display", true},    {u"geometry", true},           {u"style", true},         {u"stylesheet", true},
    {u"name", true},       {u"title", true},              {u"visual", true},        {u"qmljsdebugger", true},
    {u"widgetcount", false},       {u"nograb", false},       {u"dograb", false},
}};

// Qt's -reverse lays every window out right to left. The windows are placed by
// fixed positions drawn left to right, and mirrored the frames' captions no longer
// fit their places, so the option is refused rather than passed on.
constexpr char16_t kReverseOption[] = u"reverse";
constexpr char16_t kReverseRefused[] =
    u"The option '-reverse' is not supported: the windows are laid out left to right only.";

QString text(const char16_t* t) { return QString::fromUtf16(t); }

}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are words after a single dash ("-platform"), so every option is.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(text(kDescription));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    QCommandLineOption reverse(text(kReverseOption));
    reverse.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(reverse);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(text(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString helpText = parser.helpText();
    const QString usage = text(kUsageLine) + helpText.mid(helpText.indexOf(u'\n')) + text(kQtOptionsNote);

    CommandLine result;
    const bool parsed = parser.parse(arguments.isEmpty() ? QStringList{text(kProgramName)} : arguments);
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString reason = parsed ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first())
                                      : parser.errorText();
        result.action = Action::Exit;
        result.exitStatus = kUsageErrorStatus;
        result.standardError = text(kProgramName) + QStringLiteral(": ") + reason + QStringLiteral("\n\n") + usage;
        return result;
    }
    if (parser.isSet(reverse)) {
        result.action = Action::Exit;
        result.exitStatus = kUsageErrorStatus;
        result.standardError = text(kProgramName) + QStringLiteral(": ") + text(kReverseRefused) + QStringLiteral("\n\n") + usage;
        return result;
    }
    if (parser.isSet(help)) {
        result.action = Action::Exit;
        result.standardOutput = usage;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::Exit;
        result.standardOutput = text(kProgramName) + u' ' + QStringLiteral(SORUVEKA_VERSION) + u'\n';
        return result;
    }
    result.platform = parser.value(QStringLiteral("platform"));
    result.display = parser.value(QStringLiteral("display"));
    return result;
}
