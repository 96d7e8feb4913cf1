/*
 * Tests how a display mode is chosen and a few screen helpers. TargetGet widens a game size to the
 * desktop aspect, AspectScaleCompute gives per-axis scale factors, and Choose picks a position in
 * a mode array for that target. AcceptCheck filters modes against the desktop settings,
 * PreparedAreaNormalize grows an area so it contains the game rectangle, RotationPreferenceGet
 * maps the game shape to a value, and GLSLVersionParse reads a shading language version string.
 * Mode builds a DisplayMode from an index and a size, and ChooseSize runs Choose and turns the
 * chosen position back into a size.
 */
#include "graphics/DisplayMode.h"
#include "graphics/Screen.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Ambrel;

namespace
{
    DisplayMode Mode(int index, int width, int height)
    {
        DisplayMode mode;
        mode.index = index;
        mode.width = width;
        mode.height = height;
        return mode;
    }

    // The size of the chosen mode, or (0, 0) when none was chosen.
    Point2I ChooseSize(const std::vector<DisplayMode>& modes, Point2I desktop, Point2I target)
    {
        // An empty vector is passed as nullptr rather than data(), matching the null, zero-count
        // call tested below. Choose returns a position in the array, not the mode's index field:
        // the tests with indices 7 and 8 still expect 0.
        int chosen = DisplayMode::Choose(modes.empty() ? nullptr : modes.data(), (int)modes.size(), desktop, target);
        if (chosen < 0)
        {
            return Point2I(0, 0);
        }
        // chosen is used as a position in modes, which is valid because Choose returned a value of
        // zero or more.
        return Point2I(modes[chosen].width, modes[chosen].height);
    }
}

TEST(DisplayModeChoice, TargetWidensTheGameToTheDesktopAspectWhenKeepingIt)
{
    struct Case
    {
        Point2I game;
        Point2I desktop;
        int scaleMode;
        Point2I target;
    };
    // With scale mode 1, one side is kept and the other is widened to the desktop aspect, rounded
    // down. For example, 768 * 1920 / 1080 = 1365.3 gives 1365, and 1024 * 1024 / 1280 = 819.2
    // gives 819. A desktop with the same 4:3 shape (1600x1200) and scale mode 0 both leave
    // 1024x768 unchanged. The portrait case keeps its height of 1024, and the width becomes 1820.
    const Case cases[] = {
        { Point2I(1024, 768), Point2I(1920, 1080), 1, Point2I(1365, 768) },
        { Point2I(1024, 768), Point2I(1920, 1080), 0, Point2I(1024, 768) },
        { Point2I(1024, 768), Point2I(1280, 1024), 1, Point2I(1024, 819) },
        { Point2I(1024, 768), Point2I(1600, 1200), 1, Point2I(1024, 768) },
        { Point2I(768, 1024), Point2I(1920, 1080), 1, Point2I(1820, 1024) },
    };
    for (const Case& c : cases)
    {
        Point2I target = DisplayMode::TargetGet(c.game, c.desktop, c.scaleMode);
        EXPECT_EQ(c.target.x, target.x) << c.desktop.x << "x" << c.desktop.y << " mode " << c.scaleMode;
        EXPECT_EQ(c.target.y, target.y) << c.desktop.x << "x" << c.desktop.y << " mode " << c.scaleMode;
    }
}

TEST(DisplayModeChoice, AspectScaleKeepsOneComponentAtOne)
{
    // 1024/768 divided by 1920/1080 is 1.333 / 1.778 = 0.75 on x, with y left at 1. For the
    // 1280x1024 desktop, 1.25 / 1.333 = 0.9375 falls on y instead. A zero desktop size gives 1 on
    // both axes.
    Point2F wide = DisplayMode::AspectScaleCompute(Point2I(1920, 1080), Point2I(1024, 768));
    EXPECT_FLOAT_EQ(0.75f, wide.x);
    EXPECT_FLOAT_EQ(1.0f, wide.y);
    Point2F tall = DisplayMode::AspectScaleCompute(Point2I(1280, 1024), Point2I(1024, 768));
    EXPECT_FLOAT_EQ(1.0f, tall.x);
    EXPECT_FLOAT_EQ(0.9375f, tall.y);
    Point2F unknown = DisplayMode::AspectScaleCompute(Point2I(0, 0), Point2I(1024, 768));
    EXPECT_FLOAT_EQ(1.0f, unknown.x);
    EXPECT_FLOAT_EQ(1.0f, unknown.y);
}

