#pragma once

#include "data/Point2F.h"
#include "graphics/Sprite.h"

namespace Ambrel
{
    class Sound;

    // A power-up of the pool the play state keeps ready; it falls while active.
    // Nothing in the game releases one yet.
    class Powerup
    {
    public:
        Powerup();
        ~Powerup();

        void Init();
        void Deinit();

        void Update(int dt);
        void Draw();

        Sprite sprite;
        Sound* sound;
        Point2F position;
        float fallSpeed;
        int kind;
        bool active;

    private:
        Powerup(const Powerup&);
        Powerup& operator=(const Powerup&);
    };
}
