/*
 * Owns at most one background, keyed by the name it was set with. Set destroys the old background
 * and loads the new one, while Update and Draw forward to it.
 */
#include "graphics/AnimatedBackgroundManager.h"

#include <cstring>

#include "core/Memory.h"
#include "core/StringUtility.h"
#include "graphics/AnimatedBackground.h"

namespace Ambrel
{
    AnimatedBackgroundManager theAnimatedBackgroundManager;

    AnimatedBackgroundManager::AnimatedBackgroundManager()
        : initialized(false), paused(false), color(255, 255, 255, 255), name(nullptr), background(nullptr)
    {
    }

    AnimatedBackgroundManager::~AnimatedBackgroundManager()
    {
    }

    bool AnimatedBackgroundManager::Init()
    {
        paused = false;
        // Pausing and tint are reset, but a background set before Init is kept.
        color = ColorRGBA8(255, 255, 255, 255);
        initialized = true;
        return true;
    }

    void AnimatedBackgroundManager::Deinit()
    {
        Clear();
        initialized = false;
    }

    void AnimatedBackgroundManager::Set(const char* nameNew)
    {
        // Two nulls or equal names return early, so the running clock is not reset.
        if ((!name && !nameNew) || (name && nameNew && strcmp(name, nameNew) == 0))
        {
            return;
        }
        if (background)
        {
            background->Deinit();
            delete background;
            background = nullptr;
        }
        StringFree(&name);
        if (nameNew)
        {
            background = AMBREL_NEW(HEAP_DEFAULT) AnimatedBackground();
            // The load result is not checked and the name is kept, so setting the same name again
            // does not retry a failed load.
            background->Load(nameNew);
            name = StringDuplicate(nameNew, HEAP_DEFAULT);
        }
    }

    void AnimatedBackgroundManager::Update(int milliseconds)
    {
        if (initialized && background && !paused)
        {
            background->Update(milliseconds);
        }
    }

    void AnimatedBackgroundManager::Draw()
    {
        if (initialized && background)
        {
            background->Draw();
        }
    }
}
