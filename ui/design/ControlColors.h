#pragma once

#include <QtGlobal>

class QWidget;

// How a control shows its background colour: by filling its own rectangle, or,
// for an option inside a frame, through the frame, which the style may shade
// (the option's colour is the frame's, so the two agree).
enum class BackFill { Own, ThroughParent };

// Colours are 0x00BBGGRR values, as the window designs give them.
void setBackColor(QWidget* widget, quint32 bgr, BackFill fill = BackFill::Own);
// Text colour of labels (WindowText) and of text fields (Text).
void setTextColor(QWidget* widget, quint32 bgr);
