// artmaker: draws the game's art and writes it into the data folder.
//
// Regenerate the committed art with
//     <build>/tools/artmaker <repo>/data
// which (re)writes <repo>/data/Graphics/Sprites/*.json and their sheets, and
// the plain images (backgrounds, "game_start", "num_5", "Editor", "Cursor").
// The output is deterministic: the same bytes on every run.
//
// Previews (nothing under data/ is touched):
//     <build>/tools/artmaker --mock <out.png> [background] [flags] [editor]
// composes a screen of the built-in level over a background, as a player
// would see it, and
//     <build>/tools/artmaker --preview <folder>
// writes every sheet and image into that folder for a quick look, and
//     <build>/tools/artmaker --gallery <repo>/tests/fixtures/gallery
// writes the art of the layer viewer's gallery layers (GalleryArt.cpp).

#include <cstdio>
#include <cstring>
#include <string>

#include "ArtSet.h"
#include "core/Memory.h"

using namespace ArtMaker;

namespace
{
    void Usage()
    {
        std::fprintf(stderr,
                     "usage: artmaker <data folder>\n"
                     "       artmaker --mock <out.png> [background] [flags] [editor]\n"
                     "       artmaker --preview <folder>\n"
                     "       artmaker --gallery <folder>\n");
    }
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        Usage();
        return 2;
    }
    Ambrel::theMemory.Init();

    if (std::strcmp(argv[1], "--gallery") == 0)
    {
        if (argc < 3)
        {
            Usage();
            return 2;
        }
        ArtSet gallery;
        GalleryMake(gallery);
        return ArtWrite(gallery, argv[2]) ? 0 : 1;
    }

    ArtSet art;
    BricksMake(art);
    PlayerMake(art);
    FlagsMake(art);
    HudMake(art);
    MusicMake(art);
    ItemsMake(art);
    BackgroundsMake(art);
    GuiMake(art);
    AnimatedBackgroundMake(art);
    ParticleEffectsMake(art);

    int result = 0;
    if (std::strcmp(argv[1], "--mock") == 0)
    {
        if (argc < 3)
        {
            Usage();
            result = 2;
        }
        else
        {
            std::string background = argc > 3 ? argv[3] : "drelm";
            bool flags = false, editor = false;
            for (int i = 4; i < argc; i++)
            {
                flags = flags || std::strcmp(argv[i], "flags") == 0;
                editor = editor || std::strcmp(argv[i], "editor") == 0;
            }
            result = PngWrite(MockScreenMake(art, background, flags, editor, 0), argv[2]) ? 0 : 1;
        }
    }
    else if (std::strcmp(argv[1], "--preview") == 0)
    {
        if (argc < 3)
        {
            Usage();
            result = 2;
        }
        else
        {
            result = ArtWrite(art, argv[2]) ? 0 : 1;
        }
    }
    else
    {
        result = ArtWrite(art, argv[1]) ? 0 : 1;
        if (!result)
            std::printf("artmaker: wrote %d sprite resource files, %d images and %d data files under %s/Graphics\n",
                        (int)art.Sheets().size(), (int)art.Images().size(), (int)art.Texts().size(), argv[1]);
    }
    return result;
}
