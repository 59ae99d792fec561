#pragma once

#include "profile/ProfileTexts.h"

#include <QByteArray>
#include <QByteArrayView>

// The one-line file format: eight double-quoted values separated by commas, CR LF.
namespace ProfileFormat {

// Reading never looks past this many bytes of the first line.
inline constexpr qsizetype kMaxLineBytes = 64 * 1024;

// The line exactly as saved, CR LF included (UTF-8).
QByteArray format(const ProfileTexts& values);

struct ParseResult {
    ProfileTexts values;  // fields not read are empty texts
    int fieldsRead = 0;   // 0 to 8
};

// Reads up to eight fields from the first line of `bytes` (decoded as UTF-8).
// A short line, an unclosed quote or an unquoted field gives the fields read so far.
ParseResult parse(QByteArrayView bytes);

}  // namespace ProfileFormat
