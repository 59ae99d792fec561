/*
 * Turns a fault into its message: the kind picks the opening lines, and the reason comes from a
 * helper that only the failure kinds use. The text is built from kind, filePath, movedTo and
 * systemText as they stand at the call, so code that changes one of them afterwards has to build
 * the message again, as the store does once it has set movedTo.
 */
#include "history/HistoryFaultText.h"

#include <QDir>
#include <QStringList>

namespace {

constexpr QStringView kFaultLineBreak = u"\r\n";

QString reasonOf(HistoryFault::Kind kind)
{
    using Kind = HistoryFault::Kind;
    switch (kind) {
    case Kind::FileNotWritable:
        return QStringLiteral(u"ファイルが書き込み禁止になっているか、書き込めないディスクにあります。");
    case Kind::FolderNotWritable:
        return QStringLiteral(u"ファイルのあるフォルダーに書き込む権限がありません。");
    case Kind::DiskFull:
        return QStringLiteral(u"ディスクの空き容量が足りません。");
    case Kind::Busy:
        return QStringLiteral(u"ほかのプログラムがファイルを使用中です。");
    case Kind::NoPlaceToKeep:
        return QStringLiteral(u"ホームフォルダーが分からないため、記録する場所がありません。");
    case Kind::SystemError:
        return QStringLiteral(u"システムのエラーです。");
    case Kind::DamagedNotMoved:
        return QStringLiteral(u"ファイルが壊れていて、別の名前に移すこともできません。ファイルはそのまま残してあります。");
    // These kinds have their own cases in historyFaultMessage, so they need no reason. Naming them
    // instead of using a default lets a compiler that checks enum switches point out a new kind.
    case Kind::None:
    case Kind::MovedAside:
    case Kind::NewerVersion:
        break;
    }
    return QString();
}

}  // namespace

QString historyFaultMessage(const HistoryFault& fault)
{
    using Kind = HistoryFault::Kind;
    const QString file = QDir::toNativeSeparators(fault.filePath);
    QStringList lines;
    switch (fault.kind) {
    case Kind::None:
        return QString();
    case Kind::MovedAside:
        lines << QStringLiteral(u"履歴ファイルが壊れていたため、消さずに別の名前で残し、新しい履歴を始めました。")
              << QStringLiteral(u"元のファイル: ") + file
              << QStringLiteral(u"残したファイル: ") + QDir::toNativeSeparators(fault.movedTo);
        break;
    case Kind::NewerVersion:
        lines << QStringLiteral(u"この履歴ファイルは新しい版のプログラムが作ったものです。読むだけにして、書き換えません。")
              << QStringLiteral(u"ファイル: ") + file << QStringLiteral(u"結果は表示されますが、履歴には残りません。");
        break;
    // A Busy fault with system text gives four lines: the headline, the file, the reason and the
    // bracketed text.
    default:
        lines << QStringLiteral(u"履歴に記録できませんでした。") << QStringLiteral(u"ファイル: ") + file
              << QStringLiteral(u"理由: ") + reasonOf(fault.kind);
        break;
    }
    if (!fault.systemText.isEmpty())
        lines << QStringLiteral(u"（") + fault.systemText + QStringLiteral(u"）");
    return lines.join(kFaultLineBreak);
}
