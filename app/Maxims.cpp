/*
 * Returns a null QString for the title and for any number.
 */
#include "app/Maxims.h"
// STUB
QString MaximText(int) { return QString(); }
QString MaximTitle() { return QString(); }
