#pragma once

#include "data/Point2F.h"
#include "graphics/Sprite.h"

namespace Ambrel
{
    class Sound;

    // The music banner: names the theme's track as it slides across the top
    // of the screen, and owns the looping track itself.
    class Banner
    {
    public:
        Banner();
        ~Banner();

        void Init();
        void Deinit();

        // Stops and releases the current track, then loads and loops the named one.
        void TrackPlay(const char* name);
        void Update(int dt);
        void Draw();

        Sprite sprite;
        Point2F position;
        Point2F velocity;
        Sound* track;

    private:
        Banner(const Banner&);
        Banner& operator=(const Banner&);
    };
}
