/*
 * Keeps the platform-independent screen state: a stack of Matrix43 transforms whose top entry is
 * the current model-view, a per-frame triangle counter with its running maximum, and a count of
 * operating-system focus. Init must run before drawing. It records the heap id, fills the graphics
 * path manager and seeds the stack with one identity entry. After that, every transform call edits
 * only the top entry and sets modelViewDirty for the renderer to read. Focus changes reach the
 * event manager only on the step from one to zero and from zero to one.
 */
#include "graphics/ScreenCommon.h"

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/Clock.h"
#include "core/EventManager.h"
#include "data/GraphicsPathManager.h"

namespace Ambrel
{
    namespace
    {
        // Entries reserved up front, so pushes up to this depth do not grow the table while
        // drawing.
        const int MATRIX_STACK_RESERVE = 32;
    }

    ScreenCommon::ScreenCommon()
    {
        // Until Init the stack is empty and the focus count is zero; Init sets the count to one.
        modelViewDirty = true;
        triangleCount = 0;
        triangleCountMax = 0;
        osFocusCount = 0;
        heapId = 0;
    }

    ScreenCommon::~ScreenCommon()
    {
    }

    bool ScreenCommon::Init(int heapIdNew, const char* graphicsPath, const char* graphicsPathSecondary)
    {
        heapId = heapIdNew;
        // An empty folder would become the prefix "/", the top of the file
        // system: it counts as not given (entry 0 keeps "Graphics/").
        theGraphicsPathManager.Reset();
        if (graphicsPath && graphicsPath[0])
        {
            theGraphicsPathManager.Set(0, graphicsPath);
        }
        if (graphicsPathSecondary && graphicsPathSecondary[0])
        {
            theGraphicsPathManager.Set(1, graphicsPathSecondary);
        }
        // A heap id outside 0..ALLOCATOR_TABLE_SIZE-1, such as -1, falls back to the default
        // allocator instead of indexing past the table.
        Allocator* allocator = ((heapId >= 0) && (heapId < ALLOCATOR_TABLE_SIZE)) ? allocatorTable[heapId] : allocatorDefault;
        matrixStack.Init(allocator);
        matrixStack.Reserve(MATRIX_STACK_RESERVE);
        Matrix43 identity;
        identity.IdentitySet();
        // The stack starts with exactly one entry, the identity, and MatrixPop keeps at least one
        // entry there.
        matrixStack.Add(identity);
        modelViewDirty = true;
        triangleCount = 0;
        triangleCountMax = 0;
        // Init counts as one held focus, so the first OSFocusLose takes the count to zero and
        // sends the loss event.
        osFocusCount = 1;
        return true;
    }

    void ScreenCommon::Deinit()
    {
        // Leaves the stack empty, so the matrix calls after this take their empty-stack paths.
        matrixStack.Deinit();
    }

    void ScreenCommon::RectangleOutlineDraw(const Box2F& rect, const ColorRGBA8& color, float lineWidth, float additiveBlending, const Box2F* clipRect)
    {
        // For rect (10, 20, 100, 50) with lineWidth 2, the right strip starts at x = 10 + 100 - 2
        // = 108 and the bottom strip at y = 20 + 50 - 2 = 68, both inside the rectangle.
        RectangleDraw(Box2F(rect.x, rect.y, lineWidth, rect.height), color, additiveBlending, clipRect);
        RectangleDraw(Box2F(rect.x + rect.width - lineWidth, rect.y, lineWidth, rect.height), color, additiveBlending, clipRect);
        RectangleDraw(Box2F(rect.x, rect.y, rect.width, lineWidth), color, additiveBlending, clipRect);
        RectangleDraw(Box2F(rect.x, rect.y + rect.height - lineWidth, rect.width, lineWidth), color, additiveBlending, clipRect);
    }

    void ScreenCommon::MatrixPush()
    {
        modelViewDirty = true;
        // On an empty stack (before Init or after Deinit), a push starts the stack with the
        // identity instead of copying a top that does not exist.
        if (matrixStack.SizeGet() == 0)
        {
            Matrix43 identity;
            identity.IdentitySet();
            matrixStack.Add(identity);
            return;
        }
        // Copy first: Add may move the table's storage.
        Matrix43 top = matrixStack.LastGet();
        matrixStack.Add(top);
    }

