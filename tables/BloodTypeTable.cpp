/*
 * Both lookups read kRows: the units digit comes from its first row, a full code from a linear
 * search.
 */
#include "tables/BloodTypeTable.h"

namespace BloodTypeTable {

int rhDigit(Rh rh)
{
    return kRows[0].codes[static_cast<std::size_t>(rh)] % 10;
}

int code(Abo abo, Genotype genotype, Rh rh)
{
    for (const Row& row : kRows) {
        if (row.abo == abo && row.genotype == genotype)
            return row.codes[static_cast<std::size_t>(rh)];
    }
    return 0;
}

}  // namespace BloodTypeTable
