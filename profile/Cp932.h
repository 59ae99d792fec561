#pragma once

#include <QByteArrayView>
#include <QString>

// Code page 932, the Shift_JIS that Japanese Windows and its tools write, to text.
// A byte or pair of bytes that the code page does not define gives U+FFFD, one for
// each; so does a lead byte at the end. Built per platform: the system's conversion
// tables differ (Cp932_unix.cpp through ICU, Cp932_win.cpp through Win32).
QString decodeCp932(QByteArrayView bytes);