    void ScreenCommon::MatrixPop()
    {
        modelViewDirty = true;
        if (matrixStack.SizeGet() > 0)
        {
            // With depth 1 right after Init, a pop removes the identity and the branch below puts
            // it back, so the depth stays 1.
            matrixStack.RemoveLast();
        }
        if (matrixStack.SizeGet() == 0)
        {
            // The stack is never empty: popping the last entry is a caller bug.
            AMBREL_ASSERT(false);
            Matrix43 identity;
            identity.IdentitySet();
            matrixStack.Add(identity);
        }
    }

    const Matrix43& ScreenCommon::MatrixGet() const
    {
        if (matrixStack.SizeGet() == 0)
        {
            // Before Init: a fixed identity.
            static Matrix43 identity;
            identity.IdentitySet();
            return identity;
        }
        return matrixStack.LastGet();
    }

    void ScreenCommon::MatrixSet(const Matrix43& matrix)
    {
        modelViewDirty = true;
        if (matrixStack.SizeGet() == 0)
        {
            // On an empty stack the given matrix becomes the only entry rather than being dropped.
            matrixStack.Add(matrix);
            return;
        }
        matrixStack.LastGet() = matrix;
    }

    void ScreenCommon::MatrixMultiplyAfter(const Matrix43& matrix)
    {
        // With no entry to change, the call does nothing and leaves modelViewDirty as it was.
        if (matrixStack.SizeGet() == 0)
        {
            return;
        }
        modelViewDirty = true;
        matrixStack.LastGet().MultiplyAfter(matrix);
    }

    void ScreenCommon::MatrixMultiplyBefore(const Matrix43& matrix)
    {
        if (matrixStack.SizeGet() == 0)
        {
            return;
        }
        modelViewDirty = true;
        matrixStack.LastGet().MultiplyBefore(matrix);
    }

    void ScreenCommon::RotateAfter(float angle)
    {
        Matrix43 rotation;
        rotation.RotationSet(angle, 0.0f, 0.0f, -1.0f);
        // Going through MatrixMultiplyAfter gives the rotation the same empty-stack and dirty-flag
        // rules as any other multiply.
        MatrixMultiplyAfter(rotation);
    }

    void ScreenCommon::RotateBefore(float angle)
    {
        Matrix43 rotation;
        rotation.RotationSet(angle, 0.0f, 0.0f, -1.0f);
        MatrixMultiplyBefore(rotation);
    }

    void ScreenCommon::ScaleAfter(float x, float y, float z)
    {
        if (matrixStack.SizeGet() == 0)
        {
            return;
        }
        modelViewDirty = true;
        matrixStack.LastGet().ScaleAfter(x, y, z);
    }

    void ScreenCommon::ScaleBefore(float x, float y, float z)
    {
        if (matrixStack.SizeGet() == 0)
        {
            return;
        }
        modelViewDirty = true;
        matrixStack.LastGet().ScaleBefore(x, y, z);
    }

    void ScreenCommon::TranslateAfter(float x, float y, float z)
    {
        if (matrixStack.SizeGet() == 0)
        {
            return;
        }
        modelViewDirty = true;
        matrixStack.LastGet().TranslateAfter(x, y, z);
    }

    void ScreenCommon::TranslateBefore(float x, float y, float z)
    {
        if (matrixStack.SizeGet() == 0)
        {
            return;
        }
        modelViewDirty = true;
        matrixStack.LastGet().TranslateBefore(x, y, z);
    }

    void ScreenCommon::OSFocusLose()
    {
        // Only the step from one to zero reports. Tracing from 1: a loss gives 0 and the event;
        // another loss gives -1 and no event; a gain gives 0 and no event; a second gain gives 1
        // and the gain event.
        osFocusCount--;
        if (osFocusCount == 0)
        {
            theEventManager.Trigger("OnOSFocusLose", 0);
            theClock.DeltaSkip();
        }
    }

    void ScreenCommon::OSFocusGain()
    {
        osFocusCount++;
        // Only reaching exactly one reports, so nested gains above one, or gains that only bring a
        // negative count back toward zero, send nothing.
        if (osFocusCount == 1)
        {
            theEventManager.Trigger("OnOSFocusGain", 0);
        }
    }
}
