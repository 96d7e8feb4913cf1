/*
 * Manages up to four OpenGL windows through SDL. A WindowHandle is the address of an entry in a
 * fixed record table, and each call first checks that the address is one of those entries and
 * still in use. The SDL video subsystem starts on the first call that needs it and stops once the
 * last window is destroyed. Window creation steps through ever smaller multisample counts, trying
 * with and then without alpha, until a context can be made. The cursor calls work on the scripted
 * pointer point instead of the real mouse while a replayed input script is active.
 */
#include "platform/PlatformWindow.h"

#include "platform/Automation.h"
#include "platform/PlatformMessagePump.h"
#include "core/DebugOutput.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <cstring>

namespace Ambrel
{
    // One table entry per window. Destroying a window zeroes its entry, so inUse false marks a
    // free slot or a stale handle.
    struct PlatformWindowRecord
    {
        bool inUse;
        SDL_Window* window;
        SDL_GLContext context;
        // The SDL window ID, used to find the record for an SDL event's windowID.
        uint32_t systemId;
        WindowProcedure procedure;
        // The sample count actually obtained, which can be lower than the one asked for.
        int sampleCount;
        bool focused;        // as the delivered messages left it
        bool focusQueued;    // as the queued messages will leave it
        bool fullscreen;
        // Taken from creationCounter; the largest value in use marks the main window.
        uint32_t creationOrder;
    };

    namespace
    {
        const int windowCountMax = 4;
        PlatformWindowRecord windows[windowCountMax];
        // Pre-incremented, so the first window gets 1 and zeroed free records stay below any
        // window in use.
        uint32_t creationCounter = 0;
        bool videoStarted = false;
        // Remembered even while video is down so that a window created later hides the cursor as
        // well.
        bool cursorShown = true;

        bool RecordValidCheck(WindowHandle window)
        {
            if (window == nullptr)
            {
                return false;
            }
            // Only the exact address of a table entry is accepted, so a pointer from anywhere else
            // is rejected even if it points at similar data.
            for (int index = 0; index < windowCountMax; ++index)
            {
                if (&windows[index] == window)
                {
                    return window->inUse;
                }
            }
            return false;
        }

        bool VideoStart()
        {
            // Both checks are needed: if the video subsystem was quit elsewhere, the flag alone
            // would skip a needed restart.
            if (videoStarted && SDL_WasInit(SDL_INIT_VIDEO) != 0)
            {
                return true;
            }
            // The screen minimises a full-screen window itself when it loses
            // the focus; the system should not do it a second time.
            SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
            // A click that activates the window is also a click.
            SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
            // Leave the desktop compositor running while the window is open.
            SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            {
                WarningPrintf("PlatformWindow::VideoStart -- Unable to start the video system\n   %s\n", SDL_GetError());
                return false;
            }
            videoStarted = true;
            return true;
        }

        void VideoStopWhenUnused()
        {
            // Any record still in use keeps video running.
            for (int index = 0; index < windowCountMax; ++index)
            {
                if (windows[index].inUse)
                {
                    return;
                }
            }
            if (videoStarted)
            {
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                videoStarted = false;
            }
        }

        void AttributesRequest(int samples, bool alpha)
        {
            // Resetting first keeps attributes from an earlier failed attempt from carrying into
            // this one. Attributes must be set before SDL_CreateWindow, which reads them.
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alpha ? 8 : 0);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
            // Requests an OpenGL 2.0 context with no profile mask.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
        }

        bool DisplayModeRead(int modeIndex, SDL_DisplayMode* mode)
        {
            if (modeIndex < 0)
            {
                // A negative index selects the desktop mode of display 0 instead of a listed mode.
                return SDL_GetDesktopDisplayMode(0, mode) == 0;
            }
            return SDL_GetDisplayMode(0, modeIndex, mode) == 0;
        }

