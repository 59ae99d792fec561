#pragma once

// Blood-type codes: hundreds the ABO group, tens the genotype, units the Rh type.
namespace BloodTypeTable {

enum class Abo { O = 0, A = 1, B = 2, AB = 3 };             // index of opABO
enum class Genotype { None, AO, AA, BO, BB };
enum class Rh { Positive = 0, Negative = 1, Unknown = 2 };  // index of opRH

int RhDigit(Rh rh);
// The code of the table, e.g. (A, AO, Negative) -> 248; genotype None gives tens 0.
int Code(Abo abo, Genotype genotype, Rh rh);

}  // namespace BloodTypeTable
