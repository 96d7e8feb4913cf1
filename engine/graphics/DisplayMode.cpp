/*
 * Holds the pure rules for choosing a full-screen mode. AcceptCheck filters enumerated modes
 * against the desktop's settings. TargetGet turns the game size into a minimum mode size through
 * AspectScaleCompute. Choose then picks a mode index for that target.
 */
#include "graphics/DisplayMode.h"

namespace Ambrel
{
    bool DisplayMode::AcceptCheck(const Settings& desktop, const Settings& mode)
    {
        if (!mode.bitsPerPixelGiven || (mode.bitsPerPixel != 32))
        {
            return false;
        }
        // A refresh rate missing on either side rejects the mode.
        if (!desktop.frequencyGiven || !mode.frequencyGiven || (desktop.frequency != mode.frequency))
        {
            return false;
        }
        // A rotated desktop requires a mode that states the same orientation. An unrotated or
        // unstated desktop rejects only modes that state a non-default orientation.
        if (desktop.orientationGiven && (desktop.orientation != 0))
        {
            if (!mode.orientationGiven || (mode.orientation != desktop.orientation))
            {
                return false;
            }
        }
        else if (mode.orientationGiven && (mode.orientation != 0))
        {
            return false;
        }
        if (mode.fixedOutputGiven && (mode.fixedOutput != 1))
        {
            return false;
        }
        return true;
    }

    Point2F DisplayMode::AspectScaleCompute(const Point2I& desktopSize, const Point2I& gameSize)
    {
        Point2F scale;
        scale.x = 1.0f;
        scale.y = 1.0f;
        if ((desktopSize.y == 0) || (gameSize.y == 0) || (desktopSize.x == 0) || (gameSize.x == 0))
        {
            return scale;
        }
        // Example: a 1920 x 1080 desktop (1.78) and a 1024 x 768 game (1.33) give scale.x 0.75,
        // hence (0.75, 1). With the sizes swapped, scale.x is 1.33, and dividing by it gives (1,
        // 0.75).
        float desktopAspectRatio = (float)desktopSize.x / (float)desktopSize.y;
        float gameAspectRatio = (float)gameSize.x / (float)gameSize.y;
        scale.x = gameAspectRatio / desktopAspectRatio;
        scale.y = 1.0f;
        float larger = (scale.x > scale.y) ? scale.x : scale.y;
        scale.x /= larger;
        scale.y /= larger;
        return scale;
    }

    Point2I DisplayMode::TargetGet(const Point2I& gameSize, const Point2I& desktopSize, int scaleMode)
    {
        Point2I target = gameSize;
        if (scaleMode == 1)
        {
            Point2F scale = AspectScaleCompute(desktopSize, gameSize);
            // Dividing by the scale grows the short side: 1024 x 768 on a 1920 x 1080 desktop
            // gives 1365 x 768 (1365.33 truncated).
            target.x = (int)((float)gameSize.x / scale.x);
            target.y = (int)((float)gameSize.y / scale.y);
        }
        return target;
    }

    int DisplayMode::Choose(const DisplayMode* modes, int modeCount, const Point2I& desktopSize, const Point2I& target)
    {
        int best = -1;
        long long bestPixels = 0;
        int largest = -1;
        long long largestPixels = 0;
        for (int i = 0; modes && (i < modeCount); i++)
        {
            const DisplayMode& mode = modes[i];
            // Modes bigger than the desktop count neither as the best nor as the largest choice.
            if ((mode.width > desktopSize.x) || (mode.height > desktopSize.y))
            {
                continue;
            }
            long long pixels = (long long)mode.width * (long long)mode.height;
            if ((mode.width >= target.x) && (mode.height >= target.y))
            {
                // Strict comparisons here and for the largest mode keep the earlier mode when
                // pixel counts are equal.
                if ((best < 0) || (pixels < bestPixels))
                {
                    best = i;
                    bestPixels = pixels;
                }
            }
            if ((largest < 0) || (pixels > largestPixels))
            {
                largest = i;
                largestPixels = pixels;
            }
        }
        return (best >= 0) ? best : largest;
    }
}
