/*
 * Holds a cell's flag: a sprite showing its channel, and a half-size brick showing the stored kind
 * drawn 8 px up and left of the flag's centre. Draw places the small brick again from x and y, so
 * it follows PositionSet.
 */
#include "Flag.h"

#include <cstdio>

namespace Ambrel
{
    namespace
    {
        const int channelLast = 16;
        const float smallBrickOffset = 8.0f;
        const float smallBrickScale = 0.5f;
    }

    Flag::Flag()
        : x(0.0f), y(0.0f), storedKind(0), channel(0)
    {
    }

    Flag::~Flag()
    {
        Deinit();
    }

    void Flag::Init(float xNew, float yNew)
    {
        sprite.Init("Sprites/Flag", "Empty");
        smallBrick.Init(xNew, yNew);
        smallBrick.ScaleSet(smallBrickScale);
        storedKind = 0;
        channel = 0;
        // The position is set before SmallBrickPlace, which reads x and y.
        PositionSet(xNew, yNew);
        SmallBrickPlace();
    }

    void Flag::Deinit()
    {
        smallBrick.Deinit();
        sprite.Deinit();
    }

    void Flag::AnimationNameGet(int channel, char* buffer, int bufferSize)
    {
        // Channel 0 is Empty, 1 is Local, 2..16 are Channel_2..Channel_16 and anything else is
        // Missing; the longest of these fits the 32-byte buffer ChannelSet passes.
        if (channel == 0)
            std::snprintf(buffer, bufferSize, "Empty");
        else if (channel == 1)
            std::snprintf(buffer, bufferSize, "Local");
        else if ((channel >= 2) && (channel <= channelLast))
            std::snprintf(buffer, bufferSize, "Channel_%d", channel);
        else
            std::snprintf(buffer, bufferSize, "Missing");
    }

    void Flag::ChannelSet(int channelNew)
    {
        // Negative channels become 0; larger ones are kept and shown as Missing.
        channel = (channelNew < 0) ? 0 : channelNew;
        char name[32];
        AnimationNameGet(channel, name, (int)sizeof(name));
        sprite.AnimationSet(name);
    }

    void Flag::StoredKindSet(int kindNew)
    {
        storedKind = (kindNew < 0) ? 0 : kindNew;
        smallBrick.KindSet(storedKind);
    }

    void Flag::PositionSet(float xNew, float yNew)
    {
        x = xNew;
        y = yNew;
        sprite.PositionSet(Point2F(x, y));
    }

    void Flag::SmallBrickPlace()
    {
        smallBrick.PositionSet(x - smallBrickOffset, y - smallBrickOffset);
    }

    void Flag::Draw()
    {
        sprite.PositionSet(Point2F(x, y));
        sprite.Draw();
        SmallBrickPlace();
        smallBrick.Draw();
    }
}
