// layerview: shows one GUI layer of a data folder in the engine's window,
// for game makers who edit layer files.
//
//     layerview [--gui-scripting] <data folder> <layer name> [--json <editor path> <file> <schema file> <type>]
//
// The window is the game's: the same start-up, main loop, fade-in, cursor
// and automation (AMBREL_INPUT scripts, screenshots, "widgets", frame, seed
// and time). The layer GUI/<layer name>/Widgets.json of the data folder's
// graphics folders is pushed with its "Enter" transition and GUI scripting
// off, as in the game. Edit the file, switch back to the window, and the
// layer is built again. Escape or closing the window ends the viewer.
//
// With --json, the JSONEditor widget at <editor path> edits the JSON file
// <file> by the schema file's type <type> and writes it back after every
// change (see JSONFileEditor.h).
//
// With --gui-scripting the GUI starts with its Lua support on: every widget
// gets its table (GUI.<Layer>.<Widget>), the layer's "Scripts.lua" runs
// when the layer is built, widgets call its event functions (OnClick,
// OnValueChange, ...) and scripts reach widgets through the GUI functions
// (GUILabelTextSet, GUIToggleButtonOnGet, ...).
//
// The "state" script command prints "State: layer=<name>" and the value of
// every widget of the layer that has one (see LayerViewState.h).

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "JSONFileEditor.h"
#include "LayerViewState.h"
#include "MainLoop.h"
#include "MainUpdate.h"
#include "Program.h"
#include "core/Clock.h"
#include "core/Memory.h"
#include "graphics/Screen.h"

using namespace Ambrel;

namespace
{
    LayerViewState layerViewState;
    JSONFileEditor jsonFileEditor;

    bool FolderCheck(const std::string& path)
    {
        struct stat info;
        return (stat(path.c_str(), &info) == 0) && S_ISDIR(info.st_mode);
    }
}

int main(int argc, char** argv)
{
    bool scripting = (argc > 1) && (std::string(argv[1]) == "--gui-scripting");
    if (scripting)
    {
        argc--;
        argv++;
    }
    bool jsonEdit = (argc == 8) && (std::string(argv[3]) == "--json");
    if (((argc != 3) && !jsonEdit) || !argv[2][0])
    {
        std::fprintf(stderr, "usage: layerview [--gui-scripting] <data folder> <layer name> [--json <editor path> <file> <schema file> <type>]\n");
        return 2;
    }
    std::string dataRoot = argv[1];
    if (!FolderCheck(dataRoot))
    {
        std::fprintf(stderr, "layerview: no data folder at \"%s\"\n", argv[1]);
        return 1;
    }
    if (dataRoot.back() != '/')
        dataRoot += '/';

    theClock.Init();
    theMemory.Init();
    theMemory.LoggingStart();

    layerViewState.LayerNameSet(argv[2]);
    theMainUpdate.FirstStateSet(&layerViewState);
    // GUI scripting stays off, as in the game, unless asked for.
    theMainUpdate.GUIScriptingSet(scripting);
    if (jsonEdit)
        layerViewState.JSONFileEditorSet(&jsonFileEditor);
    theProgram.StartUp(dataRoot.c_str());
    // After start-up, so that a file that cannot be read is reported in the
    // log; the editor gets the document once the layer shows it.
    if (jsonEdit)
        jsonFileEditor.Init(argv[4], argv[5], argv[6], argv[7]);

    MainLoop mainLoop;
    mainLoop.Start(theScreen.ActiveCheck());
    while (!theMainUpdate.QuitCheck())
    {
        if (!mainLoop.IterationRun())
            break;
    }

    theProgram.ShutDown();
    theMemory.Deinit();
    return mainLoop.ExitCodeGet();
}
