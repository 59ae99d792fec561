#pragma once

#include <QColor>
#include <QtGlobal>

// Colours of the window designs are 0x00BBGGRR values: red in the low byte,
// blue in the high one.
inline QColor colorFromBgr(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

inline quint32 bgrFromColor(const QColor& color)
{
    return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8)
        | (static_cast<quint32>(color.blue()) << 16);
}
