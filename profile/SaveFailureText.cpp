/*
 * Builds the message for a failed save from a SaveResult. saveFailureText is the entry point: it
 * looks the cause up in a constant table through saveFailureCause, adds the system's reason, and
 * for ValueNotWritable adds a line made by unwritableLine. That line quotes a shortened, printable
 * piece of the value and names the character at fault. Nothing here keeps state, so calls may come
 * in any order.
 */
#include "profile/SaveFailureText.h"

#include <QDir>
#include <array>

namespace {

// The text points at a string literal, which lets the whole table be constexpr.
struct Cause {
    SaveFailure failure;
    const char16_t* text;
};

// A missing home folder leaves an installed copy without a folder to save in, which
// is what the user is told.
constexpr auto kCauses = std::to_array<Cause>({
    {SaveFailure::DiskFull, u"ディスクの空き容量が足りません。"},
    {SaveFailure::FolderNotWritable, u"保存先のフォルダーに書き込む権限がありません。"},
    {SaveFailure::FileNotWritable, u"保存先のファイルは書き込みが禁止されています（書き込む権限がありません）。"},
    {SaveFailure::FileInUse, u"保存先のファイルはほかのプログラムが使用中です（ロックされています）。そのプログラムを閉じてから、もう一度保存してください。"},
    {SaveFailure::ReadOnlyFileSystem, u"保存先は読み取り専用のファイルシステムです。"},
    {SaveFailure::FolderMissing, u"保存先のフォルダーがありません。"},
    {SaveFailure::FolderInTheWay, u"保存するファイルと同じ名前のフォルダーがあります。"},
    {SaveFailure::FileTooLarge, u"ファイルが大きすぎて書き込めません。"},
    {SaveFailure::SystemError, u"ファイルを書き込めませんでした。"},
    {SaveFailure::NoFolderToSaveIn, u"保存先のフォルダーがありません。"},
    {SaveFailure::ValueNotWritable, u"ファイルに書けない文字が入っています。"},
    {SaveFailure::ValuesTooLong, u"入力した値が長すぎて、ファイルに全部は保存できません。"},
    {SaveFailure::FileNotReadWhole,
     u"このファイルは１行目が長すぎて、起動時に全部を読み込めませんでした。"
     u"上書きすると読み込めなかった部分が失われるため、保存しません。"
     u"ファイルを残すときは、別の場所に移してから保存してください。"},
    {SaveFailure::FileNotReadExactly,
     u"このファイルの値には文字として読めないバイトがあります。"
     u"上書きするとそのバイトが失われるため、保存しません。"
     u"ファイルを残すときは、別の場所に移してから保存してください。"},
    {SaveFailure::None, u""},
});

constexpr char16_t kHeading[] = u"プロフィールを保存できませんでした。";
constexpr char16_t kStillApplied[] = u"入力した値はこのまま次の抽選に使われます。";
constexpr char16_t kLineBreak[] = u"\r\n";

// How a value the file cannot carry is shown: at most this many characters of it,
// around the character at fault.
constexpr qsizetype kShownValueLength = 40;
constexpr char16_t kEllipsis = u'…';

// The character at fault, named so that it can be seen in the box.
QString nameOf(const QString& value, qsizetype position)
{
    // The caller must have checked that position lies inside value.
    const QChar c = value.at(position);
    if (c == u'"')
        return QStringLiteral(u"ダブルクォーテーション「\"」");
    if (c == u'\r' || c == u'\n')
        return QStringLiteral(u"改行");
    if (c == u'\0')
        return QStringLiteral(u"NUL 文字");
    // Reached only by elimination, so a new kind of unwritable character needs its own test above.
    return QStringLiteral(u"対になっていないサロゲート U+%1").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
}

// The value around `position`, with what cannot be shown on one line made visible.
QString shownValue(const QString& value, qsizetype position)
{
    qsizetype from = std::max<qsizetype>(0, position - kShownValueLength / 2);
    // Near the end the window moves back to stay full: with 200 characters and position 195, from
    // drops from 175 to 160.
    from = std::min(from, std::max<qsizetype>(0, value.size() - kShownValueLength));
    QString shown = value.mid(from, kShownValueLength);
    // Each replacement is one unit for one, and surrogates are replaced singly, so a pair split by
    // the window's edge leaves no lone half.
    for (QChar& c : shown) {
        if (c == u'\r' || c == u'\n')
            c = u'↵';
        else if (c == u'\0')
            c = u'␀';
        else if (c.isSurrogate())
            c = QChar::ReplacementCharacter;
    }
    if (from > 0)
        shown.prepend(kEllipsis);
    // Measured on value, since shown may already have grown by the leading ellipsis.
    if (from + kShownValueLength < value.size())
        shown.append(kEllipsis);
    return shown;
}

QString unwritableLine(const SaveResult& result, const QString& fieldCaption)
{
    const qsizetype position = result.unwritable.position;
    // Guards the at() in nameOf; an empty value also ends here.
    if (position < 0 || position >= result.value.size())
        return QString();
    const QString field = fieldCaption.isEmpty() ? QStringLiteral(u"%1 番目の欄").arg(result.unwritable.field + 1) : fieldCaption;
    // One arg call with three texts fills all places in a single pass, so a "%3" typed in the
    // value stays as typed.
    return QStringLiteral(u"「%1」の値「%2」に%3が入っています。この文字を消してから保存してください。")
        .arg(field, shownValue(result.value, position), nameOf(result.value, position));
}

}  // namespace

// Rows are matched by value, so their order is free; a failure without a row gives an empty text.
QString saveFailureCause(SaveFailure failure)
{
    for (const Cause& cause : kCauses) {
        if (cause.failure == failure)
            return QString::fromUtf16(cause.text);
    }
    return QString();
}

QString saveFailureText(const SaveResult& result, const QString& fieldCaption)
{
    const QString lineBreak = QString::fromUtf16(kLineBreak);
    const QString cause = saveFailureCause(result.failure);
    QString reason = cause;
    // The system's text goes in brackets after a known cause, or stands alone without one.
    if (!result.reason.isEmpty())
        reason += cause.isEmpty() ? result.reason : u'（' + result.reason + u'）';

    QString text = QString::fromUtf16(kHeading) + lineBreak;
    if (!result.path.isEmpty())
        text += lineBreak + QDir::toNativeSeparators(result.path);
    if (!reason.isEmpty())
        text += lineBreak + reason;
    // Other failures leave unwritable at its defaults, which would wrongly point at the first
    // field.
    if (result.failure == SaveFailure::ValueNotWritable) {
        const QString line = unwritableLine(result, fieldCaption);
        if (!line.isEmpty())
            text += lineBreak + line;
    }
    // Holds because SaveProfile applies the values even when the save fails.
    text += lineBreak + lineBreak + QString::fromUtf16(kStillApplied);
    return text;
}
