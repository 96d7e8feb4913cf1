#pragma once

#include "core/Table.h"

// A looping, time-driven arrangement of sprites drawn behind everything:
// series of animations that cross-fade and single sprites that fade in, drift
// and fade out, all on one clock that wraps at "Duration" (0: never wraps).
// Loaded from "<name>.json" in the graphics folders:
//     { "Duration": 20000, "SpriteResourceFile": "Sprites/Sky",
//       "Items": [ { "Type": "SpriteAnimationSeries", "Series": ["Dusk", "Night"],
//                    "OpaqueDuration": 8000, "FadeDuration": 2000 },
//                  { "Type": "Sprite", "Animation": "Cloud", "StartTime": 1000,
//                    "FadeDuration": 500, "OpaqueDuration": 6000,
//                    "Position": "-100|80", "Velocity": "40|0" } ] }
// Items are drawn in file order, later ones on top. Normally reached through
// theAnimatedBackgroundManager.

namespace Ambrel
{
    class AnimatedBackgroundItem;

    class AnimatedBackground
    {
    public:
        AnimatedBackground();
        ~AnimatedBackground();

        // Reads the file; false (with a Warning) when it is missing, cannot be
        // parsed or lacks "SpriteResourceFile" or "Items", leaving an empty
        // background that draws nothing.
        bool Load(const char* name);
        void Deinit();
        // Advances the clock, wrapping it at the duration.
        void Update(int milliseconds);
        void Draw();

        int TimeGet() const { return time; }
        // Puts the clock at a time (wrapped like Update).
        void TimeSet(int timeNew);
        int DurationGet() const { return duration; }
        const char* SpriteResourceFileGet() const { return spriteResourceFile; }
        int ItemCountGet() const { return items.SizeGet(); }
        AnimatedBackgroundItem* ItemGet(int index) const { return items[index]; }

    protected:
        char* spriteResourceFile;
        int time;
        int duration;
        Table<AnimatedBackgroundItem*> items;

    private:
        AnimatedBackground(const AnimatedBackground&) = delete;
        AnimatedBackground& operator=(const AnimatedBackground&) = delete;
    };
}
