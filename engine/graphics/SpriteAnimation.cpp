/*
 * SpriteAnimation builds an animation from a JSON specification, which is either a string naming
 * one image or an object of settings. Init has ObjectRead take the settings, lays out each frame's
 * start time, and then has FramesLoad load each frame. A frame is either a numbered image of its
 * own or a cell cut from a sheet when FrameSize is given. After loading, OriginRead works out the
 * drawing offset, since named origins need the frame bounds. Draw and HitCheck map a time through
 * TimeMirror and FrameIndexGet to one frame and apply that offset. Images come from
 * theImageManager and go back to it in Clear; Init sets the reference count to 1, and Deinit warns
 * unless it has reached 0.
 */
#include "graphics/SpriteAnimation.h"

#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/ColorRGBA8.h"
#include "data/FileManager.h"
#include "data/JSONValue.h"
#include "graphics/Image.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/SpriteResourceFile.h"

namespace Ambrel
{
    namespace
    {
        // Passed as the caller label to Point2FGet when reading "Offset".
        const char* const CALLER_NAME = "SpriteAnimation::Init";

        // Image names, as the image manager takes them.
        const int IMAGE_NAME_SIZE = 260;

        // Data numbers are doubles of any size: clamp before converting, so
        // that a silly value in a file cannot overflow an int.
        int NumberToInt(double value)
        {
            // Only NaN compares unequal to itself.
            if (!(value == value))
            {
                return 0;
            }
            // The clamp is half the int range, so 1e12 becomes 1073741823. Values inside the range
            // are truncated toward zero, so 33.9 becomes 33.
            if (value > (double)(INT_MAX / 2))
            {
                return INT_MAX / 2;
            }
            if (value < (double)(INT_MIN / 2))
            {
                return INT_MIN / 2;
            }
            return (int)value;
        }

        // The anchor is a fraction of the union of the frame bounds, chosen by a name in "Origin".
        struct OriginName
        {
            const char* name;
            float anchorX;  // 0 left, 0.5 centre, 1 right
            float anchorY;  // 0 top, 0.5 centre, 1 bottom
        };

        // Searched with exact, case-sensitive string comparison.
        const OriginName originNames[] = {
            {"Center", 0.5f, 0.5f},
            {"TopLeft", 0.0f, 0.0f},
            {"Top", 0.5f, 0.0f},
            {"TopRight", 1.0f, 0.0f},
            {"Left", 0.0f, 0.5f},
            {"Right", 1.0f, 0.5f},
            {"BottomLeft", 0.0f, 1.0f},
            {"Bottom", 0.5f, 1.0f},
            {"BottomRight", 1.0f, 1.0f},
        };
    }

    SpriteAnimation::SpriteAnimation()
        : name(nullptr),
          filename(nullptr),
          spriteResourceFile(nullptr),
          keepBitmapData(false),
          preMultiplyAlpha(true),
          frameCount(0),
          duration(0),
          playType(PLAY_TYPE_LOOP),
          frames(),
          offset(),
          referenceCount(0),
          specification(nullptr)
    {
    }

    SpriteAnimation::~SpriteAnimation()
    {
        // Deinit normally ran already; this only frees what is left.
        Clear();
        StringFree(&name);
        StringFree(&filename);
    }

    const char* SpriteAnimation::ResourceFilenameGet() const
    {
        const char* resourceFilename = spriteResourceFile ? spriteResourceFile->FilenameGet() : nullptr;
        return resourceFilename ? resourceFilename : "";
    }

