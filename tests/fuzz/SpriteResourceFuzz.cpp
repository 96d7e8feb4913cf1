// Sprite resource files: the document and every animation description in it,
// through the sprite manager as the game asks for them, then played by a
// sprite over short and very long times. Frame images are not there (no
// graphics context here): their loads fail as for a missing file.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "data/FileManager.h"
#include "data/JSONValue.h"
#include "data/Point2F.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteManager.h"
#include "graphics/SpriteResourceFile.h"

using namespace Ambrel;

namespace
{
    MemoryFileManager* files = nullptr;
    const int times[] = {0, 1, 33, 1000, 65535, 1 << 30, 2147483647};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    files = new MemoryFileManager();
    theFileManager = files;
    theImageManager.Init(0);
    theSpriteManager.Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    files->FileSet("Graphics/Sprites/Fuzz.json", std::string((const char*)data, size));
    theSpriteManager.ResourceFilePreload("Sprites/Fuzz");

    // The names, as copies: asking for animations does not change the document.
    std::vector<std::string> names = {"", "Missing"};
    SpriteResourceFile* file = theSpriteManager.ResourceFileFind("Sprites/Fuzz");
    JSONValue* document = file ? file->JSONGet() : nullptr;
    if (document && document->ObjectCheck())
    {
        for (JSONObjectIterator it = document->ObjectIteratorGet(); it.ValidCheck() && names.size() < 64; it.Next())
            names.push_back(it.KeyGet());
    }
    for (const std::string& name : names)
    {
        SpriteAnimation* animation = theSpriteManager.AnimationGet("Sprites/Fuzz", name.c_str());
        if (!animation)
            continue;
        animation->BoundsGet();
        animation->OpaqueBoundsGet();
        for (int time : times)
        {
            animation->HitCheck(Point2F(1.0f, 1.0f), time);
            animation->HitCheck(Point2F(1.0f, 1.0f), -time);
        }
        Sprite sprite;
        sprite.Init("Sprites/Fuzz", name.c_str());
        for (int time : times)
        {
            sprite.Update(time);
            sprite.BoundsGet();
        }
        sprite.Deinit();
        theSpriteManager.AnimationRelease(animation);
    }
    theSpriteManager.ResourceFileUnload("Sprites/Fuzz");
    return 0;
}
