#include "history/DrawCsvImport.h"

QString DrawCsvReport::text(const QString& fileName) const
{
    Q_UNUSED(fileName);
    return QString();
}

DrawCsvReport DrawCsvImport::parse(QByteArrayView bytes)
{
    Q_UNUSED(bytes);
    return DrawCsvReport{};
}
