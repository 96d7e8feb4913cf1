#pragma once

#include "graphics/Sprite.h"

namespace Ambrel
{
    class Sound;

    // One cell of the field: its kind decides the picture, whether the player
    // stands on it and which of its sides let water through.
    class Brick
    {
    public:
        enum
        {
            SIDE_RIGHT = 1,
            SIDE_TOP = 2,
            SIDE_LEFT = 4,
            SIDE_BOTTOM = 8,

            KIND_AIR = 0,
            KIND_INDESTRUCTIBLE = 4,
            KIND_WATER = 16,
            KIND_LEVER_UP = 17,
            KIND_LEVER_DOWN = 18,
            KIND_FILLED_OFFSET = 100
        };

        Brick();
        ~Brick();

        // Loads the sounds and the sprite; the brick starts as air.
        void Init(float xNew, float yNew);
        void Deinit();

        void KindSet(int kindNew);
        void HitSoundPlay();
        void Draw();

        void PositionSet(float xNew, float yNew);
        void ScaleSet(float scale);

        // The animation name of a kind ("Missing" for unknown kinds).
        static const char* AnimationNameGet(int kind);

        Sound* breakSound;
        Sound* indestructibleSound;
        Sprite sprite;
        float x;
        float y;
        int kind;
        bool solid;
        bool filled;
        int openSides;

    private:
        Brick(const Brick&);
        Brick& operator=(const Brick&);
    };
}
