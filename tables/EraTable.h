#pragma once

#include <QString>
#include <QStringList>

namespace EraTable {

inline constexpr int kRowCount = 61;

// Text of row i (0 to 60); separator rows are empty.
QString RowText(int row);
QStringList Rows();
// The text box content: for each row one ASCII space, the row, CR LF.
QString BoxText();

}  // namespace EraTable
