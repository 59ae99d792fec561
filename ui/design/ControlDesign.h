#pragma once

#include "toolkit/Twips.h"

#include <QRect>
#include <QString>
#include <QWidget>

// The two lines of an etched rule: a dark one with a light one just below it.
inline constexpr quint32 kEtchDark = 0x808080;  // 0x00BBGGRR
inline constexpr quint32 kEtchLight = 0xFFFFFF;

// A control's place and size in twips, within its window's client area or its frame.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// An option of a group: its caption and its place.
struct OptionDesign {
    const char16_t* caption = nullptr;
    Place place;
};

inline QRect placeRect(const Place& p) { return twipsRect(p.left, p.top, p.width, p.height); }
inline void placeAt(QWidget* widget, const Place& p) { widget->setGeometry(placeRect(p)); }

// Object name of element `index` of a control array: "txtIn(3)", "shLOTO_No(30)".
inline QString indexedName(const char16_t* name, int index)
{
    return QString::fromUtf16(name) + u'(' + QString::number(index) + u')';
}
