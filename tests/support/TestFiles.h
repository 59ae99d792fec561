#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The whole content of the file at `path`, or a marker that no file content can
// be mistaken for when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
