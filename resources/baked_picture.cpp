// SPDX-License-Identifier: GPL-3.0-or-later
#include "baked_picture.h"

namespace resources {

// Written by picturebake (resources/CMakeLists.txt).
extern const BakedPicture kBakedPictures[];
extern const int kBakedPictureCount;

// Compares whole names, case included, from the first entry on, so the first match wins. The
// result points into the compiled-in array: nobody frees it.
const BakedPicture* findBakedPicture(std::string_view file)
{
    for (int i = 0; i < kBakedPictureCount; ++i) {
        if (file == kBakedPictures[i].file) {
            return &kBakedPictures[i];
        }
    }
    return nullptr;
}

} // namespace resources
