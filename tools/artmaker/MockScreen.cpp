// A preview of the play screen composed from the art in memory: the
// built-in level (walls and the short row of bricks) with pipes, water and
// levers added, the player on the floor, the lives, the score, the start
// message and the music banner; optionally the flags (as while Left Control
// is held) and the open editor palette with the mouse pointer.

#include <cstdio>
#include <string>

#include "ArtSet.h"

namespace ArtMaker
{
    namespace
    {
        const char* KindAnimation(int kind)
        {
            static const char* names[19] = {"Air", "1Hit", "2Hit", "3Hit", "Indestructable", "Pipe_Hor", "Pipe_Ver",
                                            "Pipe_Cross", "Pipe_UL", "Pipe_UR", "Pipe_BL", "Pipe_BR", "Pipe_TR",
                                            "Pipe_TU", "Pipe_TL", "Pipe_TD", "Water", "Lever_Up", "Lever_Down"};
            static const char* filled[11] = {"Pipe_HorF", "Pipe_VerF", "Pipe_CrossF", "Pipe_ULF", "Pipe_URF", "Pipe_BLF",
                                             "Pipe_BRF", "Pipe_TRF", "Pipe_TUF", "Pipe_TLF", "Pipe_TDF"};
            if (kind >= 0 && kind <= 18)
                return names[kind];
            if (kind >= 105 && kind <= 115)
                return filled[kind - 105];
            return "Missing";
        }

        std::string ChannelAnimation(int channel)
        {
            if (channel == 0)
                return "Empty";
            if (channel == 1)
                return "Local";
            if (channel >= 2 && channel <= 16)
                return "Channel_" + std::to_string(channel);
            return "Missing";
        }

        // Half size, averaging 2 x 2 blocks (what linear filtering gives).
        Canvas Halved(const Canvas& c)
        {
            Canvas out(c.Width() / 2, c.Height() / 2);
            for (int y = 0; y < out.Height(); y++)
            {
                for (int x = 0; x < out.Width(); x++)
                {
                    int r = 0, g = 0, b = 0, a = 0;
                    for (int j = 0; j < 2; j++)
                        for (int i = 0; i < 2; i++)
                        {
                            Rgba p = c.Get(2 * x + i, 2 * y + j);
                            r += p.r * p.a;
                            g += p.g * p.a;
                            b += p.b * p.a;
                            a += p.a;
                        }
                    out.Set(x, y, a ? Rgba(r / a, g / a, b / a, a / 4) : Rgba());
                }
            }
            return out;
        }

        void SpriteDraw(Canvas& screen, const ArtSet& art, const char* file, const std::string& animation, int x, int y,
                        bool half = false, int time = 0, bool mirror = false)
        {
            const SpriteSheet* sheet = art.SheetGet(file);
            const Canvas* frame = sheet ? sheet->FrameGet(animation, time) : nullptr;
            if (!frame)
            {
                std::fprintf(stderr, "artmaker: no animation %s in %s\n", animation.c_str(), file);
                return;
            }
            int ox, oy;
            sheet->OriginGet(animation, ox, oy);
            Canvas f = mirror ? frame->FlippedH() : *frame;
            if (half)
            {
                screen.Draw(Halved(f), x - ox / 2, y - oy / 2);
                return;
            }
            screen.Draw(f, x - ox, y - oy);
        }

        void ImageCentredDraw(Canvas& screen, const ArtSet& art, const char* name, int x, int y)
        {
            const Canvas* image = art.ImageGet(name);
            if (image)
                screen.Draw(*image, x - image->Width() / 2, y - image->Height() / 2);
        }
    }

