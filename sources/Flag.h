#pragma once

#include "Brick.h"
#include "graphics/Sprite.h"

namespace Ambrel
{
    // The flag of one cell: while its channel is switched on it puts its
    // stored brick kind into the cell.
    class Flag
    {
    public:
        Flag();
        ~Flag();

        // Loads the sprite and the small brick; the flag starts empty.
        void Init(float xNew, float yNew);
        void Deinit();

        void ChannelSet(int channelNew);
        void StoredKindSet(int kindNew);
        void PositionSet(float xNew, float yNew);
        // Puts the small brick at its place in the corner of the flag.
        void SmallBrickPlace();
        void Draw();

        // The animation name of a channel ("Missing" for unknown channels).
        static void AnimationNameGet(int channel, char* buffer, int bufferSize);

        Sprite sprite;
        Brick smallBrick;
        float x;
        float y;
        int storedKind;
        int channel;

    private:
        Flag(const Flag&);
        Flag& operator=(const Flag&);
    };
}
