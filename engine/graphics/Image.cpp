/*
 * Keeps an image as an array of segments, each a rectangle of a texture placed at an offset in
 * image space. Init allocates the array, SegmentSet fills it and marks the bounds dirty, and
 * BoundsGet recomputes their union only when asked. OpaqueBoundsGet and HitCheck move image-space
 * coordinates into a segment's texel space by subtracting its offset and adding its rect origin,
 * then ask the texture's bitmap which texels are opaque. Draw and DrawRegion emit one textured
 * quad per segment through SegmentQuadDraw. A payload buffer handed over with DataSet is freed by
 * its allocator in Deinit or DataRelease.
 */
#include "graphics/Image.h"

#include <cmath>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/Memory.h"
#include "data/ColorRGBA8.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageSegment.h"
#include "graphics/Screen.h"
#include "graphics/Texture.h"

namespace Ambrel
{
    namespace
    {
        // The intersection; width or height 0 when they do not meet.
        Box2F Intersect(const Box2F& a, const Box2F& b)
        {
            // The overlap runs from the larger start to the smaller end on each axis; for a = (0,
            // 0, 10, 10) and b = (5, 5, 10, 10) this gives (5, 5, 5, 5).
            float x0 = std::fmax(a.x, b.x);
            float y0 = std::fmax(a.y, b.y);
            float x1 = std::fmin(a.x + a.width, b.x + b.width);
            float y1 = std::fmin(a.y + a.height, b.y + b.height);
            // A disjoint pair yields a zero-size box at (x0, y0) instead of a negative width or
            // height.
            if ((x1 <= x0) || (y1 <= y0))
            {
                return Box2F(x0, y0, 0.0f, 0.0f);
            }
            return Box2F(x0, y0, x1 - x0, y1 - y0);
        }

        // Position comes from the offset and size from the rect; the rect's texel origin plays no
        // part in where the segment sits.
        Box2F PlacedGet(const ImageSegment& segment)
        {
            return Box2F(segment.offset.x, segment.offset.y, segment.rect.width, segment.rect.height);
        }

        // Draws texel rectangle q of a segment with its top-left at (x, y).
        void SegmentQuadDraw(const ImageSegment& segment, const Box2F& q, float x, float y, const ColorRGBA8& color, float z, float additiveBlending)
        {
            Texture* texture = segment.texture;
            float textureWidth = (float)texture->WidthGet();
            float textureHeight = (float)texture->HeightGet();
            // Stops a division by zero in the UV step below.
            if ((textureWidth <= 0.0f) || (textureHeight <= 0.0f))
            {
                return;
            }
            // UVs are texel coordinates divided by texture size; q = (64, 0, 128, 32) on a 256 x
            // 64 texture gives u from 0.25 to 0.75 and v from 0 to 0.5.
            float uL = q.x / textureWidth;
            float vT = q.y / textureHeight;
            float uR = (q.x + q.width) / textureWidth;
            float vB = (q.y + q.height) / textureHeight;
            // The quad is as large on screen as q is in texels, so one texel covers one unit.
            float x1 = x + q.width;
            float y1 = y + q.height;
            ScreenOpenGL::TexturedVertex vertices[4] = {
                {x, y, z, uL, vT},
                {x, y1, z, uL, vB},
                {x1, y, z, uR, vT},
                {x1, y1, z, uR, vB},
            };
            theScreen.TexturedQuadDraw(texture->TextureIDGet(), vertices, color, additiveBlending);
        }
    }

    Image::Image() : segmentCount(0), segments(nullptr), boundsDirty(false), bounds(), data(nullptr), dataAllocator(nullptr)
    {
    }

    Image::~Image()
    {
        Deinit();
    }

