#include "tables/BloodTypeTable.h"
// STUB
namespace BloodTypeTable {
int RhDigit(Rh) { return 2; }
int Code(Abo, Genotype, Rh) { return 202; }
}  // namespace BloodTypeTable
