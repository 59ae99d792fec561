#pragma once

#include <QColor>
#include <QtGlobal>

// Colours of the window designs are 0x00BBGGRR values: red in the low byte.
inline QColor BgrColor(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}
