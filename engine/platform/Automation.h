#pragma once

// Replay of an input script for tests, demos and bug reports.
//
// When the environment variable AMBREL_INPUT names a file, the script is read
// at the first pump pass and the real keyboard and mouse are ignored. One
// command per line, "<iteration> <command> [arguments]"; "#" starts a comment
// (the rest of the line is ignored); blank lines are skipped. The messages of
// a line are queued by the pump pass of main-loop iteration <iteration>
// (counted from 0), in file order, before the frame's work:
//
//   key <name or code> down|up        WM_KEYDOWN / WM_KEYUP and the key state
//   type <text>                       one WM_CHAR per UTF-16 unit of the UTF-8 text
//   move <x> <y>                      WM_MOUSEMOVE at that client point
//   button left|right|middle down|up  the button message at the current point
//   wheel <steps>                     WM_MOUSEWHEEL with steps * 120
//   touch down|move|up <x> <y>        WM_TOUCH, a primary touch at that client point
//   focus lose|gain                   WM_KILLFOCUS / WM_SETFOCUS
//   close                             WM_CLOSE
//   screenshot <path>                 PNG of the frame buffer after this iteration's frame
//                                     (an iteration without a frame: the next frame)
//   state                             the state handler prints its "State:" line
//   quit                              WM_CLOSE
//   widgets                           the widgets handler prints one "Widget:" line
//                                     per widget of the GUI tree
//   frame <ms>                        from this iteration on the clock advances ms per
//                                     iteration (overrides AMBREL_FRAME_MS); a script with
//                                     frame lines keeps the clock virtual from the start
//   seed <n>                          iteration 0 only: the random seed (as AMBREL_SEED)
//   time <HH:MM>                      iteration 0 only: the local time (as AMBREL_LOCAL_TIME)
//   char <code>                       the WM_CHAR(s) of one typed character, by code point
//                                     (typed text a type line cannot hold: spaces, "#")
//
// Recording (AMBREL_RECORD=file): the keyboard, mouse, touch, focus and close
// input of the run, real or replayed, is written to the file as a script as
// the pump queues it. It begins with the seed and time lines of the run
// (which are held from then on), and has a frame line wherever the frame time
// changes: while recording, the clock is virtual and advances by the measured
// time of each frame, so that a replay sees the same clock.
//
// A "#" inside a type text or a path also starts the comment.
//
// Key names are the engine's key names ("A", "Space", "LeftShift", "Plus",
// "Escape", ...; exact case) or a decimal virtual-key code 1..255. A line that
// does not parse gets a Warning naming the line and is ignored.

#include <cstdint>

namespace Ambrel
{
    enum AutomationCommandType
    {
        AUTOMATION_COMMAND_KEY = 0,         // code, down (1) / up (0)
        AUTOMATION_COMMAND_TYPE = 1,        // text
        AUTOMATION_COMMAND_MOVE = 2,        // x, y
        AUTOMATION_COMMAND_BUTTON = 3,      // button 0 left / 1 right / 2 middle, down / up
        AUTOMATION_COMMAND_WHEEL = 4,       // steps
        AUTOMATION_COMMAND_TOUCH = 5,       // phase 0 down / 1 move / 2 up, x, y
        AUTOMATION_COMMAND_FOCUS = 6,       // gain (1) / lose (0)
        AUTOMATION_COMMAND_CLOSE = 7,
        AUTOMATION_COMMAND_SCREENSHOT = 8,  // text: the path
        AUTOMATION_COMMAND_STATE = 9,
        AUTOMATION_COMMAND_QUIT = 10,
        AUTOMATION_COMMAND_WIDGETS = 11,    // (no values)
        AUTOMATION_COMMAND_FRAME = 20,      // milliseconds
        AUTOMATION_COMMAND_SEED = 21,       // the seed (as unsigned)
        AUTOMATION_COMMAND_TIME = 22,       // hour, minute
        AUTOMATION_COMMAND_CHAR = 23        // code point
    };

    enum
    {
        AUTOMATION_LINE_LENGTH_MAX = 1024,  // longer lines are malformed
        AUTOMATION_TEXT_LENGTH_MAX = 512    // bytes of a type text or screenshot path, with the zero
    };

