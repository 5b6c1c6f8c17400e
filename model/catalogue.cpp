// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue.h"

#include "bounded_array.h"
#include "load_res_string.h"

namespace model {
namespace {

// The array accepts fewer items without complaint and leaves the last entries empty, so the list
// must keep exactly 103, in order of atomic number.
constexpr platform::BoundedArray<std::string_view, kFirstElement, kLastElement> kSymbols({
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr",
});

} // namespace

// The view points at a string literal and stays valid for the whole run; 26 reads item 25, "Fe".
std::string_view ElementSymbol(Integer Z)
{
    return kSymbols(Z);
}

std::string ElementName(Integer Z)
{
    return platform::LoadResString(Z);
}

// Iron, 26, reads text 135. Masses of elements 1 to 103 occupy 110 to 212, clear of the names.
std::string MassText(Integer Z)
{
    return platform::LoadResString(Z + MASS_ID_OFFSET);
}

} // namespace model
