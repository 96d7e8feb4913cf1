/*
 * Loads one JSON document and creates SpriteAnimation objects from its entries on demand, storing
 * them in a map under duplicated names that the map owns. Counts live on two levels: each
 * animation counts its holders, and the file counts its loader's reference, plus one per animation
 * reference handed out, plus one more per animation made by AnimationsAllLoad. The release methods
 * undo those counts and destroy an animation whose count falls to zero. Unloading the file itself
 * is left to the caller.
 */
#include "graphics/SpriteResourceFile.h"

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/FileManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "graphics/SpriteAnimation.h"

namespace Ambrel
{
    SpriteResourceFile::SpriteResourceFile() : referenceCount(0), filename(nullptr), json(nullptr), animations()
    {
    }

    SpriteResourceFile::~SpriteResourceFile()
    {
        AnimationsAllDelete();
        delete json;
        json = nullptr;
        StringFree(&filename);
    }

    bool SpriteResourceFile::Init(const char* path)
    {
        // One reference for the caller that loads the file; the map is set up before loading so
        // Deinit also works after a failure.
        referenceCount = 1;
        animations.Init(&StringLess, allocatorDefault);
        if (!path)
        {
            path = "";
        }
        json = JSONParser::GraphicsPathLoad(path, theFileManager, HEAP_DEFAULT, HEAP_TEMP);
        if (!json)
        {
            WarningPrintf("SpriteResourceFile::Init -- failed to load sprite resource file: \"%s\"\n", path);
            return false;
        }
        // Kept only on success, so a failed file has a null filename.
        filename = StringDuplicate(path, HEAP_DEFAULT);
        return true;
    }

    void SpriteResourceFile::AnimationsAllDelete()
    {
        for (Map<const char*, SpriteAnimation*>::Iterator it = animations.Begin(); it.ValidCheck(); it.Next())
        {
            SpriteAnimation* animation = it.ValueGet();
            if (animation)
            {
                animation->Deinit();
                delete animation;
            }
            // Keys were duplicated in AnimationGet and belong to the map.
            char* key = const_cast<char*>(it.KeyGet());
            StringFree(&key);
        }
        animations.Deinit();
    }

    void SpriteResourceFile::Deinit()
    {
        // A normal unload arrives with a count of zero.
        if (referenceCount > 0)
        {
            WarningPrintf("SpriteResourceFile::Deinit -- SpriteResourceFile \"%s\" was not already freed.\n", filename ? filename : "");
        }
        AnimationsAllDelete();
        delete json;
        json = nullptr;
        StringFree(&filename);
    }

    SpriteAnimation* SpriteResourceFile::AnimationGet(const char* name)
    {
        if (!name || !json)
        {
            return nullptr;
        }
        // StringLess compares by content, so any copy of the name finds the entry.
        SpriteAnimation** found = animations.ValueFind(name);
        if (found && *found)
        {
            (*found)->referenceCount++;
            referenceCount++;
            return *found;
        }
        // A missing or null entry gives null and creates nothing, matching what
        // AnimationExistsCheck reports.
        if (json->ObjectIndexFind(name) < 0)
        {
            return nullptr;
        }
        JSONValue* specification = json->ObjectGet(name);
        if (specification->NullCheck())
        {
            return nullptr;
        }
        char* key = StringDuplicate(name, HEAP_DEFAULT);
        if (!key)
        {
            return nullptr;
        }
        SpriteAnimation* animation = AMBREL_NEW(HEAP_DEFAULT) SpriteAnimation();
        // A failed Init still leaves an (empty) entry: asking again gives the
        // same empty animation rather than another round of warnings.
        animation->Init(name, specification, this);
        animations.Insert(key, animation);
        referenceCount++;
        return animation;
    }

    void SpriteResourceFile::AnimationDestroy(SpriteAnimation* animation)
    {
        animation->Deinit();
        delete animation;
    }

    void SpriteResourceFile::AnimationRelease(SpriteAnimation* animation)
    {
        // The map is keyed by name, so the animation is found by walking it and comparing
        // pointers.
        Map<const char*, SpriteAnimation*>::Iterator it = animations.Begin();
        for (; it.ValidCheck(); it.Next())
        {
            if (it.ValueGet() == animation)
            {
                break;
            }
        }
        // A null or unknown animation changes no count.
        if (!animation || !it.ValidCheck())
        {
            AMBREL_ASSERT(false);
            return;
        }
        animation->referenceCount--;
        referenceCount--;
        if (animation->referenceCount <= 0)
        {
            // The key pointer is taken before Remove drops the entry and freed after it; the
            // file's own count is left for the caller to check.
            char* key = const_cast<char*>(it.KeyGet());
            animations.Remove(it);
            StringFree(&key);
            animation->referenceCount = 0;
            AnimationDestroy(animation);
        }
    }

    bool SpriteResourceFile::AnimationExistsCheck(const char* name) const
    {
        if (!name || !json || !json->ObjectCheck())
        {
            return false;
        }
        return (json->ObjectIndexFind(name) >= 0) && !json->ObjectGet(name)->NullCheck();
    }

    void SpriteResourceFile::AnimationsAllLoad()
    {
        if (!json)
        {
            return;
        }
        if (!json->ObjectCheck())
        {
            // A document that parses but is no object ("0", a list) names no animations.
            WarningPrintf("SpriteResourceFile::AnimationsAllLoad -- sprite resource file is not an object: \"%s\"\n",
                          filename ? filename : "");
            return;
        }
        for (JSONObjectIterator it = json->ObjectIteratorGet(); it.ValidCheck(); it.Next())
        {
            // Only animations actually made are counted, so that
            // AnimationsAllRelease (which walks the made ones) balances.
            if (AnimationGet(it.KeyGet()))
            {
                // Example: with two animations, a preloaded file goes from 1 to 5, two references
                // per animation.
                referenceCount++;
            }
        }
    }

    void SpriteResourceFile::AnimationsAllRelease()
    {
        Map<const char*, SpriteAnimation*>::Iterator it = animations.Begin();
        while (it.ValidCheck())
        {
            SpriteAnimation* animation = it.ValueGet();
            animation->referenceCount--;
            // Returns the two file references AnimationsAllLoad took per animation, so with two
            // animations the count falls from 5 back to 1.
            referenceCount -= 2;
            if (animation->referenceCount <= 0)
            {
                char* key = const_cast<char*>(it.KeyGet());
                animations.Remove(it);  // moves to the following entry
                StringFree(&key);
                animation->referenceCount = 0;
                AnimationDestroy(animation);
            }
            else
            {
                // Advancing only here keeps the entry after a removed one from being skipped.
                it.Next();
            }
        }
    }
}