    struct AutomationCommand
    {
        int iteration;
        int line;                 // 1-based line number in the script
        AutomationCommandType type;
        int value0;               // see AutomationCommandType
        int value1;
        int value2;
        char text[AUTOMATION_TEXT_LENGTH_MAX];
    };

    // True when AMBREL_INPUT is set (or a script was loaded by hand): the
    // real keyboard and mouse are not used.
    bool AutomationInputActiveCheck();

    // Reads a script file (replacing any script). False with a Warning when
    // the file cannot be read; malformed lines are skipped with a Warning.
    // The input counts as scripted afterwards either way.
    bool AutomationScriptLoad(const char* path);

    // Parses script text (name is used in the warnings). Returns the number of
    // commands kept.
    int AutomationScriptParse(const char* text, const char* name);

    // Parses one line without keeping it. Returns true and fills command for a
    // command line; false for blank and comment-only lines (malformed is then
    // true when the line did not parse).
    bool AutomationLineParse(const char* line, AutomationCommand* command, bool* malformed);

    // The parsed commands, ordered by iteration, file order within one.
    int AutomationCommandCountGet();
    const AutomationCommand* AutomationCommandGet(int index);

    // Forgets the script and pending screenshots and gives the real input
    // back (hooks stay installed). AMBREL_INPUT is read again at the next pump.
    void AutomationReset();

    // Key names and codes: a key name of the engine's table or a decimal code
    // 1..255; -1 otherwise.
    int AutomationKeyCodeGet(const char* nameOrCode);

    // Called by the message pump at the start of each pass: queues the
    // messages of the commands of this iteration (platform use).
    void AutomationIterationRun(int iteration);

    // The screen calls this at the end of each frame, before the buffers are
    // swapped: writes the screenshots asked for since the last frame end.
    void AutomationFrameEnd();

    // Writes RGBA pixels (rows top-down) as a PNG file; installed by the
    // graphics layer. Returns success.
    typedef bool (*AutomationScreenshotWriter)(const char* path, int width, int height, const unsigned char* rgba);
    void AutomationScreenshotWriterSet(AutomationScreenshotWriter writer);

    // Prints the "State:" line of the current game state.
    typedef void (*AutomationStateHandler)();
    void AutomationStateHandlerSet(AutomationStateHandler handler);

    // Run by the pump when a state command is taken out of the queue.
    void AutomationStateRun();

    // Prints one "Widget:" line per widget of the GUI tree (installed by the
    // game).
    typedef void (*AutomationWidgetsHandler)();
    void AutomationWidgetsHandlerSet(AutomationWidgetsHandler handler);

    // Run by the pump when a widgets command is taken out of the queue.
    void AutomationWidgetsRun();

    // Remembers a screenshot for the next AutomationFrameEnd (the pump calls
    // it when the command is taken out of the queue).
    void AutomationScreenshotRequest(const char* path);

    // Writes the script line of a command without its iteration ("key A
    // down"); the length, or -1 when the command has no line that reads back
    // as the same command.
    int AutomationLineFormat(const AutomationCommand* command, char* line, int lineSize);

    // Start-up values and clock of the script and the recording (main
    // thread; the first call reads AMBREL_INPUT and AMBREL_RECORD). Each is
    // false when neither gives the value.
    bool AutomationFrameMsGet(uint32_t* milliseconds);
    bool AutomationSeedGet(uint32_t* seed);
    bool AutomationLocalTimeGet(int* hour, int* minute);

    // Called by the message pump at the start of each pass, before the clock
    // advances: takes the frame lines of this iteration.
    void AutomationIterationBegin(int iteration);

    // Recording. AMBREL_RECORD starts it at the first use; tests may start and
    // stop it by hand. Start is false with a Warning when the file cannot be
    // written.
    bool AutomationRecordStart(const char* path);
    void AutomationRecordStop();
    bool AutomationRecordActiveCheck();
    // The clock calls this once per pass with the time it advanced by.
    void AutomationRecordFrame(uint32_t milliseconds);
    // The pump calls this for each input it queues (key, type, move, button,
    // wheel, touch, focus, close); iteration and line are not used.
    void AutomationRecordInput(const AutomationCommand* input);
}
