#pragma once

#include "profile/ProfileTexts.h"

#include <QString>
#include <QtGlobal>

// Values shared by the whole program for the whole run. The program makes one and
// hands it to every window through AppServices; each test makes its own.
struct ModMain {
    // The main window's background colour, light green (0x00BBGGRR); its load sets
    // Back_Color from it, so that it is also what Back_Color holds before that load.
    static constexpr quint32 kDefaultBackColor = 0xC0FFC0;

    QString App_Path;       // folder of the executable, never ending in a separator
    ProfileTexts File_Data; // profile values as found at start-up
    ProfileTexts Prof_Data; // working profile values
    bool Brad_Flag = false;
    quint32 Back_Color = kDefaultBackColor;
};
