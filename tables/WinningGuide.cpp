/*
 * Composes the guide's texts; the box text takes its address line from address(), so the two
 * cannot differ.
 */
#include "tables/WinningGuide.h"

#include <QStringList>

namespace WinningGuide {

QString title() { return QStringLiteral(u"当選番号案内"); }

QString address()
{
    return QString::fromUtf16(kScheme) + QString::fromUtf16(kHost) + QString::fromUtf16(kPath);
}

QString text()
{
    const QStringList lines{
        QStringLiteral(u"宝くじ当選番号案内のホームページです。"),
        QStringLiteral(u"次のアドレスにアクセスしましょう。"),
        QString(),
        address(),
        QString(),
        QStringLiteral(u"幸運を祈ります。"),
    };
    // join() keeps empty entries, so the two here leave a blank line above and below the address.
    return lines.join(QStringLiteral(u"\r\n"));
}

QString spokenNote()
{
    return QStringLiteral(u"閉じるとアドレスがクリップボードに入ります");
}

}  // namespace WinningGuide
