// SPDX-License-Identifier: GPL-3.0-or-later
// Built with the project's flags and never run: it copies its own name, of a length known only
// at run time, into a buffer whose size the compiler knows, the call _FORTIFY_SOURCE guards. A
// fortified build calls the C library's checked __memcpy_chk, which ends the program rather
// than overrun the buffer; an unfortified one calls plain memcpy. The program itself makes no
// such call (hardening_test.sh), so this is where fortification shows.
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    const char* own_name = argc > 0 ? argv[0] : "";
    char name[16];
    std::memcpy(name, own_name, std::strlen(own_name) + 1);
    return std::puts(name) < 0 ? 1 : 0;
}
