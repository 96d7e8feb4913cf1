#include "MainUpdate.h"

#include "MainMenu.h"
#include "core/Clock.h"
#include "core/GameStateManager.h"
#include "core/Memory.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "graphics/FadeManager.h"
#include "graphics/Screen.h"
#include "core/DebugOutput.h"
#include "core/GameState.h"
#include "platform/Automation.h"
#include "platform/PlatformTime.h"

namespace Ambrel
{
    MainUpdate theMainUpdate;

    namespace
    {
        const unsigned int fadeDuration = 500;
        const int gameStateCapacity = 32;

        // The answer to a scripted "state" request.
        void CurrentStatePrint()
        {
            GameState* current = theGameStateManager.CurrentGet();
            if (current)
                current->StatePrint();
            else
                DebugPrintf("State: none\n");
        }
    }

    MainUpdate::MainUpdate()
        : quitRequested(false), consts(nullptr)
    {
    }

    MainUpdate::~MainUpdate()
    {
    }

    void MainUpdate::Init()
    {
        quitRequested = false;
        theClock.DeltaSkip();

        // Text: TextManager::Init() comes here.

        RandomSeedSet(PlatformSystemTimeLow32Get());

        // Sprites: SpriteManager::Init() comes here.

        // Start on a black screen that clears in half a second.
        theFadeManager.Init();
        theFadeManager.ColorSet(ColorRGBA8(0, 0, 0, 255));
        theFadeManager.FadeIn(fadeDuration);

        // Animated backgrounds: AnimatedBackgroundManager::Init() comes here.
        // Cursor: created, initialised and given the image "Cursor" here.
        // GUI: GUIManager::Init(false, 5, false) comes here.

        theGameStateManager.Init(&mainMenu, gameStateCapacity, HEAP_DEFAULT);
        AutomationStateHandlerSet(CurrentStatePrint);
    }

    void MainUpdate::Update()
    {
        theGameStateManager.Update();

        int dt = theClock.FrameTimeGet();
        theFadeManager.Update(dt > 0 ? (unsigned int)dt : 0u);
        // Animated backgrounds: Update(dt) comes here.
        // GUI: Update(dt) comes here.

        theGameStateManager.StateUpdate();

        theScreen.FrameBegin();
        // Animated backgrounds: Draw comes here.
        theGameStateManager.StateDraw();
        // GUI: Draw comes here.
        // Cursor: Draw comes here.
        theFadeManager.Draw();
        theScreen.FrameEnd();
    }

    void MainUpdate::Deinit()
    {
        AutomationStateHandlerSet(nullptr);
        theGameStateManager.Deinit();
        // GUI: Deinit comes here.
        // Sound: the stream is dropped here.
        // Animated backgrounds: Deinit comes here.
        theFadeManager.Deinit();
        // Cursor: deinitialised and freed here.
        // Sprites: Deinit comes here.
        // Text: Deinit comes here.
    }

    void MainUpdate::ConstsLoad()
    {
        ConstsUnload();
        consts = JSONParser::Load("Scripts/Consts", theFileManager, HEAP_DEFAULT, HEAP_TEMP);
    }

    void MainUpdate::ConstsUnload()
    {
        delete consts;
        consts = nullptr;
    }
}
