#include "predict/DrawEngine.h"
// STUB
int WeightTable(int, int) { return 1; }
double LeadingNumber(QStringView) { return 0.0; }
std::int32_t SeedOffset(const WeightChoices&, const ProfileTexts&) { return 0; }
int DrawNumber(RandomSource&) { return 1; }
LotoSet DrawDistinctFive(RandomSource&) { return LotoSet{1, 2, 3, 4, 5}; }
QString FormatSet(const LotoSet&) { return QString(); }
LuckyResult LuckyNumber(RandomSource&, const Clock&) { return LuckyResult{1, QStringLiteral("1")}; }