    bool Image::Init(int segmentCountNew, int heapId)
    {
        // Clearing first lets Init be called again on a used image without leaking the old array
        // or payload.
        Deinit();
        // A count of zero or less leaves no array and a count of 0, yet still returns true.
        if (segmentCountNew > 0)
        {
            segments = AMBREL_NEW(heapId) ImageSegment[segmentCountNew];
            AMBREL_ASSERT(segments);
            if (!segments)
            {
                return false;
            }
            segmentCount = segmentCountNew;
        }
        // Bounds become dirty only after a SegmentSet, so an image with no segments set reports an
        // empty box.
        bounds = Box2F(0.0f, 0.0f, 0.0f, 0.0f);
        boundsDirty = false;
        return true;
    }

    void Image::Deinit()
    {
        delete[] segments;
        segments = nullptr;
        segmentCount = 0;
        // A payload set with a null allocator is only forgotten, never freed.
        if (data && dataAllocator)
        {
            dataAllocator->Free(data);
        }
        data = nullptr;
        dataAllocator = nullptr;
    }

    void Image::DataSet(void* dataNew, Allocator* dataAllocatorNew)
    {
        // Earlier pointers are overwritten without being freed, so any previous payload must
        // already be released.
        data = dataNew;
        dataAllocator = dataAllocatorNew;
    }

    void Image::SegmentSet(const ImageSegment& segment, int segmentIndex)
    {
        AMBREL_ASSERT(segmentIndex >= 0);
        AMBREL_ASSERT(segmentIndex < segmentCount);
        AMBREL_ASSERT(segments);
        // Bad indexes assert in debug builds and are ignored otherwise.
        if ((segmentIndex < 0) || (segmentIndex >= segmentCount) || !segments)
        {
            return;
        }
        segments[segmentIndex] = segment;
        boundsDirty = true;
    }

    const ImageSegment& Image::SegmentGet(int segmentIndex) const
    {
        // Out-of-range reads get this shared default segment, never memory outside the array.
        static const ImageSegment none;
        AMBREL_ASSERT(segmentIndex >= 0);
        AMBREL_ASSERT(segmentIndex < segmentCount);
        AMBREL_ASSERT(segments);
        if ((segmentIndex < 0) || (segmentIndex >= segmentCount) || !segments)
        {
            return none;
        }
        return segments[segmentIndex];
    }

    Box2F Image::BoundsGet()
    {
        if (boundsDirty)
        {
            Box2F result(0.0f, 0.0f, 0.0f, 0.0f);
            for (int i = 0; i < segmentCount; i++)
            {
                result = result.UnionGet(PlacedGet(segments[i]));
            }
            bounds = result;
            boundsDirty = false;
        }
        return bounds;
    }

    Box2F Image::OpaqueBoundsGet(const Box2F* rect)
    {
        // A null rect means the whole image bounds.
        Box2F area = rect ? *rect : BoundsGet();
        Box2F result(0.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < segmentCount; i++)
        {
            const ImageSegment& segment = segments[i];
            Box2F overlap = Intersect(PlacedGet(segment), area);
            // Segments whose texture keeps no bitmap add nothing, so images without pixel data
            // give an empty or partial box.
            if (overlap.EmptyCheck() || !segment.texture || !segment.texture->BitmapGet())
            {
                continue;
            }
            // Into texel space, rounded outwards.
            float texelX = overlap.x - segment.offset.x + segment.rect.x;
            float texelY = overlap.y - segment.offset.y + segment.rect.y;
            int x0 = (int)std::floor(texelX);
            int y0 = (int)std::floor(texelY);
            int x1 = (int)std::ceil(texelX + overlap.width);
            int y1 = (int)std::ceil(texelY + overlap.height);
            BitmapRect texels(x0, y0, x1 - x0, y1 - y0);
            // The bitmap reports the opaque part of those texels; an empty answer means the region
            // is fully transparent.
            BitmapRect opaque = segment.texture->BitmapGet()->BoundsGet(&texels);
            if ((opaque.width <= 0) || (opaque.height <= 0))
            {
                continue;
            }
            // The inverse of the mapping above, taking the opaque texels back into image space.
            Box2F placed((float)opaque.x - segment.rect.x + segment.offset.x, (float)opaque.y - segment.rect.y + segment.offset.y, (float)opaque.width, (float)opaque.height);
            result = result.UnionGet(placed);
        }
        return result;
    }

