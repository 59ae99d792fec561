/*
 * Decodes the arguments from the locale's encoding and writes answers back in it, flushing each
 * stream so that the text is out on return.
 */
#include "startup/CommandLineIo.h"

#include <cstdio>

QStringList programArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void deliverAnswer(const QString& standardOutput, const QString& standardError)
{
    std::fputs(standardOutput.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    std::fputs(standardError.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
