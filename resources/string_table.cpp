// SPDX-License-Identifier: GPL-3.0-or-later
// The program's numbered string table, in Croatian (language 1050).
//
// Ids 1..103 hold the element names and ids 110..212 the relative atomic masses as display
// texts, decimal comma and parentheses included. Every other id of the table's fourteen
// sixteen-string blocks (0..223) is empty. The source is UTF-8; š and ž are stored as such.
#include "string_table.h"

#include <array>

namespace resources {
namespace {

// Turns a list of id and text pairs into an array indexed by id, all at compile time, so that a
// lookup at run time is one bounds check and one read. The list is first checked for repeated and
// out-of-range ids, then spread over the array; slots that no entry names stay empty.
// stringTableEntry() is the way in from outside, and it reports a missing text as an empty view,
// not as an error. The views point at string literals, so they stay valid for the whole run.
struct Entry {
    int id;
    std::string_view text;
};

// The order of entries does not matter, since each text is placed by its id. An element's two
// texts lie 109 apart: number 26 has its name at 26 and its mass, "55,85", at 26 + 109 = 135. An
// entry with an empty text would read like a missing one.
constexpr Entry kEntries[] = {
    // Element names, id = atomic number.
    {1, "vodik"},
    {2, "helij"},
    {3, "litij"},
    {4, "berilij"},
    {5, "bor"},
    {6, "ugljik"},
    {7, "dušik"},
    {8, "kisik"},
    {9, "fluor"},
    {10, "neon"},
    {11, "natrij"},
    {12, "magnezij"},
    {13, "aluminij"},
    {14, "silicij"},
    {15, "fosfor"},
    {16, "sumpor"},
    {17, "klor"},
    {18, "argon"},
    {19, "kalij"},
    {20, "kalcij"},
    {21, "skanadij"},
    {22, "titan"},
    {23, "vanadij"},
    {24, "krom"},
    {25, "mangan"},
    {26, "željezo"},
    {27, "kobalt"},
    {28, "nikal"},
    {29, "bakar"},
    {30, "cink"},
    {31, "galij"},
    {32, "germanij"},
    {33, "arsen"},
    {34, "selen"},
    {35, "brom"},
    {36, "kripton"},
    {37, "rubidij"},
    {38, "stroncij"},
    {39, "itrij"},
    {40, "cirkonij"},
    {41, "niob"},
    {42, "molibden"},
    {43, "tehnecij"},
    {44, "rutenij"},
    {45, "rodij"},
    {46, "paladij"},
    {47, "srebro"},
    {48, "kadmij"},
    {49, "indij"},
    {50, "kositar"},
    {51, "antimon"},
    {52, "telur"},
    {53, "jod"},
    {54, "ksenon"},
    {55, "cezij"},
    {56, "barij"},
    {57, "lantan"},
    {58, "cerij"},
    {59, "praseodimij"},
    {60, "neodimij"},
    {61, "prometij"},
    {62, "samarij"},
    {63, "europij"},
    {64, "gadolinij"},
    {65, "terbij"},
    {66, "disprozij"},
    {67, "holmij"},
    {68, "erbij"},
    {69, "tulij"},
    {70, "iterbij"},
    {71, "lutecij"},
    {72, "hafnij"},
    {73, "tantal"},
    {74, "volfram"},
    {75, "renij"},
    {76, "osmij"},
    {77, "iridij"},
    {78, "platina"},
    {79, "zlato"},
    {80, "živa"},
    {81, "talij"},
    {82, "olovo"},
    {83, "bizmut"},
    {84, "polonij"},
    {85, "astat"},
    {86, "radon"},
    {87, "francij"},
    {88, "radij"},
    {89, "aktinij"},
    {90, "torij"},
    {91, "protaktinij"},
    {92, "uran"},
    {93, "neptunij"},
    {94, "plutonij"},
    {95, "americij"},
    {96, "kirij"},
    {97, "berklij"},
    {98, "kalifornij"},
    {99, "ajnštajnij"},
    {100, "fermij"},
    {101, "mendelevij"},
    {102, "nobelij"},
    {103, "lorensij"},
    // Relative atomic masses as shown, id = atomic number + 109.
    {110, "1,008"},
    {111, "4,003"},
    {112, "6,941"},
    {113, "9,012"},
    {114, "10,81"},
    {115, "12,01"},
    {116, "14,01"},
    {117, "16,00"},
    {118, "19,00"},
    {119, "20,18"},
    {120, "22,99"},
    {121, "24,31"},
    {122, "26,98"},
    {123, "28,09"},
    {124, "30,97"},
    {125, "32,06"},
    {126, "35,45"},
    {127, "39,95"},
    {128, "39,10"},
    {129, "40,08"},
    {130, "44,96"},
    {131, "47,90"},
    {132, "50,94"},
    {133, "52,00"},
    {134, "54,94"},
    {135, "55,85"},
    {136, "58,93"},
    {137, "58,70"},
    {138, "63,55"},
    {139, "65,38"},
    {140, "69,72"},
    {141, "72,59"},
    {142, "74,92"},
    {143, "78,96"},
    {144, "79,90"},
    {145, "83,80"},
    {146, "85,47"},
    {147, "87,62"},
    {148, "88,91"},
    {149, "91,22"},
    {150, "92,91"},
    {151, "95,94"},
    {152, "(97)"},
    {153, "101,1"},
    {154, "102,9"},
    {155, "106,4"},
    {156, "107,9"},
    {157, "112,4"},
    {158, "114,8"},
    {159, "118,7"},
    {160, "121,8"},
    {161, "127,6"},
    {162, "126,9"},
    {163, "131,3"},
    {164, "132,9"},
    {165, "137,3"},
    {166, "138,9"},
    {167, "140,1"},
    {168, "140,9"},
    {169, "144,2"},
    {170, "(145)"},
    {171, "150,4"},
    {172, "152,0"},
    {173, "157,3"},
    {174, "158,9"},
    {175, "162,5"},
    {176, "164,9"},
    {177, "167,3"},
    {178, "168,9"},
    {179, "173,0"},
    {180, "175,0"},
    {181, "178,5"},
    {182, "180,9"},
    {183, "183,9"},
    {184, "186,2"},
    {185, "190,2"},
    {186, "192,2"},
    {187, "195,1"},
    {188, "197,0"},
    {189, "200,6"},
    {190, "204,4"},
    {191, "207,2"},
    {192, "209,0"},
    {193, "(209)"},
    {194, "(210)"},
    {195, "(222)"},
    {196, "(223)"},
    {197, "(226)"},
    {198, "(227)"},
    {199, "232,0"},
    {200, "(231)"},
    {201, "238,0"},
    {202, "(237)"},
    {203, "(244)"},
    {204, "(243)"},
    {205, "(247)"},
    {206, "(247)"},
    {207, "(251)"},
    {208, "(254)"},
    {209, "(257)"},
    {210, "(258)"},
    {211, "(255)"},
    {212, "(260)"},
};

// Each id once, inside the table: a repeated id would silently replace the earlier text.
constexpr bool idsDistinctAndInTable()
{
    std::array<bool, kStringTableSize> seen{};
    for (const Entry& entry : kEntries) {
        // The range test must come before the flag is read: -1 or 224 would index outside `seen`,
        // which a constant expression may not do.
        if (entry.id < 0 || entry.id >= kStringTableSize) {
            return false;
        }
        // A second entry with id 26, say, finds the flag that the first one set.
        if (seen[static_cast<std::size_t>(entry.id)]) {
            return false;
        }
        seen[static_cast<std::size_t>(entry.id)] = true;
    }
    return true;
}
// The compiler evaluates this, so a bad id stops the build and costs nothing at run time. The 223
// in the message is kStringTableSize - 1 written out, and has to follow any change of the size.
static_assert(idsDistinctAndInTable(), "every string-table id must occur once, within 0..223");

// The braces start each slot as an empty view, which is what ids 0, 104..109 and 213..223 keep.
constexpr auto kTable = [] {
    std::array<std::string_view, kStringTableSize> table{};
    for (const Entry& entry : kEntries) {
        // Neither the cast nor the index needs a check here: the assertion above has ruled out
        // negative ids and ids past the end.
        table[static_cast<std::size_t>(entry.id)] = entry.text;
    }
    return table;
}();

} // namespace

// The view's size counts bytes, not letters: "dušik" is 6 long, as š takes two bytes in UTF-8.
std::string_view stringTableEntry(int id) noexcept
{
    // LoadResString passes on any 16-bit value, so both ends are tested. Without the first test,
    // -1 would turn into a huge index in the cast below, and std::array's operator[] is not
    // required to check it.
    if (id < 0 || id >= kStringTableSize) {
        return {};
    }
    // An unused slot such as 105 gives an empty view too, so a caller cannot tell it from an id
    // outside the table.
    return kTable[static_cast<std::size_t>(id)];
}

} // namespace resources
