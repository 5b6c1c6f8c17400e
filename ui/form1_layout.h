// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout as data: every place in twips, captions and colours, in the order the
// controls stack (first listed is drawn on top). Form1 builds its controls from these tables.
#pragma once

#include "colours.h"
#include "twips.h"

#include <array>

namespace ui::form1 {

inline constexpr int kClientWidth = 9060;
inline constexpr int kClientHeight = 5490;

// Element buttons: 495 twips square at a pitch of 480, so neighbours overlap by one pixel.
inline constexpr int kButtonSize = 495;
inline constexpr int kButtonPitch = 480;

// A run of consecutive atomic numbers placed left to right from `left` on one row.
struct ButtonRun {
    int first, last, left, top;
};

// Rows 1..7 at top 480 x row, column c at left 240 + 480 (c - 1); the f-block rows half a column
// right of column 4. Lanthanum and actinium stand in column 3 of their rows.
inline constexpr std::array<ButtonRun, 13> kButtonRuns = {{
    {1, 1, 240, 480},
    {2, 2, 8400, 480},
    {3, 4, 240, 960},
    {5, 10, 6000, 960},
    {11, 12, 240, 1440},
    {13, 18, 6000, 1440},
    {19, 36, 240, 1920},
    {37, 54, 240, 2400},
    {55, 57, 240, 2880},
    {72, 86, 1680, 2880},
    {87, 89, 240, 3360},
    {58, 71, 1920, 4080},
    {90, 103, 1920, 4560},
}};

// The place of element button Z (1..103).
constexpr TwipRect buttonPlace(int z)
{
    for (const ButtonRun& run : kButtonRuns) {
        if (z >= run.first && z <= run.last) {
            return {run.left + kButtonPitch * (z - run.first), run.top, kButtonSize, kButtonSize};
        }
    }
    return {0, 0, 0, 0};
}

// The yellow stair line between metals and non-metals, from the top of the stacking order down.
struct Segment {
    int number; // PictureN
    TwipRect place;
};

inline constexpr std::array<Segment, 8> kStairSegments = {{
    {8, {6465, 1455, 75, 495}},
    {7, {6945, 1890, 75, 495}},
    {4, {7905, 2865, 75, 495}},
    {6, {6975, 2370, 495, 75}},
    {5, {7455, 2835, 495, 75}},
    {3, {6495, 1890, 495, 75}},
    {2, {7440, 2385, 75, 495}},
    {1, {6015, 1425, 495, 75}},
}};

inline constexpr TwipRect kFrame1 = {1560, 360, 4215, 1455};
inline constexpr const char* kFrame1Caption = "INFO";

// The panel's single labels, from the top of the stacking order down. Places are relative to the
// frame. The value labels' captions are placeholders that the first selection replaces.
struct PanelLabel {
    int number; // LabelN
    TwipRect place;
    bool green; // green heading, otherwise grey value
    const char* caption;
};

inline constexpr std::array<PanelLabel, 8> kPanelLabels = {{
    {10, {2040, 720, 1095, 255}, false, "Label10"},
    {9, {2040, 480, 1095, 255}, false, "Label9"},
    {8, {2040, 240, 1095, 255}, false, "Label8"},
    {7, {120, 1110, 1875, 255}, true, "Elektronska konfiguracija "},
    {6, {120, 720, 2055, 255}, true, "Relativna atomska masa"},
    {5, {120, 480, 1935, 255}, true, "Atomski broj "},
    {4, {120, 240, 1935, 255}, true, "Elemenat"},
    {3, {2040, 975, 1980, 420}, false, ""},
}};

// The panel as a screen reader reads it, a form: each heading (LabelN), then the value it labels.
// The backdrop of the configuration slots, Label3, stands for the whole configuration, whose
// single cells say nothing on their own.
struct PanelField {
    int heading;
    int value;
};

inline constexpr std::array<PanelField, 4> kPanelFields = {{{4, 8}, {5, 9}, {6, 10}, {7, 3}}};

// The four configuration slots: subshell label Label1(k) and its raised count Label2(k).
inline constexpr int kSlotCount = 4;
inline constexpr int kSlotPitch = 480;

constexpr TwipRect subshellPlace(int k)
{
    return {2055 + kSlotPitch * k, 1110, 255, 255};
}

constexpr TwipRect countPlace(int k)
{
    return {2295 + kSlotPitch * k, 990, 255, 255};
}

static_assert(
    [] {
        bool whole =
            wholePixels(kClientWidth) && wholePixels(kClientHeight) && wholePixels(kFrame1);
        for (int z = 1; z <= 103; ++z) {
            whole = whole && wholePixels(buttonPlace(z));
        }
        for (const Segment& segment : kStairSegments) {
            whole = whole && wholePixels(segment.place);
        }
        for (const PanelLabel& label : kPanelLabels) {
            whole = whole && wholePixels(label.place);
        }
        for (int k = 0; k < kSlotCount; ++k) {
            whole = whole && wholePixels(subshellPlace(k)) && wholePixels(countPlace(k));
        }
        return whole;
    }(),
    "every place is a whole number of pixels (a multiple of 15 twips)");

inline constexpr const char* kSubshellPlaceholder = "L1";
inline constexpr const char* kCountPlaceholder = "L2";

} // namespace ui::form1
