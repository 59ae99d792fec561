#pragma once

#include <QIcon>

// The program's icon, the target, at every size it is installed in (16, 32, 48 and
// 256 pixels). Set for the whole application, so that every window without an
// icon of its own, the message boxes included, offers the window manager the
// same full set.
QIcon applicationIcon();
