/*
 * Each test gets its own state, and TearDown restores it in the reverse order of SetUp. SetUp runs
 * the screen fixture and Start, then fills a per-process temporary folder from the test data. It
 * points the global file manager at that folder, brings up the texture, image and sprite managers,
 * and only then writes the PNGs. PngWrite saves through the installed FileManagerStdio, while
 * JsonWrite writes straight into the same folder with std::ofstream. Either can be called from a
 * test body to add resources before a sprite loads them.
 */
#pragma once

// Sprites on a real GL context: a copy of tests/fixtures/graphics/sprites in a
// temporary folder that serves as theFileManager, the images of the fixture
// resource files written there with the engine's PNG writer, and the texture,
// image and sprite managers brought up per test.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ScreenTestFixture.h"

#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"

namespace SpriteTesting
{
    // Colours of the fixture images.
    const Ambrel::ColorRGBA8 spinColors[3] = {Ambrel::ColorRGBA8(255, 0, 0, 255), Ambrel::ColorRGBA8(0, 255, 0, 255), Ambrel::ColorRGBA8(0, 0, 255, 255)};

    // The sheet cell in column c, row r is (60 + 60c, 60 + 60r, 255).
    inline Ambrel::ColorRGBA8 SheetColor(int x, int y)
    {
        // Cells are 32 pixels square. For example, pixel (40, 10) is column 1, row 0, giving (120,
        // 60, 255). Across the 100 x 70 sheet the largest component is 60 + 60 * 3 = 240, so the
        // cast never wraps.
        return Ambrel::ColorRGBA8((unsigned char)(60 + 60 * (x / 32)), (unsigned char)(60 + 60 * (y / 32)), 255, 255);
    }

    class SpriteFixture : public ScreenTesting::ScreenFixture
    {
    protected:
        void SetUp() override
        {
            ScreenFixture::SetUp();
            ASSERT_TRUE(Start());
            // The process id keeps concurrent test processes apart, and remove_all clears anything
            // left by an earlier run with the same id.
            folder = std::filesystem::temp_directory_path() / ("ambrel_sprites_" + std::to_string(getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            // The tests write images and JSON into this copy, so the checked-in data is never
            // touched.
            std::filesystem::copy(std::string(AMBREL_TEST_DATA_DIR) + "/graphics/sprites", folder, std::filesystem::copy_options::recursive);
            ASSERT_TRUE(files.Init(folder.string().c_str()));
            // The previous manager is saved for TearDown, and the swap happens before the managers
            // come up and before any PngWrite, which opens files through it.
            previousFileManager = Ambrel::theFileManager;
            Ambrel::theFileManager = &files;
            ASSERT_TRUE(Ambrel::theTextureManager.Init(0));
            ASSERT_TRUE(Ambrel::theImageManager.Init(0));
            ASSERT_TRUE(Ambrel::theSpriteManager.Init());

            PngWrite("Sprites/Ball/Idle", 8, 8, [](int, int) { return Ambrel::ColorRGBA8(255, 255, 255, 255); });
            for (int k = 0; k < 3; k++)
            {
                Ambrel::ColorRGBA8 color = spinColors[k];
                std::string name = "Sprites/Ball/Spin/00" + std::to_string(k + 1);
                PngWrite(name.c_str(), 8, 8, [color](int, int y) {
                    Ambrel::ColorRGBA8 c = color;
                    // Rows 6 and 7 have alpha 0 but keep their colour, which lets the draw tests
                    // tell whether premultiplication was applied.
                    c.alpha = (y < 6) ? 255 : 0;  // transparent, colour kept, in the last two rows
                    return c;
                });
            }
            // 100 x 70 is not a multiple of 32, so the right column and bottom row of cells are
            // partial.
            PngWrite("Sprites/Sheet", 100, 70, SheetColor);
        }

        void TearDown() override
        {
            // Managers go down before the file manager is restored, and files is deinitialised
            // before its folder is deleted.
            Ambrel::theSpriteManager.Deinit();
            Ambrel::theImageManager.Deinit();
            Ambrel::theTextureManager.Deinit();
            Ambrel::theFileManager = previousFileManager;
            files.Deinit();
            std::filesystem::remove_all(folder);
            ScreenFixture::TearDown();
        }

        // Writes Graphics/<name>.png; pixel (x, y) gets colour(x, y).
        template <class Colour>
        void PngWrite(const char* name, int width, int height, Colour colour)
        {
            Ambrel::Bitmap bitmap;
            // In a void helper an ASSERT failure returns from PngWrite only; the test goes on.
            ASSERT_TRUE(bitmap.Init(Ambrel::allocatorDefault, Ambrel::Point2I(width, height), Ambrel::Bitmap::RGBA8));
            for (int y = 0; y < height; y++)
            {
                for (int x = 0; x < width; x++)
                {
                    Ambrel::ColorRGBA8 c = colour(x, y);
                    uint8_t p[4] = {c.red, c.green, c.blue, c.alpha};
                    bitmap.PixelSet(p, Ambrel::Point2I(x, y));
                }
            }
            // This absolute path is used only to create the parent folders, because the write
            // itself goes through files with the relative path.
            std::filesystem::path path = folder / "Graphics" / (std::string(name) + ".png");
            std::filesystem::create_directories(path.parent_path());
            std::string relative = std::string("Graphics/") + name + ".png";
            Ambrel::File* file = files.Open(relative.c_str(), Ambrel::FILE_OPEN_WRITE, Ambrel::HEAP_TEMP);
            ASSERT_TRUE(file);
            ASSERT_TRUE(Ambrel::theBitmapLoaderPNG.Save(&bitmap, file, Ambrel::HEAP_TEMP));
            files.Close(file);
            bitmap.Deinit();
        }

        // Writes Graphics/<name>.json.
        void JsonWrite(const std::string& name, const std::string& text)
        {
            std::filesystem::path path = folder / "Graphics" / (name + ".json");
            std::filesystem::create_directories(path.parent_path());
            // Binary mode writes the text byte for byte, and the stream closes at the end of the
            // scope, so the file is complete when JsonWrite returns.
            std::ofstream stream(path, std::ios::binary);
            stream << text;
        }

        // This folder is the root of files and is deleted in TearDown.
        std::filesystem::path folder;
        Ambrel::FileManagerStdio files;
        // This field is null until SetUp runs, and TearDown puts it back as the global.
        Ambrel::FileManager* previousFileManager = nullptr;
    };
}
