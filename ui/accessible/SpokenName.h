#pragma once

#include <QString>
#include <QStringView>

// A caption as a screen reader's speech engine needs it: without the spaces that are
// there only for the eye. A lone ideographic space inside a word ("手　動") splits it
// into two words for the engine, so it goes; a run of blanks between words becomes one
// space, a pause; blanks at either end go. The visible caption stays as it is.
QString spokenName(QStringView caption);
