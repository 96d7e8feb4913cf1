/*
 * Keeps one loaded SpriteResourceFile per filename in a table and counts references to it.
 * Requests go through ResourceFileAcquire, which finds or loads the file, and releases go through
 * ResourceFileRelease, which unloads the file once its count reaches zero. Each AnimationGet takes
 * two file references, one here and one in the file's own AnimationGet, and AnimationRelease
 * returns both. Init must run before any request.
 */
#include "graphics/SpriteManager.h"

#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/JSONParser.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteResourceFile.h"

namespace Ambrel
{
    // Acquiring asserts and returns null until Init sets up the table.
    SpriteManager theSpriteManager;

    SpriteManager::SpriteManager() : initialized(false), resourceFiles()
    {
    }

    SpriteManager::~SpriteManager()
    {
    }

    bool SpriteManager::Init()
    {
        // Repeated calls are harmless, since the table is set up only once.
        if (initialized)
        {
            return true;
        }
        resourceFiles.Init(allocatorDefault);
        initialized = true;
        return true;
    }

    void SpriteManager::Deinit()
    {
        if (!initialized)
        {
            return;
        }
        // Anything left was not given back: each file and animation reports
        // itself as a leak while it is freed.
        for (int i = 0; i < resourceFiles.SizeGet(); i++)
        {
            resourceFiles[i]->Deinit();
            delete resourceFiles[i];
        }
        resourceFiles.Deinit();
        initialized = false;
    }

    int SpriteManager::ResourceFileIndexFind(const char* resourceFile) const
    {
        if (!resourceFile)
        {
            return -1;
        }
        // Linear search by name content; entries without a filename are skipped, so strcmp never
        // sees null.
        for (int i = 0; i < resourceFiles.SizeGet(); i++)
        {
            const char* filename = resourceFiles[i]->FilenameGet();
            if (filename && (strcmp(filename, resourceFile) == 0))
            {
                return i;
            }
        }
        return -1;
    }

    SpriteResourceFile* SpriteManager::ResourceFileFind(const char* resourceFile) const
    {
        int index = ResourceFileIndexFind(resourceFile);
        return (index >= 0) ? resourceFiles[index] : nullptr;
    }

    SpriteResourceFile* SpriteManager::ResourceFileAcquire(const char* resourceFile)
    {
        AMBREL_ASSERT(initialized);
        if (!initialized || !resourceFile)
        {
            return nullptr;
        }
        // A loaded file only gains a reference, while a new file's Init starts its count at one,
        // which stands for this call.
        int index = ResourceFileIndexFind(resourceFile);
        if (index >= 0)
        {
            resourceFiles[index]->referenceCount++;
            return resourceFiles[index];
        }
        SpriteResourceFile* file = AMBREL_NEW(HEAP_DEFAULT) SpriteResourceFile();
        if (!file->Init(resourceFile))
        {
            // Zeroed first so that Deinit does not report the failed file as still referenced.
            file->referenceCount = 0;
            file->Deinit();
            delete file;
            return nullptr;
        }
        resourceFiles.Add(file);
        return file;
    }

    void SpriteManager::ResourceFileRelease(SpriteResourceFile* file)
    {
        // Only the last reference removes and frees the file: a count of 2 drops to 1 and returns,
        // and a count of 1 drops to 0 and unloads.
        file->referenceCount--;
        if (file->referenceCount > 0)
        {
            return;
        }
        int index = resourceFiles.Find(file);
        AMBREL_ASSERT(index >= 0);
        if (index >= 0)
        {
            resourceFiles.Remove(index);
        }
        file->Deinit();
        delete file;
    }

    SpriteAnimation* SpriteManager::AnimationGet(const char* resourceFile, const char* animationName)
    {
        if (!resourceFile || !animationName)
        {
            return nullptr;
        }
        SpriteResourceFile* file = ResourceFileAcquire(resourceFile);
        if (!file)
        {
            return nullptr;
        }
        SpriteAnimation* animation = file->AnimationGet(animationName);
        if (!animation)
        {
            WarningPrintf("SpriteManager -- Unable to find sprite animation \"%s\" in resource file \"%s\"\n", animationName, resourceFile);
            // Returns the reference just taken, so a file loaded only for this failed request is
            // unloaded again.
            ResourceFileRelease(file);
            return nullptr;
        }
        return animation;
    }

    void SpriteManager::AnimationRelease(SpriteAnimation* animation)
    {
        AMBREL_ASSERT(animation);
        if (!animation)
        {
            return;
        }
        SpriteResourceFile* resourceFile = animation->spriteResourceFile;
        AMBREL_ASSERT(resourceFile);
        if (!resourceFile)
        {
            return;
        }
        // A file this manager does not hold (already unloaded, or never its
        // own) must not be touched.
        AMBREL_ASSERT(resourceFiles.Find(resourceFile) >= 0);
        if (resourceFiles.Find(resourceFile) < 0)
        {
            return;
        }
        // The file's AnimationRelease drops the animation's reference and one file reference;
        // ResourceFileRelease, which may free the file, must come after it.
        resourceFile->AnimationRelease(animation);
        ResourceFileRelease(resourceFile);
    }

    bool SpriteManager::AnimationExistsCheck(const char* resourceFile, const char* animationName)
    {
        // The path check lets a missing file give false without a load attempt; a file not yet
        // loaded is loaded here and unloaded again by the release below.
        if (!resourceFile || !animationName || !JSONParser::GraphicsPathExistsCheck(resourceFile))
        {
            return false;
        }
        SpriteResourceFile* file = ResourceFileAcquire(resourceFile);
        if (!file)
        {
            return false;
        }
        bool exists = file->AnimationExistsCheck(animationName);
        ResourceFileRelease(file);
        return exists;
    }

    bool SpriteManager::ResourceFileExistsCheck(const char* resourceFile)
    {
        return resourceFile && JSONParser::GraphicsPathExistsCheck(resourceFile);
    }

    void SpriteManager::ResourceFilePreload(const char* resourceFile)
    {
        // This reference is kept until ResourceFileUnload returns it.
        SpriteResourceFile* file = ResourceFileAcquire(resourceFile);
        if (file)
        {
            file->AnimationsAllLoad();
        }
    }

    void SpriteManager::ResourceFileUnload(const char* resourceFile)
    {
        // Find takes no reference, so the release below returns the one ResourceFilePreload kept.
        SpriteResourceFile* file = ResourceFileFind(resourceFile);
        if (!file)
        {
            WarningPrintf("SpriteManager::ResourceFileUnload -- resource file \"%s\" is not loaded\n", resourceFile ? resourceFile : "");
            return;
        }
        file->AnimationsAllRelease();
        ResourceFileRelease(file);
    }
}