    bool SpriteAnimation::Init(const char* _name, JSONValue* specificationNew, SpriteResourceFile* resourceFile)
    {
        spriteResourceFile = resourceFile;
        specification = specificationNew;
        // The creator holds the first count. Deinit expects the count to have dropped back to 0.
        referenceCount = 1;
        AMBREL_ASSERT(_name);
        // Freed first so that a second Init does not leak the strings of the first.
        StringFree(&name);
        StringFree(&filename);
        name = StringDuplicate(_name ? _name : "", HEAP_DEFAULT);
        keepBitmapData = false;
        preMultiplyAlpha = true;
        frameCount = 0;
        duration = 0;
        playType = PLAY_TYPE_LOOP;
        offset = Point2F(0.0f, 0.0f);
        frames.Init(allocatorDefault);

        int frameDuration = FRAME_DURATION_DEFAULT;
        Table<int> sequence;
        Table<int> durations;
        // Temporary tables, freed before every return from Init.
        sequence.Init(allocatorTemp);
        durations.Init(allocatorTemp);
        Point2F frameSize;
        bool frameSizeGiven = false;
        bool result = true;

        if (specification && specification->StringCheck())
        {
            // A string specification is one frame from that very file; FrameLoad's single-image
            // path loads it by name, and OriginRead is skipped.
            filename = StringDuplicate(specification->StringGet(), HEAP_DEFAULT);
            frameCount = 1;
        }
        else if (specification && specification->ObjectCheck())
        {
            result = ObjectRead(specification, &sequence, &durations, &frameDuration, &frameSize, &frameSizeGiven);
            if (!result)
            {
                // With no frames laid out, a failed read loads nothing, though filename may
                // already have been set.
                frameCount = 0;
            }
        }
        else
        {
            WarningPrintf("SpriteAnimation -- Animation \"%s:%s\" specification is neither a string nor an object\n", ResourceFilenameGet(), name);
            result = false;
        }

        if (result && (frameCount > 0))
        {
            // Start times and the total, in 64 bits: the per-frame values are
            // clamped, but thousands of them could still overflow an int.
            long long startTime = 0;
            // Example: FrameRate 25 gives 40 ms, so three frames start at 0, 40 and 80, with a
            // duration of 120. With FrameDurations [100, 50, 0] they start at 0, 100 and 150, with
            // a duration of 150.
            for (int i = 0; i < frameCount; i++)
            {
                Frame frame = {nullptr, (int)startTime, nullptr};
                frames.Add(frame);
                startTime += (durations.SizeGet() > 0) ? durations[i] : frameDuration;
            }
            if (startTime > (long long)INT_MAX)
            {
                WarningPrintf("SpriteAnimation::Init -- %s is too long in animation \"%s\" in file \"%s\"\n", "FrameDurations", name, ResourceFilenameGet());
                // The animation is left with no frames and a duration of 0, and Init fails.
                frames.Clear();
                frameCount = 0;
                result = false;
            }
            else
            {
                duration = (int)startTime;
                // Frames are loaded before OriginRead because named origins need their bounds.
                FramesLoad(sequence, frameSize, frameSizeGiven);
                if (specification->ObjectCheck())
                {
                    OriginRead(specification);
                }
            }
        }

        sequence.Deinit();
        durations.Deinit();
        return result;
    }

