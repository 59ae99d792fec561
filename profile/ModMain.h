#pragma once

#include "profile/ProfileTexts.h"

#include <QString>
#include <QtGlobal>

// Values shared by the whole program for the whole run. The program makes one and
// hands it to every window through AppServices; each test makes its own.
struct ModMain {
    static constexpr quint32 kDefaultBackColor = 0xC0FFC0;  // 0x00BBGGRR

    QString App_Path;       // folder of the executable, never ending in a separator
    ProfileTexts File_Data; // profile values as found at start-up
    ProfileTexts Prof_Data; // working profile values
    bool Brad_Flag = false;
    quint32 Back_Color = kDefaultBackColor;
};
