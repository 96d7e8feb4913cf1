#pragma once

#include "core/Table.h"

// Shares sprite resource files: each file is loaded on the first request for
// one of its animations (or a preload) and unloaded when its last reference
// goes. Sprites use it through Sprite; direct use:
//     SpriteAnimation* spin = theSpriteManager.AnimationGet("Sprites/Ball", "Spin");
//     ... spin->Draw(...) ...
//     theSpriteManager.AnimationRelease(spin);

namespace Ambrel
{
    class SpriteAnimation;
    class SpriteResourceFile;

    class SpriteManager
    {
    public:
        SpriteManager();
        ~SpriteManager();

        bool Init();
        // Files still held are reported (their animations leaked) and freed.
        void Deinit();
        bool InitializedCheck() const { return initialized; }

        // Counted; null (with a warning) when the file or animation is missing.
        SpriteAnimation* AnimationGet(const char* resourceFile, const char* animationName);
        void AnimationRelease(SpriteAnimation* animation);
        bool AnimationExistsCheck(const char* resourceFile, const char* animationName);
        bool ResourceFileExistsCheck(const char* resourceFile);
        // Loads every animation of the file and keeps them until the matching
        // ResourceFileUnload.
        void ResourceFilePreload(const char* resourceFile);
        void ResourceFileUnload(const char* resourceFile);

        int ResourceFileCountGet() const { return resourceFiles.SizeGet(); }
        // The loaded file of that name, or null.
        SpriteResourceFile* ResourceFileFind(const char* resourceFile) const;

    private:
        SpriteManager(const SpriteManager&);
        SpriteManager& operator=(const SpriteManager&);

        int ResourceFileIndexFind(const char* resourceFile) const;
        // Takes a reference, loading the file when needed; null when it fails.
        SpriteResourceFile* ResourceFileAcquire(const char* resourceFile);
        // Drops the manager's reference; the last one unloads the file.
        void ResourceFileRelease(SpriteResourceFile* file);

        bool initialized;
        Table<SpriteResourceFile*> resourceFiles;
    };

    extern SpriteManager theSpriteManager;
}