    // Hard errors (Filename, ImageSequence, FrameDurations, FrameSize, a FrameCount above the
    // limit) return false. Other bad values only warn and keep their defaults.
    bool SpriteAnimation::ObjectRead(JSONValue* object, Table<int>* sequence, Table<int>* durations, int* frameDuration, Point2F* frameSize, bool* frameSizeGiven)
    {
        const char* resourceFilename = ResourceFilenameGet();

        // "Filename": without it there is nothing to show.
        JSONValue* value = object->ObjectGet("Filename");
        if (!value->StringCheck())
        {
            WarningPrintf("SpriteAnimation::Init -- %s should be a string in animation \"%s\" in file \"%s\"\n", "Filename", name, resourceFilename);
            return false;
        }
        filename = StringDuplicate(value->StringGet(), HEAP_DEFAULT);

        // "FrameCount" (0 counts as 1).
        frameCount = 1;
        value = object->ObjectGet("FrameCount");
        if (value->NumberCheck())
        {
            double count = value->DoubleGet();
            // Checked before the cast, so a huge value cannot overflow the int. A NaN fails both
            // tests and becomes 1, and 2.7 becomes 2.
            if (count > (double)FRAME_COUNT_MAX)
            {
                WarningPrintf("SpriteAnimation::Init -- %s is too large (at most %d frames) in animation \"%s\" in file \"%s\"\n", "FrameCount", (int)FRAME_COUNT_MAX, name, resourceFilename);
                return false;
            }
            frameCount = (count >= 1.0) ? (int)count : 1;
        }
        else if (object->ObjectIndexFind("FrameCount") >= 0)
        {
            // A FrameCount of the wrong type only warns and keeps 1 frame.
            WarningPrintf("SpriteAnimation::Init -- %s should be a number (not an array) in animation \"%s\" in file \"%s\"\n", "FrameCount", name, resourceFilename);
        }

        // "ImageSequence": its length replaces the frame count.
        if (object->ObjectIndexFind("ImageSequence") >= 0)
        {
            value = object->ObjectGet("ImageSequence");
            if (!value->ArrayCheck())
            {
                WarningPrintf("SpriteAnimation::Init -- %s should be an array of numbers in animation \"%s\" in file \"%s\"\n", "ImageSequence", name, resourceFilename);
                return false;
            }
            int count = value->SizeGet();
            if (count == 0)
            {
                WarningPrintf("SpriteAnimation::Init -- %s is empty in animation \"%s\" in file \"%s\"\n", "ImageSequence", name, resourceFilename);
                return false;
            }
            if (count > FRAME_COUNT_MAX)
            {
                WarningPrintf("SpriteAnimation::Init -- %s is too large (at most %d frames) in animation \"%s\" in file \"%s\"\n", "ImageSequence", (int)FRAME_COUNT_MAX, name, resourceFilename);
                return false;
            }
            for (int i = 0; i < count; i++)
            {
                JSONValue* element = value->ArrayGet(i);
                if (!element->NumberCheck())
                {
                    WarningPrintf("SpriteAnimation::Init -- %s should be an array of numbers in animation \"%s\" in file \"%s\"\n", "ImageSequence", name, resourceFilename);
                    return false;
                }
                // The entries are image numbers: the "%03d" suffix for separate files, or a
                // 1-based cell for sheets.
                sequence->Add(NumberToInt(element->DoubleGet()));
            }
            frameCount = count;
        }

        // The frame duration: "FrameRate", else "FrameDuration", else 33.
        bool rateUsed = false;
        if (object->ObjectIndexFind("FrameRate") >= 0)
        {
            value = object->ObjectGet("FrameRate");
            // Read before the type check; the value is used only in the valid branch. FrameRate 30
            // gives 1000 / 30 = 33.3, stored as 33.
            double rate = value->DoubleGet();
            if (!value->NumberCheck())
            {
                WarningPrintf("SpriteAnimation::Init -- %s should be a number (not an array) in animation \"%s\" in file \"%s\"\n", "FrameRate", name, resourceFilename);
            }
            else if (!(rate > 0.0))
            {
                WarningPrintf("SpriteAnimation::Init -- %s should be above 0 in animation \"%s\" in file \"%s\"\n", "FrameRate", name, resourceFilename);
            }
            else
            {
                *frameDuration = NumberToInt(1000.0 / rate);
                rateUsed = true;
            }
        }
        // FrameDuration is used only when FrameRate is absent or invalid.
        if (!rateUsed && (object->ObjectIndexFind("FrameDuration") >= 0))
        {
            value = object->ObjectGet("FrameDuration");
            if (!value->NumberCheck())
            {
                WarningPrintf("SpriteAnimation::Init -- %s should be a number (not an array) in animation \"%s\" in file \"%s\"\n", "FrameDuration", name, resourceFilename);
            }
            else if (value->DoubleGet() < 0.0)
            {
                WarningPrintf("SpriteAnimation::Init -- %s should not be negative in animation \"%s\" in file \"%s\"\n", "FrameDuration", name, resourceFilename);
            }
            else
            {
                *frameDuration = NumberToInt(value->DoubleGet());
            }
        }

        // "FrameDurations": exactly one entry per frame.
        if (object->ObjectIndexFind("FrameDurations") >= 0)
        {
            value = object->ObjectGet("FrameDurations");
            if (!value->ArrayCheck())
            {
                WarningPrintf("SpriteAnimation::Init -- %s should be an array of numbers in animation \"%s\" in file \"%s\"\n", "FrameDurations", name, resourceFilename);
                return false;
            }
            int count = value->SizeGet();
            if (count == 0)
            {
                WarningPrintf("SpriteAnimation::Init -- %s is empty in animation \"%s\" in file \"%s\"\n", "FrameDurations", name, resourceFilename);
                return false;
            }
            // Compared with the count after ImageSequence has replaced it.
            if (count != frameCount)
            {
                WarningPrintf("SpriteAnimation::Init -- Number of entries in %s does not match the number of frames in animation \"%s\" in file \"%s\"\n", "FrameDurations", name, resourceFilename);
                return false;
            }
            for (int i = 0; i < count; i++)
            {
                JSONValue* element = value->ArrayGet(i);
                if (!element->NumberCheck())
                {
                    WarningPrintf("SpriteAnimation::Init -- %s should be an array of numbers in animation \"%s\" in file \"%s\"\n", "FrameDurations", name, resourceFilename);
                    return false;
                }
                if (element->DoubleGet() < 0.0)
                {
                    WarningPrintf("SpriteAnimation::Init -- %s should not be negative in animation \"%s\" in file \"%s\"\n", "FrameDurations", name, resourceFilename);
                    return false;
                }
                durations->Add(NumberToInt(element->DoubleGet()));
            }
        }

        // "PlayType".
        if (object->ObjectIndexFind("PlayType") >= 0)
        {
            value = object->ObjectGet("PlayType");
            const char* text = value->StringGet();
            if (text && (strcmp(text, "Loop") == 0))
            {
                playType = PLAY_TYPE_LOOP;
            }
            else if (text && (strcmp(text, "OneShot") == 0))
            {
                playType = PLAY_TYPE_ONE_SHOT;
            }
            else if (text && (strcmp(text, "PingPongLoop") == 0))
            {
                playType = PLAY_TYPE_PING_PONG_LOOP;
            }
            else
            {
                // Unknown or non-string values fall back to looping.
                WarningPrintf("SpriteAnimation -- Invalid PlayType \"%s\" for animation: %s\n", text ? text : "(not a string)", name);
                playType = PLAY_TYPE_LOOP;
            }
        }

        // "Origin" and "Offset" need the frame bounds: read after loading.

        // "KeepBitmapData" and "PreMultiplyAlpha".
        const char* const flagKeys[2] = {"KeepBitmapData", "PreMultiplyAlpha"};
        // Each flag keeps its default unless its key holds a boolean.
        bool* const flags[2] = {&keepBitmapData, &preMultiplyAlpha};
        for (int i = 0; i < 2; i++)
        {
            if (object->ObjectIndexFind(flagKeys[i]) < 0)
            {
                continue;
            }
            value = object->ObjectGet(flagKeys[i]);
            if (value->BooleanCheck())
            {
                *flags[i] = value->BooleanGet();
            }
            else
            {
                WarningPrintf("SpriteAnimation::Init -- %s should be a boolean in animation \"%s\" in file \"%s\"\n", flagKeys[i], name, resourceFilename);
            }
        }

        // "FrameSize": whole pixels, at least 1 x 1 (a zero width would
        // divide by zero when the sheet is cut into columns).
        if (object->ObjectIndexFind("FrameSize") >= 0)
        {
            value = object->ObjectGet("FrameSize");
            Point2F size;
            bool valid = value->StringCheck() && size.Parse(value->StringGet());
            valid = valid && (size.x >= 1.0f) && (size.y >= 1.0f) && (size.x <= 65536.0f) && (size.y <= 65536.0f);
            if (!valid)
            {
                WarningPrintf("SpriteAnimation::Init -- %s should be a size \"x|y\" of at least 1|1 in animation \"%s\" in file \"%s\"\n", "FrameSize", name, resourceFilename);
                return false;
            }
            *frameSize = Point2F(std::floor(size.x), std::floor(size.y));
            *frameSizeGiven = true;
        }
        return true;
    }

