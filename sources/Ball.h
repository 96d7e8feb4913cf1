#pragma once

#include "data/Point2F.h"
#include "graphics/Sprite.h"

namespace Ambrel
{
    class Sound;

    // A ball of the pool the play state keeps ready. Nothing in the game
    // launches one yet, so every ball stays inactive.
    class Ball
    {
    public:
        enum
        {
            SKIN_TURNS = 0,    // the picture turns with the flight
            SKIN_MIRRORS = 1,  // the picture mirrors with the direction
            SKIN_SPINS = 2     // the picture rolls with the distance flown
        };

        Ball();
        ~Ball();

        void Init();
        void Deinit();

        void SkinSet(const char* animation, int skinMode);
        // Moves an active ball and bounces it off the left, right and top edges.
        void Update(int dt, float screenWidth);
        void Draw();

        Sprite sprite;
        Sound* hitSound;
        Sound* wallSound;
        Point2F position;
        Point2F velocity;
        int skinMode;
        bool active;

    private:
        Ball(const Ball&);
        Ball& operator=(const Ball&);
    };
}