    Canvas MockScreenMake(const ArtSet& art, const std::string& background, bool flags, bool editor, int time)
    {
        Canvas screen(1024, 768);
        screen.Clear(Rgba(0, 0, 0, 255));
        if (const Canvas* bg = art.ImageGet(background))
            screen.Draw(*bg, 0, 0);

        // The built-in level, then a few extras to show every kind of brick.
        int level[16][12] = {};
        for (int c = 0; c < 16; c++)
            for (int r = 0; r < 12; r++)
                level[c][r] = (r == 0 || r == 11 || c == 0 || c == 15) ? 4 : 0;
        level[5][3] = 1;
        level[6][3] = 2;
        level[7][3] = 3;
        level[8][3] = 4;
        // a pipe run carrying water from a pool down into the floor area
        level[10][2] = 16;
        level[11][2] = 16;
        level[10][3] = 111;  // Pipe_BRF: top and left
        level[11][3] = 107;  // Pipe_CrossF
        level[12][3] = 105;  // Pipe_HorF
        level[13][3] = 109;  // Pipe_URF: left and bottom
        level[13][4] = 106;  // Pipe_VerF
        level[13][5] = 106;
        level[13][6] = 110;  // Pipe_BLF: right and top... shown dry below
        level[11][4] = 106;
        level[11][5] = 16;
        level[10][5] = 16;
        level[12][5] = 16;
        level[2][6] = 8;     // dry pipes
        level[3][6] = 5;
        level[4][6] = 15;
        level[5][6] = 9;
        level[4][7] = 6;
        level[5][7] = 6;
        level[4][8] = 12;
        level[5][8] = 14;
        level[4][9] = 10;
        level[5][9] = 11;
        level[6][6] = 13;
        level[7][6] = 7;
        level[8][10] = 17;   // levers on the floor
        level[9][10] = 18;
        level[12][8] = 3;
        level[13][8] = 2;
        level[14][8] = 1;
        level[14][9] = 99;   // an unknown kind

        // The player walking on the floor, then the bricks over it.
        SpriteDraw(screen, art, "Sprites/Player", "Walk", 420, 640, false, time);
        SpriteDraw(screen, art, "Sprites/Player", "Idle", 200, 640 - 0, false, time, true);
        SpriteDraw(screen, art, "Sprites/Player", "Slide", 620, 640, false, time);
        for (int c = 0; c < 16; c++)
            for (int r = 0; r < 12; r++)
                if (level[c][r] != 0)
                    SpriteDraw(screen, art, "Sprites/Brick", KindAnimation(level[c][r]), c * 64 + 32, r * 64 + 32, false, time);

        if (flags)
        {
            for (int c = 0; c < 16; c++)
            {
                for (int r = 0; r < 12; r++)
                {
                    int channel = 0, stored = 0;
                    if (r == 1 && c >= 1 && c <= 14)
                    {
                        channel = c + 2 <= 16 ? c + 1 : 0;
                        stored = (c % 5) + 1;
                    }
                    if (r == 10 && c == 3)
                    {
                        channel = 17;
                        stored = 17;
                    }
                    int x = c * 64 + 32, y = r * 64 + 32;
                    SpriteDraw(screen, art, "Sprites/Flag", ChannelAnimation(channel), x, y, false, time);
                    if (stored)
                        SpriteDraw(screen, art, "Sprites/Brick", KindAnimation(stored), x - 8, y - 8, true, time);
                }
            }
        }

        ImageCentredDraw(screen, art, "num_5", 48, 768 - 48);
        for (int i = 0; i < 5; i++)
            SpriteDraw(screen, art, "Sprites/Score", "0", 1024 - 86 + 13 * i, 768 - 40);
        ImageCentredDraw(screen, art, "game_start", 512, 768 * 2 / 3);
        SpriteDraw(screen, art, "Sprites/Music", "Basic", 560, 32, false, time);

        if (editor)
        {
            const int px = 1024 - 240;
            if (const Canvas* image = art.ImageGet("Editor"))
                screen.Draw(*image, px, 0);
            for (int j = 0; j < 8; j++)
                for (int i = 0; i < 3; i++)
                    SpriteDraw(screen, art, "Sprites/Brick", KindAnimation(i + 3 * j), i * 64 + 58 + px, j * 64 + 58, false, time);
            for (int j = 0; j < 3; j++)
                for (int i = 0; i < 3; i++)
                    SpriteDraw(screen, art, "Sprites/Flag", ChannelAnimation(i + 3 * j), i * 64 + 58 + px, j * 64 + 570, false, time);
            // the chosen brick under the mouse, at half size
            SpriteDraw(screen, art, "Sprites/Brick", "Pipe_Cross", 700, 300, true, time);
        }
        if (const Canvas* cursor = art.ImageGet("Cursor"))
            screen.Draw(*cursor, 700, 300);
        return screen;
    }
}
