#pragma once

#include "core/Table.h"
#include "data/Box2F.h"
#include "data/Point2F.h"

// One named animation of a sprite resource file: a sequence of frame images
// with start times (integer milliseconds), a play type and a drawing offset.
// Made and shared by SpriteResourceFile; sprites hold counted references
// through theSpriteManager and never create animations themselves.
//
// A description is either an image name ("Sprites/Ball/Idle") or an object:
//     { "Filename": "Sprites/Ball/Spin", "FrameCount": 3, "FrameDuration": 100,
//       "PlayType": "PingPongLoop", "Origin": "Center" }
// Several frames come from numbered images ("Sprites/Ball/Spin/001", ...) or,
// with "FrameSize", from cells of one sheet image.

namespace Ambrel
{
    class Image;
    class JSONValue;
    class SpriteResourceFile;
    struct ColorRGBA8;

    class SpriteAnimation
    {
    public:
        enum
        {
            PLAY_TYPE_LOOP = 0,
            PLAY_TYPE_ONE_SHOT = 1,
            PLAY_TYPE_PING_PONG_LOOP = 2
        };

        enum
        {
            FRAME_DURATION_DEFAULT = 33,
            // More frames than any animation needs; a larger count is a data
            // error (and would ask for gigabytes of frame records).
            FRAME_COUNT_MAX = 4096
        };

        struct Frame
        {
            Image* image;        // null when the frame failed to load
            int startTime;       // milliseconds from the animation start
            Image* sheetImage;   // the whole sheet the frame was cut from, or null
        };

        SpriteAnimation();
        ~SpriteAnimation();

        // Reads the description and loads the frame images. False when the
        // description was unusable (the animation then has no frames; a
        // missing frame image alone leaves a frame without an image).
        bool Init(const char* name, JSONValue* specification, SpriteResourceFile* resourceFile);
        void Deinit();

        // Draws the frame shown at time (ping-pong times past the duration
        // count backwards) at position + offset, or only the part inside
        // sourceRect (frame space, relative to the offset point) at position.
        void Draw(const Point2F& position, int time, const Box2F* sourceRect, const ColorRGBA8& color, float depth, float additiveBlending);
        // The last frame starting at or before time.
        int FrameIndexGet(int time) const;
        int DurationGet() const { return duration; }
        // The union of the frame rectangles placed at the offset.
        Box2F BoundsGet();
        // The union of the frames' opaque pixels, moved by the offset.
        Box2F OpaqueBoundsGet();
        bool HitCheck(const Point2F& point, int time);
        // Frees the pixel data of every frame image.
        void DataRelease();

        const char* NameGet() const { return name; }
        const char* FilenameGet() const { return filename; }
        SpriteResourceFile* ResourceFileGet() const { return spriteResourceFile; }
        bool KeepBitmapDataCheck() const { return keepBitmapData; }
        bool PreMultiplyAlphaCheck() const { return preMultiplyAlpha; }
        int FrameCountGet() const { return frameCount; }
        int PlayTypeGet() const { return playType; }
        const Point2F& OffsetGet() const { return offset; }
        int ReferenceCountGet() const { return referenceCount; }
        JSONValue* SpecificationGet() const { return specification; }
        const Table<Frame>& FramesGet() const { return frames; }
        // The image of frame index (null when out of range or not loaded).
        Image* FrameImageGet(int index) const;

        char* name;
        char* filename;
        SpriteResourceFile* spriteResourceFile;
        bool keepBitmapData;
        bool preMultiplyAlpha;
        int frameCount;
        int duration;
        int playType;
        Table<Frame> frames;
        Point2F offset;
        int referenceCount;
        JSONValue* specification;

    private:
        SpriteAnimation(const SpriteAnimation&);
        SpriteAnimation& operator=(const SpriteAnimation&);

        bool ObjectRead(JSONValue* specification, Table<int>* sequence, Table<int>* durations, int* frameDuration, Point2F* frameSize, bool* frameSizeGiven);
        bool OriginRead(JSONValue* specification);
        void FramesLoad(const Table<int>& sequence, const Point2F& frameSize, bool frameSizeGiven);
        void FrameLoad(Frame* frame, int frameIndex, const Table<int>& sequence);
        void SheetFrameLoad(Frame* frame, int frameIndex, const Table<int>& sequence, const Point2F& frameSize);
        void Clear();
        const char* ResourceFilenameGet() const;
        // Mirrors the second half of a ping-pong.
        int TimeMirror(int time) const;
    };
}
