#pragma once

// The one palette every piece of art is drawn with: a dark ink for outlines
// and ramps of four or five shades per hue, darkest first. Backgrounds use
// the same ramps, dimmed towards the ink so the field reads on top.

#include "Canvas.h"

namespace ArtMaker
{
    namespace Pal
    {
        constexpr Rgba clear(0, 0, 0, 0);
        constexpr Rgba ink(22, 18, 34);          // outlines

        constexpr Rgba grey0(44, 42, 60);
        constexpr Rgba grey1(72, 70, 92);
        constexpr Rgba grey2(110, 108, 130);
        constexpr Rgba grey3(156, 154, 172);
        constexpr Rgba grey4(206, 204, 216);
        constexpr Rgba white(246, 244, 236);

        constexpr Rgba blue0(24, 36, 84);
        constexpr Rgba blue1(34, 72, 146);
        constexpr Rgba blue2(52, 124, 206);
        constexpr Rgba blue3(108, 184, 240);
        constexpr Rgba blue4(192, 234, 255);

        constexpr Rgba green0(18, 56, 42);
        constexpr Rgba green1(34, 104, 58);
        constexpr Rgba green2(82, 164, 70);
        constexpr Rgba green3(158, 212, 94);

        constexpr Rgba red0(86, 22, 40);
        constexpr Rgba red1(164, 40, 50);
        constexpr Rgba red2(222, 84, 70);
        constexpr Rgba red3(250, 158, 118);

        constexpr Rgba gold0(120, 70, 26);
        constexpr Rgba gold1(204, 126, 36);
        constexpr Rgba gold2(246, 196, 72);
        constexpr Rgba gold3(255, 236, 156);

        constexpr Rgba brown0(58, 38, 36);
        constexpr Rgba brown1(100, 66, 50);
        constexpr Rgba brown2(148, 102, 70);
        constexpr Rgba brown3(196, 148, 102);

        constexpr Rgba purple0(40, 26, 64);
        constexpr Rgba purple1(80, 50, 118);
        constexpr Rgba purple2(134, 90, 174);
        constexpr Rgba purple3(194, 148, 222);

        constexpr Rgba teal0(24, 70, 82);
        constexpr Rgba teal1(40, 128, 132);
        constexpr Rgba teal2(104, 200, 180);

        constexpr Rgba skin0(176, 112, 84);
        constexpr Rgba skin1(232, 172, 130);
        constexpr Rgba pink(238, 96, 170);
    }

    // A background shade: the colour pulled towards a dark night tone.
    inline Rgba Dim(const Rgba& c, float amount) { return Mix(c, Rgba(16, 14, 28), amount); }
}
