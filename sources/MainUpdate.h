#pragma once

namespace Ambrel
{
    class Cursor;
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

        void QuitRequest() { quitRequested = true; }
        bool QuitCheck() const { return quitRequested; }

    protected:
        bool quitRequested;
        JSONValue* consts;
        Cursor* cursor;
    };

    extern MainUpdate theMainUpdate;
}
