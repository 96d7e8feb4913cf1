#pragma once

#include "data/Point2F.h"
#include "data/Point2I.h"

// One display mode the screen may switch to for full screen, and the rules
// that pick it. The rules are pure functions of their inputs so that they can
// be checked without a display.

namespace Ambrel
{
    class DisplayMode
    {
    public:
        // Index handed back to the platform's mode query, or INDEX_DESKTOP for
        // the desktop's own (registry) settings.
        enum
        {
            INDEX_DESKTOP = -2
        };

        int index;
        int width;
        int height;

        // What a mode query reports about one mode. A field that the query
        // does not state is marked in the matching ...Given flag.
        struct Settings
        {
            int width;
            int height;
            bool bitsPerPixelGiven;
            int bitsPerPixel;
            bool frequencyGiven;
            int frequency;
            bool orientationGiven;
            int orientation; // 0 is the default orientation
            bool fixedOutputGiven;
            int fixedOutput; // 1 is stretch
        };

        // Whether an enumerated mode may be offered, given the desktop's
        // settings: 32 bits per pixel, the desktop's refresh rate, the
        // desktop's orientation, and no fixed output other than stretch.
        static bool AcceptCheck(const Settings& desktop, const Settings& mode);

        // The fraction of the desktop's width (or height) the game area takes
        // when its aspect ratio is kept: one component is 1, the other at most
        // 1. (1, 1) when either size has a zero component.
        static Point2F AspectScaleCompute(const Point2I& desktopSize, const Point2I& gameSize);

        // The smallest mode size that shows the whole game area: the game size,
        // widened or heightened to the desktop's aspect ratio when scaleMode
        // is 1 (truncated to whole pixels).
        static Point2I TargetGet(const Point2I& gameSize, const Point2I& desktopSize, int scaleMode);

        // Picks the full-screen mode from modes[0..modeCount): among the modes
        // no larger than the desktop, the smallest (by pixel count) that is at
        // least target in both dimensions; failing that the largest; the
        // earlier mode wins ties. Returns the position in the array, or -1
        // when no mode fits on the desktop.
        static int Choose(const DisplayMode* modes, int modeCount, const Point2I& desktopSize, const Point2I& target);
    };
}
