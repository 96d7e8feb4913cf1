#pragma once

#include "data/ColorRGBA8.h"

// Holds at most one current AnimatedBackground, advances its clock every frame
// and draws it right after the frame is begun, under everything else.
//     theAnimatedBackgroundManager.Set("Backgrounds/Harbour");
//     ... every frame: Update(dt) ... FrameBegin, Draw() ...
//     theAnimatedBackgroundManager.Clear();
// Setting the name that is current already keeps it running.

namespace Ambrel
{
    class AnimatedBackground;

    class AnimatedBackgroundManager
    {
    public:
        AnimatedBackgroundManager();
        ~AnimatedBackgroundManager();

        bool Init();
        // Clears the current background.
        void Deinit();
        bool InitializedCheck() const { return initialized; }

        // Replaces the current background by the one of that name (null: none).
        // A background that fails to load stays current, empty.
        void Set(const char* nameNew);
        void Clear() { Set(nullptr); }
        // Nothing unless initialised, a background is set and not paused.
        void Update(int milliseconds);
        void Draw();

        void PausedSet(bool pausedNew) { paused = pausedNew; }
        bool PausedCheck() const { return paused; }
        // Multiplies every colour the background draws with (white: none).
        void ColorSet(const ColorRGBA8& colorNew) { color = colorNew; }
        const ColorRGBA8& ColorGet() const { return color; }

        const char* NameGet() const { return name; }
        AnimatedBackground* BackgroundGet() const { return background; }

    private:
        AnimatedBackgroundManager(const AnimatedBackgroundManager&) = delete;
        AnimatedBackgroundManager& operator=(const AnimatedBackgroundManager&) = delete;

        bool initialized;
        bool paused;
        ColorRGBA8 color;
        char* name;
        AnimatedBackground* background;
    };

    extern AnimatedBackgroundManager theAnimatedBackgroundManager;
}
