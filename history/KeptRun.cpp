/*
 * Turns a run's mode and number sets into the user's display texts.
 */
#include "history/KeptRun.h"

QString KeptRun::modeText(RunMode mode)
{
    return mode == RunMode::Manual ? QStringLiteral(u"手　動") : QStringLiteral(u"全自動");
}

QString KeptRun::setText(const LotoSet& set)
{
    return FormatSet(set);
}