    // Precedence: an "Origin" point, then a readable "Offset", then a named Origin anchor. An
    // Origin of "16|8" gives an offset of (-16, -8). Returns true when one of them set the offset.
    bool SpriteAnimation::OriginRead(JSONValue* object)
    {
        int anchorIndex = -1;
        if (object->ObjectIndexFind("Origin") >= 0)
        {
            JSONValue* value = object->ObjectGet("Origin");
            const char* text = value->StringGet();
            Point2F point;
            if (text && point.Parse(text))
            {
                offset = Point2F(-point.x, -point.y);
                return true;
            }
            for (int i = 0; text && (i < (int)(sizeof(originNames) / sizeof(originNames[0]))); i++)
            {
                if (strcmp(text, originNames[i].name) == 0)
                {
                    anchorIndex = i;
                    break;
                }
            }
            if (anchorIndex < 0)
            {
                WarningPrintf("SpriteAnimation::Init -- Invalid Origin for animation: %s\n", name);
            }
        }

        if (object->ObjectIndexFind("Offset") >= 0)
        {
            if (object->Point2FGet(&offset, "Offset", Point2F(0.0f, 0.0f), CALLER_NAME, ResourceFilenameGet(), false))
            {
                return true;
            }
        }

        if (anchorIndex >= 0)
        {
            Box2F bounds;
            for (int i = 0; i < frames.SizeGet(); i++)
            {
                if (frames[i].image)
                {
                    bounds = bounds.UnionGet(frames[i].image->BoundsGet());
                }
            }
            const OriginName& origin = originNames[anchorIndex];
            // Example: Center with bounds (0, 0, 64, 32) gives an offset of (-32, -16).
            offset = Point2F(-(bounds.x + bounds.width * origin.anchorX), -(bounds.y + bounds.height * origin.anchorY));
        }
        // An invalid name with no usable Offset leaves the offset at (0, 0) and returns false.
        return anchorIndex >= 0;
    }

