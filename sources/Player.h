#pragma once

#include "data/Point2F.h"
#include "graphics/Sprite.h"

namespace Ambrel
{
    class Sound;

    // The character: walks, jumps, wall-jumps and slides on the solid bricks.
    class Player
    {
    public:
        enum
        {
            KEY_SPACE = 32,
            KEY_A = 65,
            KEY_D = 68,
            KEY_S = 83,
            ANIMATION_NAME_SIZE = 32
        };

        Player();
        ~Player();

        // Loads the sprites and the sound; the player stands at the given point.
        void Init(const Point2F& start);
        void Deinit();

        void Update(int dt);
        void Draw();

        // Faces right (1) or left (-1).
        void FacingSet(int facing);
        // Changes the animation when it is not already showing.
        void AnimationSet(const char* name);
        const char* AnimationNameGet() const { return animationName; }

        Sprite sprite;
        Point2F position;
        Point2F velocity;
        Point2F impulse;
        Point2F control;
        bool onGround;
        int wall;

        // Loaded with the player but never shown or played.
        Sprite powerSprite;
        Sound* takeoverSound;

    private:
        Player(const Player&);
        Player& operator=(const Player&);

        char animationName[ANIMATION_NAME_SIZE];
    };
}
