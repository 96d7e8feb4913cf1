/*
 * Gives each field of the screen parameters its default: a windowed 1024 by 768 game area,
 * letterboxed scaling (scaleMode 1), vertical sync, no multisampling, the built-in shaders, an
 * empty prepared area and a cursor hidden and pinned to the centre in full screen only.
 */
#include "graphics/ScreenParameters.h"

namespace Ambrel
{
    ScreenParameters::ScreenParameters()
    {
        texturedVertexShaderSource = nullptr;
        texturedFragmentShaderSource = nullptr;
        untexturedVertexShaderSource = nullptr;
        untexturedFragmentShaderSource = nullptr;
        fullscreen = false;
        scaleMode = 1;
        scissorDisabled = false;
        gameSize.x = 1024;
        gameSize.y = 768;
        title = "Ambrel";
        verticalSync = true;
        multisampleLevel = 0;
        screenshotKey = VK_F9;
        cursorHide = true;
        cursorClipMode = 3;
        preparedAreaShowFullscreen = false;
        preparedAreaShowWindowed = false;
        preparedArea[0] = 0;
        preparedArea[1] = 0;
        preparedArea[2] = 0;
        preparedArea[3] = 0;
        fixedScreen = false;
        // Takes the game size as it stands here, so an entry point that later changes gameSize
        // must set fixedScreenSize as well if it wants the two equal.
        fixedScreenSize = gameSize;
        iconResource = 0;
        cursorResource = 0;
        graphicsPath = "Graphics";
        graphicsPathSecondary = nullptr;
        instance = nullptr;
        windowProcedure = nullptr;
        showCommand = 0;
        menuCreate = false;
        heapId = 0;
    }
}
