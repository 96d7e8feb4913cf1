#include "input/Cursor.h"

#include "core/Memory.h"
#include "data/ColorRGBA8.h"
#include "data/FileManager.h"
#include "data/Point2F.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "input/Mouse.h"
#include "input/MouseManager.h"

namespace Ambrel
{
    Cursor::Cursor() : visible(false), mouseIndex(-1), image(nullptr)
    {
    }

    Cursor::~Cursor()
    {
        ImageRelease();
    }

    void Cursor::Init()
    {
        mouseIndex = -1;
        visible = true;
    }

    void Cursor::Deinit()
    {
        ImageRelease();
    }

    void Cursor::ImageSet(const char* name)
    {
        ImageRelease();
        if (name != nullptr)
        {
            image = theImageManager.Load(name, 0, nullptr, HEAP_DEFAULT, theFileManager, HEAP_TEMP);
        }
    }

    void Cursor::Update(float)
    {
    }

    void Cursor::Draw()
    {
        if (!visible)
        {
            return;
        }
        const Mouse* mouse = nullptr;
        if (mouseIndex == -1)
        {
            mouse = theMouseManager.CombinedMouseGet();
        }
        else
        {
            mouse = theMouseManager.MouseGet(mouseIndex);
        }
        if ((mouse == nullptr) || mouse->TouchCheck() || (image == nullptr))
        {
            return;
        }
        Point2I position = mouse->PositionGet();
        image->Draw(Point2F((float)position.x, (float)position.y), ColorRGBA8(255, 255, 255, 255), 0.0f, 0.0f);
    }

    void Cursor::ImageRelease()
    {
        if (image != nullptr)
        {
            theImageManager.Unload(image);
            image = nullptr;
        }
    }
}
