#include "profile/ProfileFormat.h"
// STUB
namespace ProfileFormat {
QByteArray Format(const ProfileTexts&) { return QByteArray(); }
ParseResult Parse(QByteArrayView) { return ParseResult{}; }
}  // namespace ProfileFormat