    void SpriteAnimation::FramesLoad(const Table<int>& sequence, const Point2F& frameSize, bool frameSizeGiven)
    {
        for (int i = 0; i < frames.SizeGet(); i++)
        {
            // A given FrameSize switches every frame to cutting from one sheet.
            if (frameSizeGiven)
            {
                SheetFrameLoad(&frames[i], i, sequence, frameSize);
            }
            else
            {
                FrameLoad(&frames[i], i, sequence);
            }
        }
    }

    namespace
    {
        int ImageFlagsGet(bool keepBitmapData, bool preMultiplyAlpha)
        {
            // keepBitmapData selects FLAG_UNIQUE, and turning off preMultiplyAlpha selects
            // FLAG_KEEP_COLORS.
            return (keepBitmapData ? ImageManagerCommon::FLAG_UNIQUE : 0) | (preMultiplyAlpha ? 0 : ImageManagerCommon::FLAG_KEEP_COLORS);
        }
    }

    void SpriteAnimation::FrameLoad(Frame* frame, int frameIndex, const Table<int>& sequence)
    {
        int flags = ImageFlagsGet(keepBitmapData, preMultiplyAlpha);
        // Only a single frame with no ImageSequence loads filename itself; any other frame gets a
        // numbered image from under it.
        if ((frames.SizeGet() == 1) && (sequence.SizeGet() == 0))
        {
            frame->image = theImageManager.Load(filename, flags, nullptr, HEAP_DEFAULT, theFileManager, HEAP_TEMP);
            return;
        }
        // For a filename of "Walk", frame index 4 gives "Walk/005". An ImageSequence entry of 7
        // gives "Walk/007".
        int number = (sequence.SizeGet() > 0) ? sequence[frameIndex] : frameIndex + 1;
        char path[IMAGE_NAME_SIZE];
        if (!StringPrintf(path, (int)sizeof(path), "%s/%03d", filename, number))
        {
            WarningPrintf("SpriteAnimation::FrameLoad -- image name too long: \"%s/%03d\"\n", filename, number);
            return;
        }
        // A failed load leaves the image null, and Draw and HitCheck then skip that frame.
        frame->image = theImageManager.Load(path, flags, nullptr, HEAP_DEFAULT, theFileManager, HEAP_TEMP);
    }