TEST(DisplayModeChoice, SmallestModeCoveringTheTargetWins)
{
    std::vector<DisplayMode> modes = { Mode(0, 1920, 1080), Mode(1, 1366, 768), Mode(2, 1280, 720), Mode(3, 1024, 768), Mode(4, 800, 600) };
    Point2I desktop(1920, 1080);
    // The kept-aspect target is 1365x768. Only 1920x1080 and 1366x768 cover it, and the smaller
    // pixel count, 1366x768, wins.
    Point2I letterboxed = ChooseSize(modes, desktop, DisplayMode::TargetGet(Point2I(1024, 768), desktop, 1));
    EXPECT_EQ(Point2I(1366, 768), letterboxed);
    // The stretched target is 1024x768. This is also covered by 1024x768 itself (1280x720 is too
    // short), and that mode is the smallest.
    Point2I stretched = ChooseSize(modes, desktop, DisplayMode::TargetGet(Point2I(1024, 768), desktop, 0));
    EXPECT_EQ(Point2I(1024, 768), stretched);
}

TEST(DisplayModeChoice, WithoutACoveringModeTheLargestOnTheDesktopIsTaken)
{
    // 2560x1440 is larger than the desktop and never considered.
    std::vector<DisplayMode> modes = { Mode(0, 800, 600), Mode(1, 2560, 1440), Mode(2, 1280, 720), Mode(3, 1024, 600) };
    // None of the modes that fit the desktop reaches 1365x768, so the one with the most pixels is
    // taken: 1280x720 (921600) beats 1024x600 (614400) and 800x600.
    EXPECT_EQ(Point2I(1280, 720), ChooseSize(modes, Point2I(1920, 1080), Point2I(1365, 768)));
}

TEST(DisplayModeChoice, EqualPixelCountsKeepTheEarlierMode)
{
    // 1280x800 and 1600x640 have the same pixel count.
    std::vector<DisplayMode> covering = { Mode(7, 1280, 800), Mode(8, 1600, 640) };
    // Both modes have 1024000 pixels and both cover 1024x600, so in either order the earlier
    // position, 0, is returned.
    EXPECT_EQ(0, DisplayMode::Choose(covering.data(), 2, Point2I(1920, 1200), Point2I(1024, 600)));
    std::vector<DisplayMode> reversed = { Mode(8, 1600, 640), Mode(7, 1280, 800) };
    EXPECT_EQ(0, DisplayMode::Choose(reversed.data(), 2, Point2I(1920, 1200), Point2I(1024, 600)));
    // Also for the fallback to the largest mode.
    EXPECT_EQ(0, DisplayMode::Choose(reversed.data(), 2, Point2I(1920, 1200), Point2I(1900, 1100)));
}

TEST(DisplayModeChoice, NothingOnTheDesktopMeansNotFound)
{
    std::vector<DisplayMode> tooLarge = { Mode(0, 2560, 1440), Mode(1, 1920, 1200) };
    // 1920x1200 is too tall for a 1080-line desktop, so nothing fits and -1 is returned, the same
    // as for an empty array.
    EXPECT_EQ(-1, DisplayMode::Choose(tooLarge.data(), 2, Point2I(1920, 1080), Point2I(1024, 768)));
    EXPECT_EQ(-1, DisplayMode::Choose(nullptr, 0, Point2I(1920, 1080), Point2I(1024, 768)));
}

