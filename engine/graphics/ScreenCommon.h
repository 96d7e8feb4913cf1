#pragma once

#include "core/Table.h"
#include "graphics/Matrix43.h"
#include "data/Box2F.h"
#include "data/ColorRGBA8.h"

// The platform-independent part of the screen: the model-view transform
// stack, focus counting, frame statistics and the graphics paths.

namespace Ambrel
{
    class ScreenCommon
    {
    public:
        ScreenCommon();
        virtual ~ScreenCommon();

        // Flat-coloured rectangle in game coordinates, cut to clipRect when one
        // is given. additiveBlending runs from 0 (normal, premultiplied alpha)
        // to 1 (additive).
        virtual void RectangleDraw(const Box2F& rect, const ColorRGBA8& color, float additiveBlending, const Box2F* clipRect) = 0;

        // Four strips of width lineWidth drawn with RectangleDraw: left, right,
        // top, bottom. The corners are covered twice.
        void RectangleOutlineDraw(const Box2F& rect, const ColorRGBA8& color, float lineWidth, float additiveBlending, const Box2F* clipRect);

        // Transform stack. The current transform is the top entry; every
        // change marks the model-view dirty so the renderer uploads it once
        // before the next draw.
        void MatrixPush();
        void MatrixPop();
        const Matrix43& MatrixGet() const;
        void MatrixSet(const Matrix43& matrix);
        // The given transform applied after / before the current one.
        void MatrixMultiplyAfter(const Matrix43& matrix);
        void MatrixMultiplyBefore(const Matrix43& matrix);
        // Rotation by angle degrees about (0, 0, -1), after / before.
        void RotateAfter(float angle);
        void RotateBefore(float angle);
        void ScaleAfter(float x, float y, float z);
        void ScaleBefore(float x, float y, float z);
        void TranslateAfter(float x, float y, float z);
        void TranslateBefore(float x, float y, float z);
        int MatrixStackDepthGet() const { return matrixStack.SizeGet(); }

        void TriangleCountAdd(int count) { triangleCount += count; }
        int TriangleCountGet() const { return triangleCount; }
        int TriangleCountMaxGet() const { return triangleCountMax; }

        // The operating system's focus, counted: every loss needs a gain.
        // Losing the last one sends "OnOSFocusLose" and skips the clock's
        // next frame time; the first gain sends "OnOSFocusGain".
        void OSFocusLose();
        void OSFocusGain();
        int OSFocusCountGet() const { return osFocusCount; }

        int HeapIdGet() const { return heapId; }

    protected:
        // Stores the heap, sets the graphics paths and starts the transform
        // stack with the identity.
        bool Init(int heapId, const char* graphicsPath, const char* graphicsPathSecondary);
        void Deinit();

        bool modelViewDirty;
        Table<Matrix43> matrixStack;
        int triangleCount;
        int triangleCountMax;
        int osFocusCount;
        int heapId;
    };
}
