#include "startup/CommandLine.h"

#include "startup/CommandLineTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>
#include <array>

#ifndef SORUVEKA_VERSION
#error "SORUVEKA_VERSION must name the program's version"
#endif

namespace {

constexpr char16_t kProgramName[] = u"soruveka";

// The help: first in Japanese, then the same in English, as the program's other
// messages before any window are. QCommandLineParser's own help is English only and
// names the program by the path it was started with, so the help is written here.
constexpr char16_t kUsageJa[] = u"使い方: soruveka [オプション]";
constexpr char16_t kUsageEn[] = u"Usage: soruveka [options]";
constexpr char16_t kDescriptionJa[] =
    u"ぽるかな (Soruveka) は、1 から 31 までの数から五つが選ばれる数字くじの数字を、"
    u"回るルーレットで選んで示します。";
constexpr char16_t kDescriptionEn[] =
    u"ぽるかな (Soruveka) suggests numbers for a lottery in which five of the numbers\n"
    u"1 to 31 are drawn, with an animated roulette.";
constexpr char16_t kOptionsJa[] = u"オプション:";
constexpr char16_t kOptionsEn[] = u"Options:";
constexpr char16_t kVersionOptionNames[] = u"-v, --version";
constexpr char16_t kHelpMeaningJa[] = u"このヘルプを表示して終了します。";
constexpr char16_t kHelpMeaningEn[] = u"Show this help and exit.";
constexpr char16_t kVersionMeaningJa[] = u"バージョンを表示して終了します。";
constexpr char16_t kVersionMeaningEn[] = u"Show the version and exit.";
constexpr char16_t kQtOptionsJa[] =
    u"Qt のウィンドウのオプション（%1）は Qt に渡します。\n"
    u"ただし -reverse は使えません。ウィンドウは左から右にだけ並べます。";
constexpr char16_t kQtOptionsEn[] =
    u"Qt's own window options (%1) are passed on to Qt,\n"
    u"except -reverse: the windows are laid out left to right only.";

// The reasons a command line is refused, each in both languages; %1 is the argument.
struct Refusal {
    const char16_t* ja;
    const char16_t* en;
};
constexpr Refusal kUnknownOption{u"不明なオプション「%1」です。", u"Unknown option '%1'."};
constexpr Refusal kUnexpectedArgument{u"余分な引数「%1」があります。", u"Unexpected argument '%1'."};
constexpr Refusal kMissingValue{u"オプション「%1」の後に値がありません。", u"Missing value after '%1'."};
constexpr Refusal kUnexpectedValue{u"オプション「%1」は値を取りません。", u"Unexpected value after '%1'."};
constexpr Refusal kUnreadable{u"コマンドラインを読み取れません。", u"%1"};
constexpr Refusal kReverseRefused{u"オプション -reverse は使えません。ウィンドウは左から右にだけ並べます。",
                                  u"The option '-reverse' is not supported: the windows are laid out left to right only."};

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

QString text(const char16_t* t) { return QString::fromUtf16(t); }

QString optionLines(const QString& helpMeaning, const QString& versionMeaning)
{
    const QString helpNames = text(commandLineTexts().helpOptionsJa);
    const QString versionNames = text(kVersionOptionNames);
    const qsizetype width = std::max(helpNames.size(), versionNames.size()) + 2;
    return QStringLiteral("  ") + helpNames.leftJustified(width) + helpMeaning + u'\n' + QStringLiteral("  ")
        + versionNames.leftJustified(width) + versionMeaning + u'\n';
}

QString usage()
{
    const CommandLineTexts& platform = commandLineTexts();
    return text(kUsageJa) + QStringLiteral("\n\n") + text(kDescriptionJa) + u'\n' + text(platform.descriptionJa)
        + QStringLiteral("\n\n") + text(kOptionsJa) + u'\n' + optionLines(text(kHelpMeaningJa), text(kVersionMeaningJa))
        + u'\n' + text(kQtOptionsJa).arg(text(platform.qtOptionsJa)) + QStringLiteral("\n\n") + text(kUsageEn)
        + QStringLiteral("\n\n") + text(kDescriptionEn) + u'\n' + text(platform.descriptionEn) + QStringLiteral("\n\n")
        + text(kOptionsEn) + u'\n' + optionLines(text(kHelpMeaningEn), text(kVersionMeaningEn)) + u'\n'
        + text(kQtOptionsEn).arg(text(platform.qtOptionsEn)) + u'\n';
}

CommandLine refused(const Refusal& reason, const QString& argument)
{
    const QString prefix = text(kProgramName) + QStringLiteral(": ");
    QString ja = text(reason.ja);
    QString en = text(reason.en);
    if (ja.contains(QStringLiteral("%1")))
        ja = ja.arg(argument);
    if (en.contains(QStringLiteral("%1")))
        en = en.arg(argument);
    CommandLine result;
    result.action = CommandLine::Action::Exit;
    result.exitStatus = CommandLine::kUsageErrorStatus;
    result.standardError = prefix + ja + u'\n' + prefix + en + QStringLiteral("\n\n") + usage();
    return result;
}

// A parse error as the user is told it. QCommandLineParser names its errors in
// English text alone (no translation is loaded this early); the two that a value
// causes are told apart by that text, anything else is passed on as it is.
CommandLine parseError(const QCommandLineParser& parser)
{
    if (!parser.unknownOptionNames().isEmpty())
        return refused(kUnknownOption, parser.unknownOptionNames().first());
    const QString error = parser.errorText();
    static const QRegularExpression valueError(QStringLiteral("^(Missing|Unexpected) value after '(.*)'\\.$"));
    const QRegularExpressionMatch match = valueError.match(error);
    if (match.hasMatch())
        return refused(match.captured(1) == QStringLiteral("Missing") ? kMissingValue : kUnexpectedValue, match.captured(2));
    return refused(kUnreadable, error);
}

}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are words after a single dash ("-platform"), so every option is.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption reverse(text(kReverseOption));
    parser.addOption(reverse);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(text(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        parser.addOption(option);
    }

    if (!parser.parse(arguments.isEmpty() ? QStringList{text(kProgramName)} : arguments))
        return parseError(parser);
    // The platform's own way of asking for the help is a word that is not an option;
    // it counts only where it stands alone, not as the value of an option.
    QStringList positional = parser.positionalArguments();
    const char16_t* alias = commandLineTexts().helpAlias;
    const bool helpByAlias = alias != nullptr && positional.removeAll(text(alias)) > 0;
    if (!positional.isEmpty())
        return refused(kUnexpectedArgument, positional.first());
    if (parser.isSet(reverse))
        return refused(kReverseRefused, QString());

    CommandLine result;
    if (parser.isSet(help) || helpByAlias) {
        result.action = Action::Exit;
        result.standardOutput = usage();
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
