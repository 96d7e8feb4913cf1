#pragma once

#include "data/Point2F.h"
#include "graphics/AnimatedBackgroundItem.h"

// One sprite of a background: invisible before startTime, fading in over
// fadeDuration, opaque for opaqueDuration, fading out over fadeDuration and
// gone after that; all the while it drifts by velocity from position and
// shows the frame of its animation for the time since startTime. A startTime
// of -1 shows it always, at full alpha.

namespace Ambrel
{
    class JSONValue;
    class Sprite;

    class AnimatedBackgroundSprite : public AnimatedBackgroundItem
    {
    public:
        explicit AnimatedBackgroundSprite(AnimatedBackground* backgroundNew);
        ~AnimatedBackgroundSprite() override;

        // Reads "OpaqueDuration", "FadeDuration", "StartTime", "Position",
        // "Velocity" (units per second), "Animation" and "Scale".
        void Init(const JSONValue* item, const char* spriteResourceFile, const char* fileName);
        void Deinit() override;
        void Draw(int time) override;

        // The alpha at time, or -1 when the sprite is not shown then.
        int AlphaGet(int time) const;

        Sprite* SpriteGet() const { return sprite; }
        int StartTimeGet() const { return startTime; }
        int FadeInEndGet() const { return fadeInEnd; }
        int OpaqueEndGet() const { return opaqueEnd; }
        int EndGet() const { return end; }
        const Point2F& VelocityGet() const { return velocity; }

    protected:
        Sprite* sprite;
        int startTime;
        int fadeDuration;
        int opaqueDuration;
        Point2F position;
        Point2F velocity;  // units per millisecond
        int fadeInEnd;
        int opaqueEnd;
        int end;
    };
}