    bool Image::HitCheck(const Point2F& point)
    {
        for (int i = 0; i < segmentCount; i++)
        {
            const ImageSegment& segment = segments[i];
            // The first segment in array order that covers the point decides the answer; later
            // overlapping segments are never consulted.
            if (!PlacedGet(segment).ContainsCheck(point.x, point.y))
            {
                continue;
            }
            // Without pixel data any covered point counts as a hit.
            if (!segment.texture || !segment.texture->BitmapGet())
            {
                return true;
            }
            // A 1 x 1 texel rect under the point; a non-empty opaque box means that texel is
            // opaque.
            BitmapRect texel((int)std::floor(point.x - segment.offset.x + segment.rect.x), (int)std::floor(point.y - segment.offset.y + segment.rect.y), 1, 1);
            BitmapRect opaque = segment.texture->BitmapGet()->BoundsGet(&texel);
            return (opaque.width > 0) && (opaque.height > 0);
        }
        return false;
    }

    void Image::Draw(const Point2F& position, const ColorRGBA8& color, float z, float additiveBlending)
    {
        AMBREL_ASSERT(segments);
        for (int i = 0; i < segmentCount; i++)
        {
            const ImageSegment& segment = segments[i];
            Texture* texture = segment.texture;
            AMBREL_ASSERT(texture);
            if (!texture)
            {
                continue;
            }
            // The full rect of the segment is drawn at the draw position moved by the segment's
            // offset.
            SegmentQuadDraw(segment, segment.rect, position.x + segment.offset.x, position.y + segment.offset.y, color, z, additiveBlending);
        }
    }

    void Image::DrawRegion(const Box2F& sourceRect, const Point2F& position, const ColorRGBA8& color, float z, float additiveBlending)
    {
        AMBREL_ASSERT(segments);
        for (int i = 0; i < segmentCount; i++)
        {
            const ImageSegment& segment = segments[i];
            Texture* texture = segment.texture;
            AMBREL_ASSERT(texture);
            if (!texture)
            {
                continue;
            }
            // The region in this segment's texel space.
            Box2F s(sourceRect.x - segment.offset.x + segment.rect.x, sourceRect.y - segment.offset.y + segment.rect.y, sourceRect.width, sourceRect.height);
            Box2F q = Intersect(s, segment.rect);
            if (q.EmptyCheck())
            {
                continue;
            }
            // Subtracting sourceRect.x places the region's left edge at position; with position 0,
            // sourceRect.x 50, offset 40, rect.x 0 and a segment wide enough, q.x = 10 and x = 0 -
            // 50 + 40 + 10 = 0.
            float x = position.x - sourceRect.x + segment.offset.x + (q.x - segment.rect.x);
            float y = position.y - sourceRect.y + segment.offset.y + (q.y - segment.rect.y);
            SegmentQuadDraw(segment, q, x, y, color, z, additiveBlending);
        }
    }

    void Image::TexturesRefresh()
    {
        for (int i = 0; i < segmentCount; i++)
        {
            if (segments[i].texture)
            {
                // Textureless segments are skipped.
                segments[i].texture->Refresh();
            }
        }
    }

    void Image::DataRelease()
    {
        // Texture bitmaps let go of their pixel data before the payload they borrow from is freed.
        for (int i = 0; i < segmentCount; i++)
        {
            if (segments[i].texture)
            {
                segments[i].texture->BitmapDataRelease();
            }
        }
        if (data && dataAllocator)
        {
            dataAllocator->Free(data);
        }
        data = nullptr;
        dataAllocator = nullptr;
    }
}