        void ModeConvert(const SDL_DisplayMode& source, PlatformDisplayMode* mode)
        {
            mode->width = source.w;
            mode->height = source.h;
            // Four bytes per pixel is what the desktop calls 32-bit colour,
            // whatever the padding byte is called.
            int bytes = SDL_BYTESPERPIXEL(source.format);
            // For example, a packed RGB format with 4 bytes per pixel but 24 bits reports 32,
            // while 2-byte formats keep their own bit count.
            mode->bitsPerPixel = bytes == 4 ? 32 : (int)SDL_BITSPERPIXEL(source.format);
            mode->refreshRate = source.refresh_rate;
        }
    }

    bool PlatformVideoActiveCheck()
    {
        return videoStarted && SDL_WasInit(SDL_INIT_VIDEO) != 0;
    }

    WindowHandle PlatformWindowCreate(const PlatformWindowParameters* parameters)
    {
        // A zero or negative size is rejected before any slot or video is taken.
        if (parameters == nullptr || parameters->width <= 0 || parameters->height <= 0)
        {
            WarningPrintf("PlatformWindow::Create -- Invalid window parameters\n");
            return nullptr;
        }
        PlatformWindowRecord* record = nullptr;
        // Takes the first free slot; with four windows open, creation fails.
        for (int index = 0; index < windowCountMax; ++index)
        {
            if (!windows[index].inUse)
            {
                record = &windows[index];
                break;
            }
        }
        if (record == nullptr)
        {
            WarningPrintf("PlatformWindow::Create -- Too many windows (at most %d)\n", windowCountMax);
            return nullptr;
        }
        if (!VideoStart())
        {
            return nullptr;
        }

        // Attempts, best first: the asked sample count halving down to 2, then
        // none; each with an alpha channel first, then without one.
        int sampleCounts[8];
        int sampleCountCount = 0;
        int samples = parameters->multisampleCount;
        if (samples > 32)
        {
            samples = 32;
        }
        // For example, asking for 8 gives 8, 4, 2, then 0; asking for 48 is clamped to 32 and
        // gives 32, 16, 8, 4, 2, then 0; asking for 3 gives 3, then 0; 1 or less gives only 0. At
        // most seven entries are produced.
        while (samples >= 2 && sampleCountCount < 6)
        {
            sampleCounts[sampleCountCount++] = samples;
            samples /= 2;
        }
        sampleCounts[sampleCountCount++] = 0;

        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= parameters->visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        const char* title = parameters->title != nullptr ? parameters->title : "";

        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
        int samplesGot = 0;
        // Even attempts request alpha and odd attempts do without it, so each sample count is
        // tried twice. The loop stops at the first attempt that produces a context.
        for (int attempt = 0; attempt < sampleCountCount * 2 && context == nullptr; ++attempt)
        {
            int sampleCount = sampleCounts[attempt / 2];
            bool alpha = (attempt % 2) == 0;
            AttributesRequest(sampleCount, alpha);
            window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, parameters->width,
                                      parameters->height, flags);
            if (window == nullptr)
            {
                continue;
            }
            context = SDL_GL_CreateContext(window);
            // A window without a context is destroyed so that the next attempt starts clean.
            if (context == nullptr)
            {
                SDL_DestroyWindow(window);
                window = nullptr;
                continue;
            }
            samplesGot = sampleCount;
        }
        if (window == nullptr || context == nullptr)
        {
            WarningPrintf("PlatformWindow::Create -- Unable to create an OpenGL window\n   %s\n", SDL_GetError());
            // When no window could be made, video is stopped again unless other windows still use
            // it.
            VideoStopWhenUnused();
            return nullptr;
        }
        // Printed only when a specific count was requested and a lower one (possibly 0) was
        // obtained.
        if (parameters->multisampleCount > 0 && samplesGot != parameters->multisampleCount)
        {
            DebugPrintf("PlatformWindow::Create -- %d samples per pixel asked for, %d available\n",
                        parameters->multisampleCount, samplesGot);
        }

        // Clears anything left from an earlier use of the slot, including the fullscreen flag.
        memset(record, 0, sizeof(*record));
        record->inUse = true;
        record->window = window;
        record->context = context;
        record->systemId = SDL_GetWindowID(window);
        record->procedure = parameters->windowProcedure;
        record->sampleCount = samplesGot;
        record->creationOrder = ++creationCounter;
        // A window created visible is assumed to have the focus in both the delivered and the
        // queued state.
        record->focused = parameters->visible;
        record->focusQueued = parameters->visible;

        if (parameters->visible)
        {
            SDL_RaiseWindow(window);
        }
        if (!cursorShown)
        {
            SDL_ShowCursor(SDL_DISABLE);  // hidden before the video system was up
        }
        if (parameters->fullscreen)
        {
            // The window is returned whether or not the mode switch succeeds; the fullscreen flag
            // records the outcome.
            PlatformDisplayModeChange(record, parameters->displayModeIndex);
        }
        return record;
    }

    void PlatformWindowDestroy(WindowHandle window)
    {
        if (!RecordValidCheck(window))
        {
            return;
        }
        // Fullscreen mode, the mouse grab and relative mode are released before the window goes,
        // so the desktop and pointer are not left changed.
        if (window->fullscreen)
        {
            SDL_SetWindowFullscreen(window->window, 0);
        }
        SDL_SetWindowGrab(window->window, SDL_FALSE);
        if (SDL_GetRelativeMouseMode())
        {
            SDL_SetRelativeMouseMode(SDL_FALSE);
        }
        // Detaches the context if it is current, so nothing current refers to a deleted context.
        if (SDL_GL_GetCurrentContext() == window->context)
        {
            SDL_GL_MakeCurrent(window->window, nullptr);
        }
        SDL_GL_DeleteContext(window->context);
        SDL_DestroyWindow(window->window);
        // Zeroing makes every copy of this handle invalid for later calls.
        memset(window, 0, sizeof(*window));
        VideoStopWhenUnused();
    }

    WindowHandle PlatformWindowMainGet()
    {
        // Picks the newest window still open. For example, if A (order 1) and B (order 2) exist
        // and B is destroyed, A becomes the main window. Returns null when none is open.
        PlatformWindowRecord* newest = nullptr;
        for (int index = 0; index < windowCountMax; ++index)
        {
            if (windows[index].inUse && (newest == nullptr || windows[index].creationOrder > newest->creationOrder))
            {
                newest = &windows[index];
            }
        }
        return newest;
    }

    WindowHandle PlatformWindowFromSystemIdGet(uint32_t systemId)
    {
        for (int index = 0; index < windowCountMax; ++index)
        {
            if (windows[index].inUse && windows[index].systemId == systemId)
            {
                return &windows[index];
            }
        }
        return nullptr;
    }

    WindowProcedure PlatformWindowProcedureGet(WindowHandle window)
    {
        return RecordValidCheck(window) ? window->procedure : nullptr;
    }

    void PlatformWindowProcedureSet(WindowHandle window, WindowProcedure procedure)
    {
        if (RecordValidCheck(window))
        {
            window->procedure = procedure;
        }
    }

    // Makes the window's context current, since SDL_GL_GetAttribute and epoxy read the current
    // context. The previous context is restored only if one was current; if none was, this
    // window's context stays current.
    bool PlatformWindowAttributesGet(WindowHandle window, PlatformWindowAttributes* attributes)
    {
        if (!RecordValidCheck(window) || attributes == nullptr)
        {
            return false;
        }
        memset(attributes, 0, sizeof(*attributes));
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GL_MakeCurrent(window->window, window->context);
        int value = 0;
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &attributes->redBits);
        SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &attributes->greenBits);
        SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &attributes->blueBits);
        SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &attributes->alphaBits);
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &attributes->depthBits);
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &attributes->stencilBits);
        if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value) == 0)
        {
            attributes->doubleBuffer = value != 0;
        }
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &attributes->sampleBuffers);
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &attributes->samples);
        // epoxy reports ten times major plus minor, so 21 becomes 2 and 1.
        int version = epoxy_gl_version();
        attributes->contextMajorVersion = version / 10;
        attributes->contextMinorVersion = version % 10;
        if (previous != nullptr && previous != window->context)
        {
            SDL_GL_MakeCurrent(previousWindow, previous);
        }
        return true;
    }

    int PlatformWindowSampleCountGet(WindowHandle window)
    {
        return RecordValidCheck(window) ? window->sampleCount : 0;
    }

    bool PlatformWindowContextMakeCurrent(WindowHandle window)
    {
        if (!RecordValidCheck(window))
        {
            return false;
        }
        return SDL_GL_MakeCurrent(window->window, window->context) == 0;
    }

    bool PlatformWindowSwapIntervalSet(WindowHandle window, int interval)
    {
        if (!RecordValidCheck(window))
        {
            return false;
        }
        // The swap interval applies to whichever context is current; the window is only checked
        // for validity.
        return SDL_GL_SetSwapInterval(interval) == 0;
    }

    void PlatformWindowSwap(WindowHandle window)
    {
        if (RecordValidCheck(window))
        {
            SDL_GL_SwapWindow(window->window);
        }
    }

    void PlatformWindowTitleSet(WindowHandle window, const char* title)
    {
        if (RecordValidCheck(window))
        {
            SDL_SetWindowTitle(window->window, title != nullptr ? title : "");
        }
    }

    // The size in window coordinates; with ALLOW_HIGHDPI the drawable size in pixels can be
    // larger. Both outputs are 0 for an invalid handle.
    void PlatformWindowClientSizeGet(WindowHandle window, int* width, int* height)
    {
        int w = 0;
        int h = 0;
        if (RecordValidCheck(window))
        {
            SDL_GetWindowSize(window->window, &w, &h);
        }
        if (width != nullptr)
        {
            *width = w;
        }
        if (height != nullptr)
        {
            *height = h;
        }
    }

    void PlatformWindowDrawableSizeGet(WindowHandle window, int* width, int* height)
    {
        int w = 0;
        int h = 0;
        if (RecordValidCheck(window))
        {
            SDL_GL_GetDrawableSize(window->window, &w, &h);
        }
        if (width != nullptr)
        {
            *width = w;
        }
        if (height != nullptr)
        {
            *height = h;
        }
    }

    void PlatformWindowClientSizeSet(WindowHandle window, int width, int height)
    {
        // A zero or negative size is ignored.
        if (RecordValidCheck(window) && width > 0 && height > 0)
        {
            SDL_SetWindowSize(window->window, width, height);
        }
    }

    void PlatformWindowPositionGet(WindowHandle window, int* x, int* y)
    {
        int px = 0;
        int py = 0;
        if (RecordValidCheck(window))
        {
            SDL_GetWindowPosition(window->window, &px, &py);
        }
        if (x != nullptr)
        {
            *x = px;
        }
        if (y != nullptr)
        {
            *y = py;
        }
    }

    void PlatformWindowPositionSet(WindowHandle window, int x, int y)
    {
        if (RecordValidCheck(window))
        {
            SDL_SetWindowPosition(window->window, x, y);
        }
    }

    void PlatformWindowBorderSizeGet(WindowHandle window, int* top, int* left, int* bottom, int* right)
    {
        int t = 0;
        int l = 0;
        int b = 0;
        int r = 0;
        // An invalid handle or a failed query both give four zeros.
        if (RecordValidCheck(window) && SDL_GetWindowBordersSize(window->window, &t, &l, &b, &r) != 0)
        {
            t = l = b = r = 0;
        }
        if (top != nullptr)
        {
            *top = t;
        }
        if (left != nullptr)
        {
            *left = l;
        }
        if (bottom != nullptr)
        {
            *bottom = b;
        }
        if (right != nullptr)
        {
            *right = r;
        }
    }

    void PlatformWindowBorderedSet(WindowHandle window, bool bordered)
    {
        if (RecordValidCheck(window))
        {
            SDL_SetWindowBordered(window->window, bordered ? SDL_TRUE : SDL_FALSE);
        }
    }

    void PlatformWindowShow(WindowHandle window, PlatformWindowShowCommand command)
    {
        if (!RecordValidCheck(window))
        {
            return;
        }
        switch (command)
        {
        case PLATFORM_WINDOW_SHOW_HIDE:
            SDL_HideWindow(window->window);
            break;
        case PLATFORM_WINDOW_SHOW_MINIMIZED:
            SDL_MinimizeWindow(window->window);
            break;
        case PLATFORM_WINDOW_SHOW_MAXIMIZED:
            SDL_ShowWindow(window->window);
            SDL_MaximizeWindow(window->window);
            SDL_RaiseWindow(window->window);
            break;
        case PLATFORM_WINDOW_SHOW_NORMAL:
        default:
        {
            // The visibility is read before showing, so a first show can be told apart from a show
            // of an already visible window.
            bool wasVisible = (SDL_GetWindowFlags(window->window) & SDL_WINDOW_SHOWN) != 0;
            SDL_ShowWindow(window->window);
            SDL_RestoreWindow(window->window);
            SDL_RaiseWindow(window->window);
            // Applied only when no focus change is pending (queued equals delivered), so a queued
            // focus event is not overridden.
            if (!wasVisible && !window->focused && window->focusQueued == window->focused)
            {
                // Shown for the first time: it has the focus until told otherwise.
                window->focused = true;
                window->focusQueued = true;
            }
            break;
        }
        }
    }

    void PlatformWindowRaise(WindowHandle window)
    {
        if (RecordValidCheck(window))
        {
            SDL_RaiseWindow(window->window);
        }
    }

    bool PlatformWindowVisibleCheck(WindowHandle window)
    {
        if (!RecordValidCheck(window))
        {
            return false;
        }
        Uint32 flags = SDL_GetWindowFlags(window->window);
        // Both flags are checked, so a window counts as visible only when it is shown and not
        // hidden.
        return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0;
    }

    bool PlatformWindowMinimizedCheck(WindowHandle window)
    {
        if (!RecordValidCheck(window))
        {
            return false;
        }
        return (SDL_GetWindowFlags(window->window) & SDL_WINDOW_MINIMIZED) != 0;
    }

    bool PlatformWindowFocusCheck(WindowHandle window)
    {
        // Answers from the focus flag left by delivered messages, not from SDL.
        return RecordValidCheck(window) && window->focused;
    }

    void PlatformWindowFocusStateSet(WindowHandle window, bool focused)
    {
        if (RecordValidCheck(window))
        {
            window->focused = focused;
        }
    }

    // The focus the window will have once every queued message has been delivered.
    bool PlatformWindowFocusQueuedCheck(WindowHandle window)
    {
        return RecordValidCheck(window) && window->focusQueued;
    }

    void PlatformWindowFocusQueuedSet(WindowHandle window, bool focused)
    {
        if (RecordValidCheck(window))
        {
            window->focusQueued = focused;
        }
    }

    // Subtracts the window position. For example, a window at (100, 50) turns the screen point
    // (130, 70) into the client point (30, 20). With an invalid handle the position is 0, 0 and
    // the point is left unchanged.
    void PlatformWindowScreenToClient(WindowHandle window, int* x, int* y)
    {
        int px = 0;
        int py = 0;
        PlatformWindowPositionGet(window, &px, &py);
        if (x != nullptr)
        {
            *x -= px;
        }
        if (y != nullptr)
        {
            *y -= py;
        }
    }

    void PlatformWindowClientToScreen(WindowHandle window, int* x, int* y)
    {
        int px = 0;
        int py = 0;
        PlatformWindowPositionGet(window, &px, &py);
        if (x != nullptr)
        {
            *x += px;
        }
        if (y != nullptr)
        {
            *y += py;
        }
    }

    bool PlatformWindowPixelsRead(WindowHandle window, int x, int y, int width, int height, unsigned char* rgba)
    {
        // x and y are measured from the top-left corner of the drawable, in pixels.
        if (!RecordValidCheck(window) || rgba == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0)
        {
            return false;
        }
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(window->window, &drawableWidth, &drawableHeight);
        if (x + width > drawableWidth || y + height > drawableHeight)
        {
            return false;
        }
        // The window's context is made current if it was not; it is not switched back afterwards.
        if (SDL_GL_GetCurrentContext() != window->context)
        {
            SDL_GL_MakeCurrent(window->window, window->context);
        }
        // The read buffer and pack settings are saved and restored so the caller's GL state is
        // unchanged. Alignment 1 with row length 0 packs rows tightly at width times 4 bytes.
        GLint readBuffer = GL_BACK;
        GLint packAlignment = 4;
        GLint packRowLength = 0;
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &packRowLength);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        // GL rows run bottom-up: read, then turn the rows over.
        glReadPixels(x, drawableHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glReadBuffer((GLenum)readBuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
        glPixelStorei(GL_PACK_ROW_LENGTH, packRowLength);
        size_t rowBytes = (size_t)width * 4;
        // Swaps row i with row height minus 1 minus i; with an odd height the middle row stays in
        // place.
        for (int row = 0; row < height / 2; ++row)
        {
            unsigned char* top = rgba + (size_t)row * rowBytes;
            unsigned char* bottom = rgba + (size_t)(height - 1 - row) * rowBytes;
            for (size_t byte = 0; byte < rowBytes; ++byte)
            {
                unsigned char swap = top[byte];
                top[byte] = bottom[byte];
                bottom[byte] = swap;
            }
        }
        // Any pending GL error, including one raised before this call, makes the result false.
        return glGetError() == GL_NO_ERROR;
    }

    int PlatformDisplayModeCountGet()
    {
        // Starts video if needed, so modes can be listed before any window exists.
        if (!VideoStart())
        {
            return 0;
        }
        int count = SDL_GetNumDisplayModes(0);
        // SDL's negative error count becomes 0.
        return count > 0 ? count : 0;
    }

    bool PlatformDisplayModeGet(int index, PlatformDisplayMode* mode)
    {
        if (mode == nullptr || index < 0 || !VideoStart())
        {
            return false;
        }
        SDL_DisplayMode source;
        if (SDL_GetDisplayMode(0, index, &source) != 0)
        {
            return false;
        }
        ModeConvert(source, mode);
        return true;
    }

    bool PlatformDesktopDisplayModeGet(PlatformDisplayMode* mode)
    {
        if (mode == nullptr || !VideoStart())
        {
            return false;
        }
        SDL_DisplayMode source;
        if (SDL_GetDesktopDisplayMode(0, &source) != 0)
        {
            return false;
        }
        ModeConvert(source, mode);
        return true;
    }

    bool PlatformDisplayWorkAreaGet(int* x, int* y, int* width, int* height)
    {
        if (!VideoStart())
        {
            return false;
        }
        SDL_Rect area;
        // The usable area of display 0, without parts the desktop reserves.
        if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        {
            return false;
        }
        if (x != nullptr)
        {
            *x = area.x;
        }
        if (y != nullptr)
        {
            *y = area.y;
        }
        if (width != nullptr)
        {
            *width = area.w;
        }
        if (height != nullptr)
        {
            *height = area.h;
        }
        return true;
    }

    bool PlatformDisplayModeChange(WindowHandle window, int modeIndex)
    {
        if (!RecordValidCheck(window))
        {
            return false;
        }
        SDL_DisplayMode mode;
        if (!DisplayModeRead(modeIndex, &mode))
        {
            return false;
        }
        if (SDL_SetWindowDisplayMode(window->window, &mode) != 0)
        {
            return false;
        }
        // Uses true fullscreen with the chosen mode, not fullscreen at desktop size. The flag is
        // set only after both the mode and the switch succeed.
        if (SDL_SetWindowFullscreen(window->window, SDL_WINDOW_FULLSCREEN) != 0)
        {
            return false;
        }
        window->fullscreen = true;
        return true;
    }

    void PlatformDisplayModeRestore(WindowHandle window)
    {
        // Does nothing unless this code had switched the window to fullscreen.
        if (RecordValidCheck(window) && window->fullscreen)
        {
            SDL_SetWindowFullscreen(window->window, 0);
            window->fullscreen = false;
        }
    }

    bool PlatformWindowFullscreenCheck(WindowHandle window)
    {
        return RecordValidCheck(window) && window->fullscreen;
    }

    void PlatformCursorShow(bool show)
    {
        // Stored first so that a window created later applies the choice even while video is down.
        cursorShown = show;
        if (PlatformVideoActiveCheck())
        {
            SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        }
    }

    bool PlatformCursorShownCheck()
    {
        return cursorShown;
    }

    void PlatformCursorConfine(WindowHandle window, PlatformCursorConfineMode mode)
    {
        if (!RecordValidCheck(window) || AutomationInputActiveCheck())
        {
            // A replayed script owns the pointer; the real one is left alone.
            return;
        }
        switch (mode)
        {
        // Grabbing plus relative mode keeps the pointer inside the window and reports only
        // relative motion.
        case PLATFORM_CURSOR_CONFINE_CENTRE:
            SDL_SetWindowGrab(window->window, SDL_TRUE);
            SDL_SetRelativeMouseMode(SDL_TRUE);
            break;
        case PLATFORM_CURSOR_CONFINE_RECTANGLE:
            // Relative mode is left first, so switching from the centre mode keeps only the grab.
            if (SDL_GetRelativeMouseMode())
            {
                SDL_SetRelativeMouseMode(SDL_FALSE);
            }
            SDL_SetWindowGrab(window->window, SDL_TRUE);
            break;
        case PLATFORM_CURSOR_CONFINE_NONE:
        default:
            if (SDL_GetRelativeMouseMode())
            {
                SDL_SetRelativeMouseMode(SDL_FALSE);
            }
            SDL_SetWindowGrab(window->window, SDL_FALSE);
            break;
        }
    }

    bool PlatformCursorPositionGet(int* x, int* y)
    {
        int px = 0;
        int py = 0;
        bool known = false;
        // With an active script the pointer is the scripted client point of the main window,
        // turned into screen coordinates. Otherwise it is the global SDL mouse. False (with 0, 0)
        // when neither applies.
        if (AutomationInputActiveCheck())
        {
            PlatformInputPointGet(&px, &py);
            PlatformWindowClientToScreen(PlatformWindowMainGet(), &px, &py);
            known = true;
        }
        else if (PlatformVideoActiveCheck())
        {
            SDL_GetGlobalMouseState(&px, &py);
            known = true;
        }
        if (x != nullptr)
        {
            *x = px;
        }
        if (y != nullptr)
        {
            *y = py;
        }
        return known;
    }

    void PlatformCursorPositionSet(int x, int y)
    {
        if (AutomationInputActiveCheck())
        {
            // The reverse of PlatformCursorPositionGet: a screen point becomes the scripted client
            // point of the main window, and the real mouse is not moved.
            PlatformWindowScreenToClient(PlatformWindowMainGet(), &x, &y);
            PlatformInputPointSet(x, y);
            return;
        }
        if (PlatformVideoActiveCheck())
        {
            SDL_WarpMouseGlobal(x, y);
        }
    }

    bool PlatformCursorInsideCheck(WindowHandle window)
    {
        if (!RecordValidCheck(window))
        {
            return false;
        }
        int x = 0;
        int y = 0;
        if (!PlatformCursorPositionGet(&x, &y))
        {
            return false;
        }
        PlatformWindowScreenToClient(window, &x, &y);
        int width = 0;
        int height = 0;
        PlatformWindowClientSizeGet(window, &width, &height);
        // The bounds are half-open, so x equal to the width is already outside.
        return x >= 0 && y >= 0 && x < width && y < height;
    }
}
