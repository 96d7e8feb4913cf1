/*
 * Slides the music banner sprite at its velocity and holds the one looping track; TrackPlay
 * releases the previous track before loading the next, so at most one track plays.
 */
#include "Banner.h"

#include "data/FileManager.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"

namespace Ambrel
{
    Banner::Banner()
        : track(nullptr)
    {
    }

    Banner::~Banner()
    {
        Deinit();
    }

    void Banner::Init()
    {
        sprite.Init("Sprites/Music", "Basic");
        // Starts off the left edge already moving left, so the banner stays hidden until its
        // position and speed are set again.
        position = Point2F(-256.0f, 32.0f);
        velocity = Point2F(-400.0f, 0.0f);
        sprite.PositionSet(position);
        track = nullptr;
    }

    void Banner::Deinit()
    {
        // Unloading stops the playing sources first.
        if (track)
            theSoundManager.Unload(track);
        track = nullptr;
        sprite.Deinit();
    }

    void Banner::TrackPlay(const char* name)
    {
        if (track)
            theSoundManager.Unload(track);
        track = nullptr;
        if (!theSoundManager.InitializedCheck())
            return;
        track = theSoundManager.Load(name, theFileManager);
        if (track)
            track->Play(true, 0, 100);
    }

    void Banner::Update(int dt)
    {
        sprite.Update(dt);
        position.x += velocity.x * (float)dt / 1000.0f;
        position.y += velocity.y * (float)dt / 1000.0f;
    }

    void Banner::Draw()
    {
        sprite.PositionSet(position);
        sprite.Draw();
    }
}
