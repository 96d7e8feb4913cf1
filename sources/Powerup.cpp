/*
 * A pooled falling item. Init loads its sprite and, when the sound manager is up, its sound, and
 * leaves the item inactive. Update and Draw do nothing until active is set, then the item falls at
 * fallSpeed units per second.
 */
#include "Powerup.h"

#include "data/FileManager.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"

namespace Ambrel
{
    Powerup::Powerup()
        : sound(nullptr), fallSpeed(150.0f), kind(0), active(false)
    {
    }

    Powerup::~Powerup()
    {
        Deinit();
    }

    void Powerup::Init()
    {
        sprite.Init("Sprites/Powerup", "Blank");
        if (theSoundManager.InitializedCheck())
            sound = theSoundManager.Load("Sounds/Powerup", theFileManager);
        position = Point2F();
        fallSpeed = 150.0f;
        kind = 0;
        active = false;
    }

    void Powerup::Deinit()
    {
        if (sound)
            theSoundManager.Unload(sound);
        sound = nullptr;
        sprite.Deinit();
    }

    void Powerup::Update(int dt)
    {
        if (!active)
            return;
        // At the default 150 and a dt of 16 ms, it drops 2.4 units per frame.
        position.y += fallSpeed * (float)dt / 1000.0f;
        sprite.Update(dt);
    }

    void Powerup::Draw()
    {
        if (!active)
            return;
        sprite.PositionSet(position);
        sprite.Draw();
    }
}
