#pragma once

#include "core/Table.h"
#include "data/Point2F.h"
#include "graphics/AnimatedBackgroundItem.h"

// A slideshow of animations: each is shown alone for opaqueDuration, then the
// next one is drawn over it with its alpha rising from 0 to 255 over
// fadeDuration, and so on round the list (one animation cross-fades into
// itself). The sprites keep their own animation clocks, which the background
// does not advance.

namespace Ambrel
{
    class JSONValue;
    class Sprite;

    class AnimatedBackgroundSeries : public AnimatedBackgroundItem
    {
    public:
        explicit AnimatedBackgroundSeries(AnimatedBackground* backgroundNew);
        ~AnimatedBackgroundSeries() override;

        // Reads "OpaqueDuration", "FadeDuration", "Position", "Scale" and the
        // animation names of "Series" (other entries are skipped); every
        // sprite plays its animation from spriteResourceFile.
        void Init(const JSONValue* item, const char* spriteResourceFile, const char* fileName);
        void Deinit() override;
        void Draw(int time) override;

        int OpaqueDurationGet() const { return opaqueDuration; }
        int FadeDurationGet() const { return fadeDuration; }
        int PeriodGet() const { return period; }
        const Point2F& PositionGet() const { return position; }
        int SpriteCountGet() const { return sprites.SizeGet(); }
        Sprite* SpriteGet(int index) const { return sprites[index]; }

    protected:
        int opaqueDuration;
        int fadeDuration;
        Point2F position;
        int period;
        Table<Sprite*> sprites;
    };
}
