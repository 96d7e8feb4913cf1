#pragma once

#include "core/Map.h"

// One sprite resource file ("<name>.json" in the graphics paths): a JSON
// object mapping animation names to descriptions. Each animation is created
// on its first request and shared afterwards; the file counts one reference
// per animation reference handed out (theSpriteManager adds its own).

namespace Ambrel
{
    class JSONValue;
    class SpriteAnimation;

    class SpriteResourceFile
    {
    public:
        SpriteResourceFile();
        ~SpriteResourceFile();

        // Parses "<path>.json" through the graphics paths of theFileManager.
        bool Init(const char* path);
        void Deinit();

        // Counted: every call needs an AnimationRelease. Null for a name the
        // document does not describe.
        SpriteAnimation* AnimationGet(const char* name);
        void AnimationRelease(SpriteAnimation* animation);
        bool AnimationExistsCheck(const char* name) const;
        // Creates every animation of the document (one extra file reference
        // each) / gives those references back.
        void AnimationsAllLoad();
        void AnimationsAllRelease();

        const char* FilenameGet() const { return filename; }
        JSONValue* JSONGet() const { return json; }
        int ReferenceCountGet() const { return referenceCount; }
        int AnimationCountGet() const { return animations.SizeGet(); }

        int referenceCount;
        char* filename;
        JSONValue* json;
        Map<const char*, SpriteAnimation*> animations;

    private:
        SpriteResourceFile(const SpriteResourceFile&);
        SpriteResourceFile& operator=(const SpriteResourceFile&);

        void AnimationDestroy(SpriteAnimation* animation);
        void AnimationsAllDelete();
    };
}
