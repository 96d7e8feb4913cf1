/*
 * Keeps one pointer graphic that follows a chosen mouse. ImageSet, SpriteSet and AnimationSet pick
 * what is shown, and each releases any loaded image first. Update feeds the sprite's clock in
 * whole milliseconds. Draw places the image, or else the sprite, at the mouse's position. Init
 * creates the sprite, so the sprite setters do nothing before it.
 */
#include "input/Cursor.h"

#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/ColorRGBA8.h"
#include "data/FileManager.h"
#include "data/Point2F.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/Sprite.h"
#include "input/Mouse.h"
#include "input/MouseManager.h"

namespace Ambrel
{
    // Starts hidden and without a sprite, so Update and Draw do nothing until Init.
    Cursor::Cursor() : visible(false), mouseIndex(-1), image(nullptr), sprite(nullptr), updateRemainder(0.0f)
    {
    }

    Cursor::~Cursor()
    {
        Deinit();
    }

    void Cursor::Init()
    {
        mouseIndex = -1;
        // A repeated Init keeps the existing sprite and only resets it to its defaults.
        if (sprite == nullptr)
        {
            sprite = AMBREL_NEW(HEAP_DEFAULT) Sprite();
        }
        sprite->InitDefaults();
        updateRemainder = 0.0f;
        visible = true;
    }

    void Cursor::Deinit()
    {
        ImageRelease();
        if (sprite != nullptr)
        {
            sprite->Deinit();
            delete sprite;
            sprite = nullptr;
        }
    }

    void Cursor::SpriteSet(const char* resourceFile, const char* animationName)
    {
        // Draw prefers an image, so a kept image would hide the new animation.
        ImageRelease();
        if (sprite != nullptr)
        {
            sprite->AnimationSet(resourceFile, animationName);
            // The new animation does not inherit the previous one's leftover fraction.
            updateRemainder = 0.0f;
        }
    }

    void Cursor::AnimationSet(const char* animationName)
    {
        ImageRelease();
        if (sprite != nullptr)
        {
            // Without a current animation there is no file to take it from.
            if (sprite->AnimationGet() == nullptr)
            {
                WarningPrintf("Cursor::AnimationSet -- no sprite resource file is set for animation \"%s\"\n", animationName ? animationName : "");
                return;
            }
            sprite->AnimationSet(animationName);
            updateRemainder = 0.0f;
        }
    }

    void Cursor::ImageSet(const char* name)
    {
        ImageRelease();
        if (name != nullptr)
        {
            image = theImageManager.Load(name, 0, nullptr, HEAP_DEFAULT, theFileManager, HEAP_TEMP);
        }
    }

    void Cursor::Update(float milliseconds)
    {
        if (sprite == nullptr)
        {
            return;
        }
        // The sprite counts whole milliseconds; fractions are carried over.
        updateRemainder += milliseconds;
        // Example: two updates of 16.7 ms. The first passes 16 and keeps 0.7. The second reaches
        // 17.4, passes 17 and keeps 0.4, so no time is lost over many frames.
        int whole = (int)updateRemainder;
        updateRemainder -= (float)whole;
        sprite->Update(whole);
    }

    void Cursor::Draw()
    {
        if (!visible)
        {
            return;
        }
        const Mouse* mouse = nullptr;
        // Any index other than -1 goes through MouseGet, which gives null outside its range, and
        // then nothing is drawn.
        if (mouseIndex == -1)
        {
            mouse = theMouseManager.CombinedMouseGet();
        }
        else
        {
            mouse = theMouseManager.MouseGet(mouseIndex);
        }
        if ((mouse == nullptr) || mouse->TouchCheck())
        {
            return;
        }
        Point2I mousePosition = mouse->PositionGet();
        Point2F position((float)mousePosition.x, (float)mousePosition.y);
        // An image takes precedence. The sprite draws only once SpriteSet or AnimationSet has
        // given it an animation.
        if (image != nullptr)
        {
            image->Draw(position, ColorRGBA8(255, 255, 255, 255), 0.0f, 0.0f);
        }
        else if ((sprite != nullptr) && (sprite->AnimationGet() != nullptr))
        {
            sprite->PositionSet(position);
            sprite->Draw();
        }
    }

    void Cursor::ImageRelease()
    {
        if (image != nullptr)
        {
            // The image came from the image manager, so it goes back through that manager.
            theImageManager.Unload(image);
            image = nullptr;
        }
    }
}
