// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures compiled in as pixels ready to show, found by the name of the committed
// file they were made from ("background.bmp", "background@2x.bmp", "icon-32.png"). The build
// writes them with tools/picturebake; nothing is decoded at run time.
#pragma once

#include <cstdint>
#include <string_view>

namespace resources {

struct BakedPicture {
    const char* file;
    int width;
    int height;
    bool alpha;                  // 0xAARRGGBB words when true, else opaque 0xffRRGGBB
    const std::uint32_t* pixels; // width * height words, row after row, top row first
};

// The picture made from `file`, or nullptr when there is none by that name.
const BakedPicture* findBakedPicture(std::string_view file);

} // namespace resources
