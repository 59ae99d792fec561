#pragma once

#include <QProcessEnvironment>
#include <QString>

// Whether the windowing platform that Qt is about to start on can reach its
// display. Asked before the application object exists: Qt aborts the program
// when its platform cannot start, so a missing display is found out here and
// told plainly instead.
//
// The probe's connection to an X server stays open while the check lives: an X
// server that loses its last client resets, and for that moment refuses the
// connection Qt makes next. Keep the check until the application object is built.
class DisplayCheck {
public:
    enum class Result { Reachable, Missing };

    // `platform` and `display` are the values of -platform and -display, if given;
    // otherwise QT_QPA_PLATFORM of `environment` names the platform, and without it
    // an X11 or a Wayland display will do. Platforms that need no display server
    // (offscreen, vnc, eglfs ...) count as reachable.
    DisplayCheck(const QString& platform, const QString& display, const QProcessEnvironment& environment);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    Result result() const { return m_result; }

    // The message for a display (on Windows: a window platform) that cannot be
    // opened, in Japanese and in English, with a line break at the end; worded for
    // the platform, since only Unix users meet X11 or Wayland.
    static QString missingMessage();

    static constexpr int kMissingStatus = 1;

private:
    // The platform's open connection to the display, if the check holds one (an
    // xcb_connection_t on X11), closed with the check.
    void* m_connection = nullptr;
    Result m_result = Result::Missing;
};
