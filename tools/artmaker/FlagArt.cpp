// "Sprites/Flag": the channel marker of a cell, shown over the field while
// Left Control is held. The flag's small brick covers the upper left of the
// cell, so the pole, the pennant and the channel number plate keep to the
// right column and the bottom row.

#include <cstdio>
#include <string>

#include "ArtSet.h"
#include "Palette.h"
#include "PixelFont.h"

namespace ArtMaker
{
    namespace
    {
        const int CELL = 16;

        struct Ramp
        {
            Rgba dark, mid, light;
        };

        // Channel colours: 1 is the local channel (white), 2..9 can be
        // switched by levers and cycle through the hues, 10..16 cannot and
        // have a grey plate under their hue.
        Ramp ChannelRamp(int channel)
        {
            const Ramp hues[8] = {
                {Pal::red0, Pal::red1, Pal::red2},       {Pal::gold0, Pal::gold1, Pal::gold2},
                {Pal::green0, Pal::green1, Pal::green2}, {Pal::teal0, Pal::teal1, Pal::teal2},
                {Pal::blue0, Pal::blue1, Pal::blue3},    {Pal::purple0, Pal::purple1, Pal::purple3},
                {Pal::red0, Pal::pink, Pal::red3},       {Pal::brown0, Pal::brown2, Pal::brown3},
            };
            if (channel <= 1)
                return {Pal::grey2, Pal::grey4, Pal::white};
            return hues[(channel - 2) % 8];
        }

        // Faint corner ticks that mark a cell.
        void CornersDraw(Canvas& c, const Rgba& color)
        {
            for (int i = 0; i < 3; i++)
            {
                c.Set(i, 0, color);
                c.Set(0, i, color);
                c.Set(CELL - 1 - i, 0, color);
                c.Set(CELL - 1, i, color);
                c.Set(i, CELL - 1, color);
                c.Set(0, CELL - 1 - i, color);
                c.Set(CELL - 1 - i, CELL - 1, color);
                c.Set(CELL - 1, CELL - 1 - i, color);
            }
        }

        Canvas FlagDraw(int channel)
        {
            Canvas c(CELL, CELL);
            Ramp ramp = ChannelRamp(channel);
            CornersDraw(c, ramp.light.WithAlpha(170));

            // pole and pennant
            Canvas flag(CELL, CELL);
            flag.FillRect(10, 1, 1, 8, Pal::grey4);
            for (int y = 1; y <= 5; y++)
            {
                int len = (y == 3) ? 5 : ((y == 2 || y == 4) ? 4 : 3);
                flag.FillRect(11, y, len, 1, (y <= 2) ? ramp.light : ramp.mid);
            }
            flag.Outline(Pal::ink);
            c.Draw(flag, 0, 0);

            // number plate
            Rgba plate = channel >= 10 ? Pal::grey1 : ramp.dark;
            c.FillRect(6, 9, 10, 7, Pal::ink);
            c.FillRect(7, 10, 8, 5, plate);
            char text[8];
            std::snprintf(text, sizeof(text), "%d", channel);
            Rgba textColor = channel == 1 ? Pal::white : (channel >= 10 ? ramp.light : Pal::white);
            // one digit sits in the middle; two digits fill the plate
            if (channel < 10)
                PixelFont::Draw(c, PixelFont::SMALL, 9, 10, text, textColor);
            else
                PixelFont::Draw(c, PixelFont::SMALL, 7, 10, text, textColor);
            return c;
        }

        Canvas EmptyDraw()
        {
            Canvas c(CELL, CELL);
            CornersDraw(c, Pal::white.WithAlpha(50));
            return c;
        }

        Canvas MissingDraw()
        {
            Canvas c(CELL, CELL);
            CornersDraw(c, Pal::pink.WithAlpha(200));
            c.FillRect(6, 9, 10, 7, Pal::ink);
            for (int y = 10; y < 15; y++)
                for (int x = 7; x < 15; x++)
                    c.Set(x, y, ((x / 2 + y / 2) % 2) ? Pal::pink : Pal::purple0);
            Canvas mark(CELL, CELL);
            PixelFont::Draw(mark, PixelFont::SMALL, 9, 10, "?", Pal::white);
            c.Draw(mark, 0, 0);
            return c;
        }
    }

    void FlagsMake(ArtSet& art)
    {
        SpriteSheet& sheet = art.SheetAdd("Sprites/Flag", CELL * SCALE, CELL * SCALE, 16);
        auto add = [&](const Canvas& c) { return sheet.FrameAdd(c.Scaled(SCALE)); };
        sheet.AnimationAdd("Empty", {add(EmptyDraw())}, 33);
        sheet.AnimationAdd("Local", {add(FlagDraw(1))}, 33);
        for (int channel = 2; channel <= 16; channel++)
            sheet.AnimationAdd("Channel_" + std::to_string(channel), {add(FlagDraw(channel))}, 33);
        sheet.AnimationAdd("Missing", {add(MissingDraw())}, 33);
    }
}