    void SpriteAnimation::SheetFrameLoad(Frame* frame, int frameIndex, const Table<int>& sequence, const Point2F& frameSize)
    {
        int flags = ImageFlagsGet(keepBitmapData, preMultiplyAlpha);
        AMBREL_ASSERT(frameSize.x);
        AMBREL_ASSERT(frameSize.y);
        int width = (int)frameSize.x;
        int height = (int)frameSize.y;
        if ((width <= 0) || (height <= 0))
        {
            return;
        }
        // The sheet is loaded once per frame, and each frame keeps its own handle to unload in
        // Clear.
        Image* sheet = theImageManager.Load(filename, flags, nullptr, HEAP_DEFAULT, theFileManager, HEAP_TEMP);
        if (!sheet)
        {
            return;
        }
        Box2F sheetBounds = sheet->BoundsGet();
        int sheetWidth = (int)sheetBounds.width;
        int sheetHeight = (int)sheetBounds.height;
        // Example: a sheet 256 wide cut into 64 by 64 frames has 4 columns. Sequence number 6 is
        // cell 5, at x = 64 and y = 64.
        int columns = sheetWidth / width;
        if (columns <= 0)
        {
            WarningPrintf("SpriteAnimation::FrameLoad -- frame size is too wide for this image.  frame size: (%d,%d), image size: (%d,%d), image filename: %s\n", width, height, sheetWidth, sheetHeight, filename);
            // The sheet handle is given back on each failure, and the frame is left without an
            // image.
            theImageManager.Unload(sheet);
            return;
        }
        // A sequence entry of 0 or below gives a negative cell, which creates no image.
        int cell = (sequence.SizeGet() > 0) ? sequence[frameIndex] - 1 : frameIndex;
        Image* image = nullptr;
        if (cell >= 0)
        {
            float x = (float)(cell % columns) * (float)width;
            float y = (float)(cell / columns) * (float)height;
            image = theImageManager.SubImageCreate(sheet, Box2F(x, y, (float)width, (float)height), Point2F(-x, -y), HEAP_DEFAULT);
        }
        if (!image)
        {
            // A cell below the last row (or before the first) shows nothing.
            WarningPrintf("SpriteAnimation::FrameLoad -- frame %d lies outside this image.  frame size: (%d,%d), image size: (%d,%d), image filename: %s\n", cell + 1, width, height, sheetWidth, sheetHeight, filename);
            theImageManager.Unload(sheet);
            return;
        }
        frame->image = image;
        frame->sheetImage = sheet;
    }

    void SpriteAnimation::Clear()
    {
        for (int i = 0; i < frames.SizeGet(); i++)
        {
            // The frame first: a frame cut from a sheet borrows its textures.
            if (frames[i].image)
            {
                theImageManager.Unload(frames[i].image);
                frames[i].image = nullptr;
            }
            if (frames[i].sheetImage)
            {
                theImageManager.Unload(frames[i].sheetImage);
                frames[i].sheetImage = nullptr;
            }
        }
        frames.Deinit();
    }

    void SpriteAnimation::Deinit()
    {
        AMBREL_ASSERT(name);
        // A non-zero count only warns; the images are freed anyway.
        if (referenceCount != 0)
        {
            WarningPrintf("SpriteAnimation::Deinit -- Image data for animation \"%s\" was not already freed.\n", name ? name : "");
        }
        StringFree(&name);
        StringFree(&filename);
        Clear();
        frameCount = 0;
        duration = 0;
    }