TEST(DisplayModeChoice, OnlyModesLikeTheDesktopAreOffered)
{
    DisplayMode::Settings desktop = {};
    desktop.width = 1920;
    desktop.height = 1080;
    desktop.bitsPerPixelGiven = true;
    desktop.bitsPerPixel = 32;
    desktop.frequencyGiven = true;
    desktop.frequency = 60;

    DisplayMode::Settings good = desktop;
    good.width = 1366;
    good.height = 768;
    // A mode is accepted when its bit depth and refresh rate are given and match the desktop. The
    // size may differ.
    EXPECT_TRUE(DisplayMode::AcceptCheck(desktop, good));

    struct Case
    {
        const char* what;
        DisplayMode::Settings mode;
    };
    std::vector<Case> rejected;
    Case c = { "16 bits per pixel", good };
    c.mode.bitsPerPixel = 16;
    rejected.push_back(c);
    c = { "no bits per pixel", good };
    c.mode.bitsPerPixelGiven = false;
    rejected.push_back(c);
    c = { "other refresh rate", good };
    c.mode.frequency = 75;
    rejected.push_back(c);
    c = { "no refresh rate", good };
    c.mode.frequencyGiven = false;
    rejected.push_back(c);
    c = { "rotated while the desktop is not", good };
    c.mode.orientationGiven = true;
    c.mode.orientation = 1;
    rejected.push_back(c);
    c = { "centred output", good };
    c.mode.fixedOutputGiven = true;
    c.mode.fixedOutput = 2;
    rejected.push_back(c);
    for (const Case& r : rejected)
    {
        EXPECT_FALSE(DisplayMode::AcceptCheck(desktop, r.mode)) << r.what;
    }

    DisplayMode::Settings desktopUnknownRate = desktop;
    desktopUnknownRate.frequencyGiven = false;
    // If the desktop has no given refresh rate, even the good mode is refused, since the rates
    // cannot be matched.
    EXPECT_FALSE(DisplayMode::AcceptCheck(desktopUnknownRate, good));

    // A rotated desktop needs the same rotation; stretch output is fine.
    DisplayMode::Settings desktopRotated = desktop;
    desktopRotated.orientationGiven = true;
    desktopRotated.orientation = 1;
    DisplayMode::Settings rotated = good;
    rotated.orientationGiven = true;
    rotated.orientation = 1;
    rotated.fixedOutputGiven = true;
    rotated.fixedOutput = 1;
    // On a rotated desktop the mode must carry the same rotation. Fixed output 1 is accepted here,
    // while value 2 was refused in the list above.
    EXPECT_TRUE(DisplayMode::AcceptCheck(desktopRotated, rotated));
    EXPECT_FALSE(DisplayMode::AcceptCheck(desktopRotated, good));
}

TEST(DisplayModeChoice, PreparedAreaAlwaysContainsTheGameArea)
{
    struct Case
    {
        int area[4];
        int expected[4];
    };
    // The area is x, y, width, height. The origin moves to at most 0 on each axis, and the size
    // grows until the area reaches the game size from there. For example, -50, -60 needs a width
    // of 1024 + 50 = 1074 and a height of 768 + 60 = 828. A positive origin such as 10, 20 is
    // pulled back to 0, 0 with the full game size.
    const Case cases[] = {
        { { 0, 0, 0, 0 }, { 0, 0, 1024, 768 } },
        { { -100, 0, 1224, 768 }, { -100, 0, 1224, 768 } },
        { { 10, 20, 100, 100 }, { 0, 0, 1024, 768 } },
        { { -50, -60, 100, 100 }, { -50, -60, 1074, 828 } },
    };
    for (const Case& c : cases)
    {
        int area[4] = { c.area[0], c.area[1], c.area[2], c.area[3] };
        Screen::PreparedAreaNormalize(area, Point2I(1024, 768));
        for (int i = 0; i < 4; i++)
        {
            EXPECT_EQ(c.expected[i], area[i]) << "case " << c.area[0] << "," << c.area[1] << "," << c.area[2] << "," << c.area[3] << " component " << i;
        }
    }
}

TEST(DisplayModeChoice, RotationPreferenceFollowsTheGameShape)
{
    // A wider-than-tall game gives 5, a taller-than-wide game gives 10, and a square game gives 0.
    EXPECT_EQ(5, Screen::RotationPreferenceGet(Point2I(1024, 768)));
    EXPECT_EQ(10, Screen::RotationPreferenceGet(Point2I(768, 1024)));
    EXPECT_EQ(0, Screen::RotationPreferenceGet(Point2I(800, 800)));
}

TEST(DisplayModeChoice, ShadingLanguageVersionFallsBackTo110)
{
    struct Case
    {
        const char* text;
        int major;
        int minor;
    };
    // The parse succeeds only when the text starts with major.minor digits. Text with a prefix, a
    // missing minor part, an empty string or null all leave 1.10.
    const Case cases[] = {
        { "1.20 Mesa 22.3.6", 1, 20 },
        { "4.50", 4, 50 },
        { "OpenGL ES GLSL 3.00", 1, 10 },
        { "4", 1, 10 },
        { "", 1, 10 },
        { nullptr, 1, 10 },
    };
    for (const Case& c : cases)
    {
        int major = 0;
        int minor = 0;
        ScreenOpenGL::GLSLVersionParse(c.text, &major, &minor);
        EXPECT_EQ(c.major, major) << (c.text ? c.text : "(null)");
        EXPECT_EQ(c.minor, minor) << (c.text ? c.text : "(null)");
    }
}
