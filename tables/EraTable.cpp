#include "tables/EraTable.h"
// STUB
namespace EraTable {
QString RowText(int) { return QString(); }
QStringList Rows() { return QStringList(); }
QString BoxText() { return QString(); }
}  // namespace EraTable