    // With a duration of 400, time 500 gives 300, 800 gives 0, and 900 clamps to 0. Loop and
    // one-shot positions never exceed the duration, so they come back unchanged.
    int SpriteAnimation::TimeMirror(int time) const
    {
        if (time > duration)
        {
            // In 64 bits: twice a long ping-pong duration does not fit an int.
            int64_t mirrored = 2 * (int64_t)duration - time;
            time = (mirrored < 0) ? 0 : (int)mirrored;
        }
        return (time < 0) ? 0 : time;
    }

    int SpriteAnimation::FrameIndexGet(int time) const
    {
        // Returns the last frame whose start time is at or before time. With starts at 0, 40 and
        // 80, time 85 gives 2 and time 40 gives 1. With duplicate starts such as 0, 100 and 100,
        // the later frame wins, so frame 1 is never shown.
        for (int i = frames.SizeGet() - 1; i >= 0; i--)
        {
            if (frames[i].startTime <= time)
            {
                return i;
            }
        }
        // Only a time before the first start, which is 0, gets here; TimeMirror keeps its callers
        // from sending one.
        AMBREL_ASSERT(false);
        return 0;
    }

    Image* SpriteAnimation::FrameImageGet(int index) const
    {
        if ((index < 0) || (index >= frames.SizeGet()))
        {
            return nullptr;
        }
        return frames[index].image;
    }

    void SpriteAnimation::Draw(const Point2F& position, int time, const Box2F* sourceRect, const ColorRGBA8& color, float depth, float additiveBlending)
    {
        if (frames.SizeGet() == 0)
        {
            return;
        }
        Image* image = frames[FrameIndexGet(TimeMirror(time))].image;
        if (!image)
        {
            return;
        }
        if (sourceRect)
        {
            // The rectangle is given in sprite coordinates, where the offset already applies;
            // subtracting the offset turns it into image coordinates, and the region is drawn at
            // the unshifted position.
            Box2F region(sourceRect->x - offset.x, sourceRect->y - offset.y, sourceRect->width, sourceRect->height);
            image->DrawRegion(region, position, color, depth, additiveBlending);
        }
        else
        {
            image->Draw(Point2F(position.x + offset.x, position.y + offset.y), color, depth, additiveBlending);
        }
    }

    Box2F SpriteAnimation::BoundsGet()
    {
        Box2F bounds;
        for (int i = 0; i < frames.SizeGet(); i++)
        {
            if (frames[i].image)
            {
                Box2F imageBounds = frames[i].image->BoundsGet();
                // Each frame adds only its size placed at the offset; the image bounds' own x and
                // y are not used.
                bounds = bounds.UnionGet(Box2F(offset.x, offset.y, imageBounds.width, imageBounds.height));
            }
        }
        return bounds;
    }

    Box2F SpriteAnimation::OpaqueBoundsGet()
    {
        Box2F bounds;
        for (int i = 0; i < frames.SizeGet(); i++)
        {
            if (frames[i].image)
            {
                Box2F opaque = frames[i].image->OpaqueBoundsGet(nullptr);
                opaque.x += offset.x;
                opaque.y += offset.y;
                bounds = bounds.UnionGet(opaque);
            }
        }
        return bounds;
    }

    bool SpriteAnimation::HitCheck(const Point2F& point, int time)
    {
        if (frames.SizeGet() == 0)
        {
            return false;
        }
        Image* image = frames[FrameIndexGet(TimeMirror(time))].image;
        if (!image)
        {
            return false;
        }
        // Subtracting the offset undoes the shift Draw applies, so the point is tested in image
        // coordinates.
        return image->HitCheck(Point2F(point.x - offset.x, point.y - offset.y));
    }

    void SpriteAnimation::DataRelease()
    {
        for (int i = 0; i < frames.SizeGet(); i++)
        {
            if (frames[i].image)
            {
                // Only frame images are asked to release their data; sheetImage handles are left
                // as they are.
                frames[i].image->DataRelease();
            }
        }
    }
}
