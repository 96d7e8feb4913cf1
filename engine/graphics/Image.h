#pragma once

#include "data/Box2F.h"
#include "data/Point2F.h"

// What the engine draws: a rectangle of pixels made of segments, each a
// rectangle of a texture placed at an offset. Large or odd-sized artwork is
// several power-of-two textures reassembled at draw time.

namespace Ambrel
{
    class Allocator;
    struct ColorRGBA8;
    struct ImageSegment;

    class Image
    {
    public:
        Image();
        virtual ~Image();

        // Segments start without textures, owned; bounds empty.
        bool Init(int segmentCount, int heapId);
        // Frees the segment array and the owned payload buffer (the textures
        // are the image manager's business).
        void Deinit();

        void SegmentSet(const ImageSegment& segment, int segmentIndex);
        const ImageSegment& SegmentGet(int segmentIndex) const;
        int SegmentCountGet() const { return segmentCount; }
        // Takes ownership of the decompressed ".img" file the segment bitmaps borrow.
        void DataSet(void* data, Allocator* dataAllocator);

        // The union of the segments placed at their offsets.
        Box2F BoundsGet();
        // The union of the opaque pixels inside rect (or the bounds); needs
        // pixel data, so only unique images answer exactly.
        Box2F OpaqueBoundsGet(const Box2F* rect);
        // Whether a pixel with non-zero alpha lies under the point (any
        // covered point of an image without pixel data).
        bool HitCheck(const Point2F& point);

        void Draw(const Point2F& position, const ColorRGBA8& color, float z, float additiveBlending);
        // Draws the part inside sourceRect (image space) with its top-left at position.
        void DrawRegion(const Box2F& sourceRect, const Point2F& position, const ColorRGBA8& color, float z, float additiveBlending);

        void TexturesRefresh();
        // Releases the pixel data of every segment texture and the payload.
        void DataRelease();

        int segmentCount;
        ImageSegment* segments;
        bool boundsDirty;
        Box2F bounds;
        void* data;
        Allocator* dataAllocator;

    private:
        Image(const Image&);
        Image& operator=(const Image&);
    };
}
