#pragma once

#include <QString>
#include <QStringList>

// Where the command line comes from and where its answers go, before any window
// exists. On Unix the arguments are bytes in the locale's encoding and the answers
// go to standard output and standard error. On Windows the arguments are the
// process's UTF-16 command line, and this program, having no console of its own,
// answers wherever its output was sent (soruveka.com's pipes, a file), else in a
// message box.

// The program's arguments, its name first; `argc` and `argv` as main() got them.
QStringList programArguments(int argc, char* argv[]);

// Shows `standardOutput` and `standardError` (either may be empty) where the user
// who started the program sees them, and returns when they have been delivered
// (on Windows, when a message box showing them has been closed).
void deliverAnswer(const QString& standardOutput, const QString& standardError);
