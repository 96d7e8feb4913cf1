#pragma once

// A real window for the screen and renderer tests: the event manager and the
// screen are brought up per test and taken down after it. Pixels are read
// back from the presented frame with ScreenOpenGL::ScreenCopy.

#include "core/EventManager.h"
#include "core/Allocator.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace ScreenTesting
{
    struct Pixel
    {
        int red;
        int green;
        int blue;
    };

    class ScreenFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(Ambrel::theEventManager.Init(0));
        }

        void TearDown() override
        {
            if (started)
            {
                Ambrel::theScreen.Deinit();
            }
            Ambrel::theEventManager.Deinit();
        }

        // Opens the screen; parameters start from the defaults.
        bool Start(const Ambrel::ScreenParameters& parameters)
        {
            started = Ambrel::theScreen.Init(&parameters);
            return started;
        }

        bool Start()
        {
            Ambrel::ScreenParameters parameters;
            return Start(parameters);
        }

        // Black frame, ready to draw.
        void FrameStart()
        {
            Ambrel::theScreen.ClearColorSet(Ambrel::ColorRGBA8(0, 0, 0, 255));
            Ambrel::theScreen.FrameBegin();
        }

        // Reads the finished frame back (RGBA, top row first), then presents it.
        void FrameRead()
        {
            ShotSave();
            Ambrel::Point2I size = Ambrel::theScreen.FrameBufferSizeGet();
            Ambrel::Bitmap bitmap;
            ASSERT_TRUE(bitmap.Init(Ambrel::allocatorDefault, size, Ambrel::Bitmap::RGBA8));
            Ambrel::theScreen.ScreenCopy(&bitmap);
            width = size.x;
            height = size.y;
            pixels.assign(bitmap.DataGet(), bitmap.DataGet() + (size_t)width * (size_t)height * 4);
            bitmap.Deinit();
            Ambrel::theScreen.FrameEnd();
        }

        // With AMBREL_TEST_SCREENSHOTS=<folder> every frame read back is also
        // saved there as <test name>.png, to look at.
        void ShotSave()
        {
            const char* folder = getenv("AMBREL_TEST_SCREENSHOTS");
            if (!folder || !*folder)
            {
                return;
            }
            Ambrel::FileManagerStdio files;
            if (files.Init(folder))
            {
                const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
                std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(shotCount++);
                Ambrel::theScreen.ScreenshotSave(name.c_str(), &files);
                files.Deinit();
            }
        }

        Pixel At(int x, int y) const
        {
            Pixel pixel = { -1, -1, -1 };
            if ((x < 0) || (y < 0) || (x >= width) || (y >= height))
            {
                return pixel;
            }
            const uint8_t* p = pixels.data() + ((size_t)y * (size_t)width + (size_t)x) * 4;
            pixel.red = p[0];
            pixel.green = p[1];
            pixel.blue = p[2];
            return pixel;
        }

        // Within tolerance of (red, green, blue).
        testing::AssertionResult Near(int x, int y, int red, int green, int blue, int tolerance = 0) const
        {
            Pixel p = At(x, y);
            if ((abs(p.red - red) <= tolerance) && (abs(p.green - green) <= tolerance) && (abs(p.blue - blue) <= tolerance))
            {
                return testing::AssertionSuccess();
            }
            return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << p.red << ", " << p.green << ", " << p.blue
                                               << "), expected (" << red << ", " << green << ", " << blue << ") +- " << tolerance;
        }

        bool started = false;
        int shotCount = 0;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
    };
}
