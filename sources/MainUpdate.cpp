/*
 * Starts, runs and shuts down the global managers in a fixed order. Init brings up text, random
 * seed, sprites, a fade from black, the background, the cursor and the GUI, then enters the first
 * game state and hooks the automation requests. Each Update first applies pending state changes,
 * then advances the timed managers and the current state, and finally draws back to front with the
 * fade on top. Deinit clears the hooks and tears the managers down. The constants JSON is loaded
 * and freed on demand through consts.
 */
#include "MainUpdate.h"

#include "MainMenu.h"
#include "GUI/GUIManager.h"
#include "core/Clock.h"
#include "core/GameStateManager.h"
#include "core/Memory.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "data/TextManager.h"
#include "graphics/AnimatedBackgroundManager.h"
#include "graphics/FadeManager.h"
#include "graphics/Screen.h"
#include "graphics/SpriteManager.h"
#include "input/Cursor.h"
#include "sound/SoundManagerOpenAL.h"
#include "core/DebugOutput.h"
#include "core/GameState.h"
#include "platform/Automation.h"
#include "platform/PlatformTime.h"

namespace Ambrel
{
    MainUpdate theMainUpdate;

    namespace
    {
        // Fade length in milliseconds, used for the start-up fade-in.
        const unsigned int fadeDuration = 500;
        // Game state capacity passed to the state manager.
        const int gameStateCapacity = 32;

        // The answer to a scripted "widgets" request.
        void WidgetsPrint()
        {
            theGUIManager.WidgetsPrint();
        }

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
        : quitRequested(false), firstState(nullptr), guiScripting(false), consts(nullptr), cursor(nullptr)
    {
    }

    MainUpdate::~MainUpdate()
    {
    }

    void MainUpdate::Init()
    {
        quitRequested = false;
        // The time spent in start-up is not counted as the first frame's delta.
        theClock.DeltaSkip();

        theTextManager.Init();

        // Seeding from the low 32 bits of the system time gives each run a different sequence.
        RandomSeedSet(PlatformSystemTimeLow32Get());

        theSpriteManager.Init();

        // Start on a black screen that clears in half a second.
        theFadeManager.Init();
        theFadeManager.ColorSet(ColorRGBA8(0, 0, 0, 255));
        theFadeManager.FadeIn(fadeDuration);

        theAnimatedBackgroundManager.Init();
        // Heap-allocated here and deleted in Deinit, which also nulls the pointer.
        cursor = AMBREL_NEW(HEAP_DEFAULT) Cursor();
        cursor->Init();
        cursor->ImageSet("Cursor");
        // One mouse pointer, the gamepad focus slots (clamped to 4), no Lua
        // in the game.
        theGUIManager.Init(false, 5, guiScripting);

        // A firstState set before Init replaces the menu as the starting state.
        theGameStateManager.Init(firstState ? firstState : &mainMenu, gameStateCapacity, HEAP_DEFAULT);
        AutomationStateHandlerSet(CurrentStatePrint);
        AutomationWidgetsHandlerSet(WidgetsPrint);
    }

    void MainUpdate::Update()
    {
        theGameStateManager.Update();

        int dt = theClock.FrameTimeGet();
        // A negative frame time is clamped to 0 for the managers that take it unsigned; the GUI
        // gets the raw value.
        theFadeManager.Update(dt > 0 ? (unsigned int)dt : 0u);
        theAnimatedBackgroundManager.Update(dt > 0 ? dt : 0);
        theGUIManager.Update(dt);

        theGameStateManager.StateUpdate();

        theScreen.FrameBegin();
        theAnimatedBackgroundManager.Draw();
        theGameStateManager.StateDraw();
        theGUIManager.Draw();
        if (cursor)
            cursor->Draw();
        // Drawn after the GUI and cursor so the fade covers everything; Init starts it fully
        // opaque black, alpha 255.
        theFadeManager.Draw();
        theScreen.FrameEnd();
    }

    void MainUpdate::Deinit()
    {
        // Hooks go first so no automation request reaches states that are being torn down.
        AutomationStateHandlerSet(nullptr);
        AutomationWidgetsHandlerSet(nullptr);
        theGameStateManager.Deinit();
        theGUIManager.Deinit();
        theSoundManager.StreamDrop();
        theAnimatedBackgroundManager.Deinit();
        theFadeManager.Deinit();
        if (cursor)
        {
            cursor->Deinit();
            delete cursor;
            cursor = nullptr;
        }
        theSpriteManager.Deinit();
        theTextManager.Deinit();
    }

    void MainUpdate::ConstsLoad()
    {
        // Unloading first keeps a reload from leaking the previous document.
        ConstsUnload();
        consts = JSONParser::Load("Scripts/Consts", theFileManager, HEAP_DEFAULT, HEAP_TEMP);
    }

    void MainUpdate::ConstsUnload()
    {
        // Deleting null does nothing, so unloading twice is harmless.
        delete consts;
        consts = nullptr;
    }
}
