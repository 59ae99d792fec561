#pragma once

#include <array>

// Blood-type codes: hundreds the ABO group, tens the genotype, units the Rh type.
namespace BloodTypeTable {

enum class Abo { O = 0, A = 1, B = 2, AB = 3 };             // index of opABO
enum class Genotype { None, AO, AA, BO, BB };
enum class Rh { Positive = 0, Negative = 1, Unknown = 2 };  // index of opRH

inline constexpr int kRhCount = 3;

// One line of the table: a group with one of its genotypes, and its code for each Rh type.
struct Row {
    Abo abo;
    Genotype genotype;
    std::array<int, kRhCount> codes;  // indexed by Rh
};

inline constexpr int kRowCount = 8;
// Every code the chooser can show; O and AB have no genotype lines.
inline constexpr std::array<Row, kRowCount> kRows{{
    {Abo::O, Genotype::None, {102, 108, 105}},
    {Abo::A, Genotype::None, {202, 208, 205}},
    {Abo::A, Genotype::AO, {242, 248, 245}},
    {Abo::A, Genotype::AA, {262, 268, 265}},
    {Abo::B, Genotype::None, {302, 308, 305}},
    {Abo::B, Genotype::BO, {322, 328, 325}},
    {Abo::B, Genotype::BB, {382, 388, 385}},
    {Abo::AB, Genotype::None, {402, 408, 405}},
}};

// Units digit of the code: Rh+ 2, Rh- 8, unknown 5.
int rhDigit(Rh rh);
// The code of the table, e.g. (A, AO, Negative) -> 248; genotype None gives tens 0.
// A genotype that does not belong to the group (O with AO ...) gives 0: no such code exists.
int code(Abo abo, Genotype genotype, Rh rh);

}  // namespace BloodTypeTable
