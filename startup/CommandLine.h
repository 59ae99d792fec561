#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program. Its own options are -h/--help and
// -v/--version (and /? on Windows); the window options that Qt reads itself
// (-platform, -display, -style ...) are accepted and left to Qt; anything else is
// refused with the usage. The help and the reasons are given in Japanese, then in
// English.
struct CommandLine {
    enum class Action { Run, Exit };

    Action action = Action::Run;
    int exitStatus = 0;      // when action is Exit
    QString standardOutput;  // printed before exiting
    QString standardError;
    QString platform;        // the value of -platform, if given
    QString display;         // the value of -display, if given

    // `arguments` as the program got them, the program's name first.
    static CommandLine parse(const QStringList& arguments);

    static constexpr int kUsageErrorStatus = 1;
};
