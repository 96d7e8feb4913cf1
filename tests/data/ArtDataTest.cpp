// The committed art under data/Graphics: every sprite resource file the game
// names parses and holds the animations the game asks for, every frame cell
// an animation names lies inside its sheet, and every image the game loads
// is there as an 8-bit truecolour PNG.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArtDataRequired.h"
#include "OutputCapture.h"
#include "core/Memory.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"

using namespace Ambrel;

namespace
{
    // Every path is built on AMBREL_SOURCE_DIR, a macro the build must define, so the files are
    // read from the source tree.
    const std::string graphics = std::string(AMBREL_SOURCE_DIR) + "/data/Graphics/";

    // valid stays false when the file is missing, too short or not a PNG, and the sizes then stay
    // 0.
    struct PngHeader
    {
        bool valid = false;
        int width = 0, height = 0, bitDepth = 0, colorType = 0;
    };

    PngHeader PngHeaderRead(const std::string& path)
    {
        PngHeader header;
        std::ifstream file(path, std::ios::binary);
        // 26 bytes cover the 8-byte signature, the IHDR chunk length and type, width, height, bit
        // depth and colour type; a shorter file fails the read and returns the invalid header.
        unsigned char bytes[26] = {};
        if (!file.read((char*)bytes, sizeof(bytes)))
            return header;
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        if (std::string((const char*)bytes, 8) != std::string((const char*)signature, 8) || std::string((const char*)bytes + 12, 4) != "IHDR")
            return header;
        // PNG stores integers big-endian, so bytes 00 00 04 00 at offset 16 give a width of 1024.
        auto be = [&](int at) { return (int)((uint32_t)bytes[at] << 24 | (uint32_t)bytes[at + 1] << 16 | (uint32_t)bytes[at + 2] << 8 | bytes[at + 3]); };
        header.width = be(16);
        header.height = be(20);
        header.bitDepth = bytes[24];
        header.colorType = bytes[25];
        header.valid = true;
        return header;
    }

    // The engine reads 8-bit RGB and RGBA only.
    void TruecolourCheck(const std::string& name, const PngHeader& header)
    {
        ASSERT_TRUE(header.valid) << name << ".png is missing or not a PNG";
        EXPECT_EQ(8, header.bitDepth) << name;
        // 2 and 6 are the PNG colour types for RGB and RGBA, so palette and greyscale images fail
        // here.
        EXPECT_TRUE(header.colorType == 2 || header.colorType == 6) << name << " colour type " << header.colorType;
    }

    // Parses a "width|height" string such as "64|128"; a missing bar returns false, while text
    // std::stoi cannot read throws, which gtest reports as a failure of the test.
    bool SizeParse(const std::string& text, int* x, int* y)
    {
        size_t bar = text.find('|');
        if (bar == std::string::npos)
            return false;
        *x = std::stoi(text.substr(0, bar));
        *y = std::stoi(text.substr(bar + 1));
        return true;
    }
}

TEST(ArtDataTest, SpriteResourceFilesHoldEveryAnimationWithFramesInsideTheirSheets)
{
    OutputCapture capture;
    for (const ArtData::ResourceFile& resource : ArtData::RequiredResourceFiles())
    {
        SCOPED_TRACE(resource.name);
        std::ifstream stream(graphics + resource.name + ".json", std::ios::binary);
        ASSERT_TRUE(stream) << "missing " << resource.name << ".json";
        std::stringstream buffer;
        buffer << stream.rdbuf();
        std::string text = buffer.str();
        // A null result or a top level that is not an object fails through ASSERT, which ends the
        // whole test, not just this resource.
        JSONValue* document = JSONParser::Parse(text.data(), (int)text.size(), resource.name, HEAP_DEFAULT, HEAP_TEMP);
        ASSERT_TRUE(document && document->ObjectCheck());

        for (const std::string& name : resource.animations)
        {
            SCOPED_TRACE(name);
            JSONValue* animation = document->ObjectGet(name.c_str());
            ASSERT_TRUE(animation && animation->ObjectCheck());
            JSONValue* filename = animation->ObjectGet("Filename");
            ASSERT_TRUE(filename && filename->StringGet());
            PngHeader sheet = PngHeaderRead(graphics + filename->StringGet() + ".png");
            TruecolourCheck(filename->StringGet(), sheet);
            JSONValue* frameSize = animation->ObjectGet("FrameSize");
            JSONValue* sequence = animation->ObjectGet("ImageSequence");
            ASSERT_TRUE(frameSize && frameSize->StringGet() && sequence && sequence->ArrayCheck());
            int w = 0, h = 0;
            ASSERT_TRUE(SizeParse(frameSize->StringGet(), &w, &h));
            ASSERT_TRUE(w > 0 && h > 0);
            // Cells are the whole frames that fit the sheet: a 256 by 128 sheet with 64 by 128
            // frames has 4 by 1 = 4 cells.
            int cells = (sheet.width / w) * (sheet.height / h);
            ASSERT_GT(sequence->SizeGet(), 0);
            for (int i = 0; i < sequence->SizeGet(); i++)
            {
                int cell = sequence->ArrayGet(i)->IntGet();
                // Cell numbers start at 1, so 0 or anything past the count fails.
                EXPECT_TRUE(cell >= 1 && cell <= cells) << "cell " << cell << " of " << cells;
            }
            if (std::string(resource.name) == "Sprites/Player")
            {
                // the frame is the player's collision box
                EXPECT_EQ(64, w);
                EXPECT_EQ(128, h);
            }
        }
        // The parsed tree belongs to this loop and is deleted once all its animations have been
        // checked.
        delete document;
    }
    // Warnings from parsing every file are collected, so a file that parses but draws complaints
    // still fails.
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
}

TEST(ArtDataTest, ImagesExistAsTruecolourPngAndBackgroundsFillTheScreen)
{
    for (const char* name : ArtData::requiredImages)
        TruecolourCheck(name, PngHeaderRead(graphics + name + ".png"));
    for (const char* name : ArtData::requiredBackgrounds)
    {
        PngHeader header = PngHeaderRead(graphics + name + ".png");
        TruecolourCheck(name, header);
        // Each background must match the 1024 by 768 screen exactly.
        EXPECT_EQ(1024, header.width) << name;
        EXPECT_EQ(768, header.height) << name;
    }
    // The palette background covers the palette: 240 wide, the screen high.
    PngHeader editor = PngHeaderRead(graphics + "Editor.png");
    EXPECT_EQ(240, editor.width);
    EXPECT_EQ(768, editor.height);
}
