#pragma once

namespace Ambrel
{
    class Cursor;
    class GameState;
    class JSONValue;

    // The application record: brings up the game-level managers, runs one
    // frame of work in its fixed order, and holds the quit request and the
    // constants document.
    class MainUpdate
    {
    public:
        MainUpdate();
        ~MainUpdate();

        void Init();
        void Update();
        void Deinit();

        // Loads "Scripts/Consts" through theFileManager and keeps its root.
        void ConstsLoad();
        // Destroys the constants document.
        void ConstsUnload();
        // The constants document, or null when it could not be loaded.
        JSONValue* ConstsGet() const { return consts; }
        // The drawn cursor, or null before Init and after Deinit.
        Cursor* CursorGet() const { return cursor; }

        // Before Init: the first game state (the title menu when not set)
        // and whether the GUI runs with scripting (off in the game). The
        // layer viewer starts on its own state this way.
        void FirstStateSet(GameState* state) { firstState = state; }
        void GUIScriptingSet(bool on) { guiScripting = on; }

        void QuitRequest() { quitRequested = true; }
        bool QuitCheck() const { return quitRequested; }

    protected:
        bool quitRequested;
        GameState* firstState;
        bool guiScripting;
        JSONValue* consts;
        Cursor* cursor;
    };

    extern MainUpdate theMainUpdate;
}
