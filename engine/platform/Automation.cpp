/*
 * Reads a line-based input script (iteration number, command, arguments), keeps its commands in a
 * table sorted by iteration, and replays them into the platform's queued input as the message pump
 * reaches each iteration. It can also record live input in the same line format, so a recording
 * can be replayed. StartCheck runs once, on the first call that needs it, and takes the script and
 * recording paths from the platform environment. At the start of a pump pass
 * AutomationIterationBegin applies frame-time lines, AutomationIterationRun then posts that
 * iteration's input, and AutomationFrameEnd writes any screenshots requested during the frame.
 * Seed and time lines, or the values held by an open recording, give the game fixed start-up
 * values, while state, widgets and screenshot commands run later through queued calls that carry a
 * generation number.
 */
#include "platform/Automation.h"

#include "platform/PlatformEnvironment.h"
#include "platform/PlatformMessagePump.h"
#include "platform/PlatformTime.h"
#include "platform/PlatformWindow.h"
#include "platform/VirtualKeyNames.h"
#include "core/DebugOutput.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>

// The script lives from the first pump pass to the end of the process, below
// the engine's heaps (it is read before anything asks for memory logging and
// must not show up in leak reports), so its storage comes straight from the C
// library.

namespace Ambrel
{
    namespace
    {
        // The script's commands, sorted by iteration once AutomationScriptParse finishes; grown
        // with realloc and released only by CommandsFree.
        AutomationCommand* commands = nullptr;
        int commandCount = 0;
        int commandCapacity = 0;
        // Index of the first command AutomationIterationRun has not yet run or skipped; it only
        // moves forward, so the table must stay sorted.
        int commandNext = 0;
        // Bumped by every CommandsFree; queued calls compare it with the value they carry, so a
        // call posted for an older script finds a mismatch and does nothing.
        int scriptGeneration = 0;
        // Set once StartCheck has looked at the environment or a script was parsed directly;
        // AutomationReset clears it so the environment is read again.
        bool environmentChecked = false;
        // A script was parsed, even an empty or unreadable one; AutomationInputActiveCheck reports
        // this.
        bool scripted = false;

        // Start-up values and the clock of the script: seed and time lines
        // (iteration 0) and frame lines.
        bool scriptSeedSet = false;
        uint32_t scriptSeed = 0;
        bool scriptTimeSet = false;
        int scriptHour = 0;
        int scriptMinute = 0;
        bool scriptFrameSet = false;  // the script has frame lines: the clock is virtual from the start
        uint32_t scriptFrameMs = 0;   // the frame time in force
        int frameNext = 0;            // the next command IterationBegin looks at

        // The recording (AMBREL_RECORD).
        FILE* recordFile = nullptr;
        // The values written at the top of the recording; while it is open, AutomationSeedGet and
        // AutomationLocalTimeGet return them when the script sets none.
        uint32_t recordSeed = 0;
        int recordHour = 0;
        int recordMinute = 0;
        // The last frame line written, so AutomationRecordFrame writes a new one only when the
        // frame time changes.
        bool recordFrameWritten = false;
        uint32_t recordFrameMs = 0;

        AutomationScreenshotWriter screenshotWriter = nullptr;
        AutomationStateHandler stateHandler = nullptr;
        AutomationWidgetsHandler widgetsHandler = nullptr;

        // Screenshot paths requested during the current frame; AutomationFrameEnd writes them all
        // from one frame-buffer read and empties the list. A ninth request in one frame is dropped
        // with a warning.
        const int screenshotPendingMax = 8;
        char screenshotPending[screenshotPendingMax][AUTOMATION_TEXT_LENGTH_MAX];
        int screenshotPendingCount = 0;

        // Newline is not among these because AutomationScriptParse splits the text into lines
        // before anything here sees it.
        bool SpaceCheck(char character)
        {
            return character == ' ' || character == '\t' || character == '\r' || character == '\v' || character == '\f';
        }

        // Cuts the next whitespace-separated token out of *cursor.
        bool TokenNext(const char*& cursor, char* token, int tokenSize)
        {
            while (SpaceCheck(*cursor))
            {
                ++cursor;
            }
            // Only whitespace left: false with the token untouched, which callers treat as a
            // missing argument.
            if (*cursor == 0)
            {
                return false;
            }
            int length = 0;
            while (*cursor != 0 && !SpaceCheck(*cursor))
            {
                // The whole token is consumed even when it does not fit, counting past tokenSize -
                // 1 without writing, so the length test below sees its true size. With tokenSize
                // 32 a 31-character token fits; a 32-character one returns false with an empty
                // token.
                if (length < tokenSize - 1)
                {
                    token[length] = *cursor;
                }
                ++length;
                ++cursor;
            }
            if (length >= tokenSize)
            {
                token[0] = 0;
                return false;  // too long to be anything valid
            }
            token[length] = 0;
            return true;
        }

        // Commands that take no further argument end with this test, so trailing words such as
        // "close now" make the line malformed.
        bool RestEmptyCheck(const char* cursor)
        {
            while (SpaceCheck(*cursor))
            {
                ++cursor;
            }
            return *cursor == 0;
        }

        // The rest of the line without the leading and trailing whitespace.
        bool RestGet(const char* cursor, char* text, int textSize)
        {
            while (SpaceCheck(*cursor))
            {
                ++cursor;
            }
            int length = (int)strlen(cursor);
            while (length > 0 && SpaceCheck(cursor[length - 1]))
            {
                --length;
            }
            // An empty rest fails, so "type" and "screenshot" need text; text with no room left
            // for the terminator fails rather than being cut.
            if (length == 0 || length >= textSize)
            {
                return false;
            }
            memcpy(text, cursor, (size_t)length);
            text[length] = 0;
            return true;
        }

        bool IntegerParse(const char* token, long minimum, long maximum, int* value)
        {
            // Accepts an optional sign and then decimal digits only; the leading-digit test
            // rejects strings strtol would take after skipping whitespace, and the end test
            // rejects trailing characters, so "12x", " 5" and "-" all fail.
            if (token[0] == 0)
            {
                return false;
            }
            const char* digits = token;
            if (*digits == '-' || *digits == '+')
            {
                ++digits;
            }
            if (*digits < '0' || *digits > '9')
            {
                return false;
            }
            errno = 0;
            char* end = nullptr;
            long parsed = strtol(token, &end, 10);
            // errno catches values beyond the range of long before the range test; "40000" with
            // the move range -32768..32767 parses but fails the maximum.
            if (errno != 0 || end == nullptr || *end != 0 || parsed < minimum || parsed > maximum)
            {
                return false;
            }
            *value = (int)parsed;
            return true;
        }

        bool Utf8ValidCheck(const char* text)
        {
            // The loop relies on PlatformUtf8Decode advancing cursor past each sequence it
            // decodes; a negative result marks the whole text invalid.
            const unsigned char* cursor = (const unsigned char*)text;
            while (*cursor != 0)
            {
                if (PlatformUtf8Decode(cursor) < 0)
                {
                    return false;
                }
            }
            return true;
        }

        bool DownUpParse(const char* token, int* down)
        {
            // Down gives 1 and up gives 0; any other word, capitalised ones included, fails.
            if (strcmp(token, "down") == 0)
            {
                *down = 1;
                return true;
            }
            if (strcmp(token, "up") == 0)
            {
                *down = 0;
                return true;
            }
            return false;
        }

        // Parses what follows the iteration. False when malformed.
        bool CommandParse(const char* cursor, AutomationCommand* command)
        {
            // The 31-character name buffer makes a longer word fail in TokenNext instead of
            // matching a truncated name. value0, value1, value2 and text mean different things per
            // type, and CommandRun and AutomationLineFormat read them with the same layout.
            char name[32];
            char token[64];
            if (!TokenNext(cursor, name, (int)sizeof(name)))
            {
                return false;
            }
            if (strcmp(name, "key") == 0)
            {
                command->type = AUTOMATION_COMMAND_KEY;
                if (!TokenNext(cursor, token, (int)sizeof(token)))
                {
                    return false;
                }
                // A name from the virtual key table or a decimal code 1..255; -1 for anything else
                // fails the line.
                command->value0 = AutomationKeyCodeGet(token);
                if (command->value0 < 0 || !TokenNext(cursor, token, (int)sizeof(token)) ||
                    !DownUpParse(token, &command->value1))
                {
                    return false;
                }
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "type") == 0)
            {
                command->type = AUTOMATION_COMMAND_TYPE;
                return RestGet(cursor, command->text, (int)sizeof(command->text)) && Utf8ValidCheck(command->text);
            }
            if (strcmp(name, "move") == 0 || strcmp(name, "touch") == 0)
            {
                // Only "move" and "touch" reach here, so the first letter tells them apart. Touch
                // moves the point into value1 and value2 because value0 holds the phase: 0 down, 1
                // move, 2 up.
                bool touch = name[0] == 't';
                command->type = touch ? AUTOMATION_COMMAND_TOUCH : AUTOMATION_COMMAND_MOVE;
                int* x = &command->value0;
                int* y = &command->value1;
                if (touch)
                {
                    if (!TokenNext(cursor, token, (int)sizeof(token)))
                    {
                        return false;
                    }
                    if (strcmp(token, "down") == 0)
                    {
                        command->value0 = 0;
                    }
                    else if (strcmp(token, "move") == 0)
                    {
                        command->value0 = 1;
                    }
                    else if (strcmp(token, "up") == 0)
                    {
                        command->value0 = 2;
                    }
                    else
                    {
                        return false;
                    }
                    x = &command->value1;
                    y = &command->value2;
                }
                // Client points travel as signed 16-bit halves of lParam.
                if (!TokenNext(cursor, token, (int)sizeof(token)) || !IntegerParse(token, -32768, 32767, x))
                {
                    return false;
                }
                if (!TokenNext(cursor, token, (int)sizeof(token)) || !IntegerParse(token, -32768, 32767, y))
                {
                    return false;
                }
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "button") == 0)
            {
                command->type = AUTOMATION_COMMAND_BUTTON;
                if (!TokenNext(cursor, token, (int)sizeof(token)))
                {
                    return false;
                }
                if (strcmp(token, "left") == 0)
                {
                    command->value0 = 0;
                }
                else if (strcmp(token, "right") == 0)
                {
                    command->value0 = 1;
                }
                else if (strcmp(token, "middle") == 0)
                {
                    command->value0 = 2;
                }
                else
                {
                    return false;
                }
                if (!TokenNext(cursor, token, (int)sizeof(token)) || !DownUpParse(token, &command->value1))
                {
                    return false;
                }
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "wheel") == 0)
            {
                // WHEEL_DELTA is 120 and integer division truncates toward zero, so the accepted
                // range is -273..273 steps; 273 steps become 32760.
                command->type = AUTOMATION_COMMAND_WHEEL;
                // steps * 120 must fit the signed 16-bit high word of wParam.
                if (!TokenNext(cursor, token, (int)sizeof(token)) ||
                    !IntegerParse(token, -32768 / WHEEL_DELTA, 32767 / WHEEL_DELTA, &command->value0))
                {
                    return false;
                }
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "focus") == 0)
            {
                command->type = AUTOMATION_COMMAND_FOCUS;
                if (!TokenNext(cursor, token, (int)sizeof(token)))
                {
                    return false;
                }
                if (strcmp(token, "gain") == 0)
                {
                    command->value0 = 1;
                }
                else if (strcmp(token, "lose") == 0)
                {
                    command->value0 = 0;
                }
                else
                {
                    return false;
                }
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "screenshot") == 0)
            {
                // The path is the trimmed rest of the line; unlike type text it is not checked as
                // UTF-8.
                command->type = AUTOMATION_COMMAND_SCREENSHOT;
                return RestGet(cursor, command->text, (int)sizeof(command->text));
            }
            if (strcmp(name, "close") == 0)
            {
                command->type = AUTOMATION_COMMAND_CLOSE;
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "state") == 0)
            {
                command->type = AUTOMATION_COMMAND_STATE;
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "quit") == 0)
            {
                command->type = AUTOMATION_COMMAND_QUIT;
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "widgets") == 0)
            {
                command->type = AUTOMATION_COMMAND_WIDGETS;
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "frame") == 0 || strcmp(name, "char") == 0)
            {
                // Only "frame" and "char" reach here, so the first letter decides. Signs are
                // rejected outright because IntegerParse accepts "+". A frame of 0 ms passes, a
                // char of 0 does not; "char 55296" (0xD800) fails as a surrogate and "char 233"
                // passes.
                bool frame = name[0] == 'f';
                command->type = frame ? AUTOMATION_COMMAND_FRAME : AUTOMATION_COMMAND_CHAR;
                // A frame of up to an hour; a character of the Unicode range
                // that is no surrogate half.
                long maximum = frame ? 3600000L : 0x10FFFFL;
                if (!TokenNext(cursor, token, (int)sizeof(token)) || token[0] == '-' || token[0] == '+' ||
                    !IntegerParse(token, frame ? 0 : 1, maximum, &command->value0) ||
                    (!frame && command->value0 >= 0xD800 && command->value0 <= 0xDFFF))
                {
                    return false;
                }
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "seed") == 0)
            {
                command->type = AUTOMATION_COMMAND_SEED;
                // Read as unsigned 64-bit so the whole 0..4294967295 range is accepted, then kept
                // bit for bit in the int value0: 4000000000 is stored as -294967296 and
                // AutomationLineFormat prints it back with %u as 4000000000.
                if (!TokenNext(cursor, token, (int)sizeof(token)) || token[0] < '0' || token[0] > '9')
                {
                    return false;
                }
                errno = 0;
                char* end = nullptr;
                unsigned long long seed = strtoull(token, &end, 10);
                if (errno != 0 || end == nullptr || *end != 0 || seed > 0xFFFFFFFFull)
                {
                    return false;
                }
                command->value0 = (int)(uint32_t)seed;
                return RestEmptyCheck(cursor);
            }
            if (strcmp(name, "time") == 0)
            {
                command->type = AUTOMATION_COMMAND_TIME;
                // HH:MM (one-digit hours too), 00:00 to 23:59.
                if (!TokenNext(cursor, token, (int)sizeof(token)))
                {
                    return false;
                }
                // Examples: "9:05" gives 9 and 5; "09:5" fails because two digits must follow the
                // colon; "123:00" fails the two-digit hour limit; "24:00" fails the hour test;
                // "12:60" fails because the tens of minutes must be 0 to 5.
                const char* colon = strchr(token, ':');
                if (colon == nullptr || colon == token || colon - token > 2 || strlen(colon + 1) != 2)
                {
                    return false;
                }
                int hour = 0;
                for (const char* digit = token; digit < colon; ++digit)
                {
                    if (*digit < '0' || *digit > '9')
                    {
                        return false;
                    }
                    hour = hour * 10 + (*digit - '0');
                }
                if (colon[1] < '0' || colon[1] > '5' || colon[2] < '0' || colon[2] > '9' || hour > 23)
                {
                    return false;
                }
                command->value0 = hour;
                command->value1 = (colon[1] - '0') * 10 + (colon[2] - '0');
                return RestEmptyCheck(cursor);
            }
            return false;
        }

        bool CommandAdd(const AutomationCommand& command)
        {
            if (commandCount >= commandCapacity)
            {
                // Capacity runs 16, 48, 112 and so on; when realloc fails the old table and count
                // stay as they were and the caller stops reading the script.
                int capacity = commandCapacity * 2 + 16;
                void* grown = realloc(commands, sizeof(AutomationCommand) * (size_t)capacity);
                if (grown == nullptr)
                {
                    return false;
                }
                commands = (AutomationCommand*)grown;
                commandCapacity = capacity;
            }
            // Appended in file order; ScriptParse orders them by iteration
            // once at the end (inserting in order would move the whole table
            // for every line of a script written downwards).
            commands[commandCount] = command;
            ++commandCount;
            return true;
        }

        bool CommandIterationLess(const AutomationCommand& left, const AutomationCommand& right)
        {
            return left.iteration < right.iteration;
        }

        void CommandsFree()
        {
            // Also drops the start-up values and frame clock taken from the old script, so nothing
            // from it outlives a new parse.
            free(commands);
            commands = nullptr;
            commandCount = 0;
            commandCapacity = 0;
            commandNext = 0;
            ++scriptGeneration;
            scriptSeedSet = false;
            scriptTimeSet = false;
            scriptFrameSet = false;
            scriptFrameMs = 0;
            frameNext = 0;
        }

        // Queued-call payload: generation in the high bits, index in the low.
        intptr_t QueuedValueMake(int index)
        {
            // Example: generation 3 and index 5 give (3 << 32) | 5. The generation is masked to 31
            // bits so the shifted value stays non-negative.
            return (intptr_t)(((int64_t)(scriptGeneration & 0x7FFFFFFF) << 32) | (int64_t)(uint32_t)index);
        }

        const AutomationCommand* QueuedCommandGet(intptr_t value)
        {
            int generation = (int)(((int64_t)value >> 32) & 0x7FFFFFFF);
            int index = (int)(uint32_t)((int64_t)value & 0xFFFFFFFF);
            // A generation mismatch means CommandsFree ran since the call was posted; the index
            // test also guards against a table that has since shrunk.
            if (generation != (scriptGeneration & 0x7FFFFFFF) || index < 0 || index >= commandCount)
            {
                return nullptr;
            }
            return &commands[index];
        }

        void QueuedStateRun(intptr_t value)
        {
            if (QueuedCommandGet(value) != nullptr)
            {
                AutomationStateRun();
            }
        }

        void QueuedWidgetsRun(intptr_t value)
        {
            if (QueuedCommandGet(value) != nullptr)
            {
                AutomationWidgetsRun();
            }
        }

        void QueuedScreenshotRun(intptr_t value)
        {
            // The path is read from the command table only when the call runs, so the generation
            // test must pass first: the table it was posted for may have been freed.
            const AutomationCommand* command = QueuedCommandGet(value);
            if (command != nullptr)
            {
                AutomationScreenshotRequest(command->text);
            }
        }

        // UTF-8 of a code point (no surrogates); returns the byte count.
        int CodePointEncode(unsigned int code, char* text)
        {
            // Example: 233 (0xE9) is below 0x800 and gives the two bytes 0xC3, 0xA9. At most four
            // bytes are written and no terminator; the caller adds it.
            if (code < 0x80)
            {
                text[0] = (char)code;
                return 1;
            }
            if (code < 0x800)
            {
                text[0] = (char)(0xC0 | (code >> 6));
                text[1] = (char)(0x80 | (code & 0x3F));
                return 2;
            }
            if (code < 0x10000)
            {
                text[0] = (char)(0xE0 | (code >> 12));
                text[1] = (char)(0x80 | ((code >> 6) & 0x3F));
                text[2] = (char)(0x80 | (code & 0x3F));
                return 3;
            }
            text[0] = (char)(0xF0 | (code >> 18));
            text[1] = (char)(0x80 | ((code >> 12) & 0x3F));
            text[2] = (char)(0x80 | ((code >> 6) & 0x3F));
            text[3] = (char)(0x80 | (code & 0x3F));
            return 4;
        }

        void StartCheck()
        {
            // The body runs once per reset. AutomationRecordStart calls back into StartCheck and
            // returns here because the flag is already set; AutomationScriptParse also sets it, so
            // after a direct parse neither environment path is taken up.
            if (environmentChecked)
            {
                return;
            }
            environmentChecked = true;
            const char* path = PlatformInputScriptGet();
            if (path != nullptr)
            {
                AutomationScriptLoad(path);
            }
            const char* record = PlatformRecordPathGet();
            if (record != nullptr && recordFile == nullptr)
            {
                AutomationRecordStart(record);
            }
        }

        // A type line holds the text as it is when the text has no comment
        // sign, no control character and no space at either end.
        bool TypeLineFitCheck(const char* text)
        {
            // These are exactly the texts AutomationLineParse returns unchanged, since it cuts the
            // line at the first "#" and RestGet trims whitespace at both ends; control characters
            // are excluded too, and the length must fit command->text.
            size_t length = strlen(text);
            if (length == 0 || length >= (size_t)AUTOMATION_TEXT_LENGTH_MAX || SpaceCheck(text[0]) ||
                SpaceCheck(text[length - 1]))
            {
                return false;
            }
            for (const unsigned char* cursor = (const unsigned char*)text; *cursor != 0; ++cursor)
            {
                if (*cursor < 0x20 || *cursor == 0x7F || *cursor == '#')
                {
                    return false;
                }
            }
            return Utf8ValidCheck(text);
        }

        void RecordWrite(const AutomationCommand& command)
        {
            if (recordFile == nullptr)
            {
                return;
            }
            // A command AutomationLineFormat cannot express, such as text failing TypeLineFitCheck
            // or an unnamed key code outside 1..255, is not recorded.
            char line[AUTOMATION_LINE_LENGTH_MAX];
            if (AutomationLineFormat(&command, line, (int)sizeof(line)) < 0)
            {
                return;
            }
            // Lines carry the current pump iteration so a replay posts them on the same pass; a
            // negative iteration is written as 0. Each line is flushed at once so the file holds
            // it even if the process ends abruptly.
            int iteration = PlatformMessagePumpIterationGet();
            fprintf(recordFile, "%d %s\n", iteration < 0 ? 0 : iteration, line);
            fflush(recordFile);
        }

        void CommandRun(int index)
        {
            const AutomationCommand& command = commands[index];
            WindowHandle window = PlatformWindowMainGet();
            switch (command.type)
            {
            case AUTOMATION_COMMAND_KEY:
                // value1 non-zero presses and zero releases the key.
                PlatformInputKeyQueue(window, command.value0, command.value1 != 0, false, false, -1, false);
                break;
            case AUTOMATION_COMMAND_TYPE:
                PlatformInputTextQueue(window, command.text);
                break;
            case AUTOMATION_COMMAND_MOVE:
            {
                int x = 0;
                int y = 0;
                // Move carries the absolute client point and its offset from the current input
                // point: moving from (100, 50) to (130, 40) gives a delta of (30, -10). Button
                // presses land at the current point, so a script moves first to press elsewhere.
                PlatformInputPointGet(&x, &y);
                PlatformInputMouseMoveQueue(window, command.value0, command.value1, command.value0 - x, command.value1 - y,
                                            false);
                break;
            }
            case AUTOMATION_COMMAND_BUTTON:
            {
                int x = 0;
                int y = 0;
                PlatformInputPointGet(&x, &y);
                PlatformInputMouseButtonQueue(window, command.value0, command.value1 != 0, x, y, false);
                break;
            }
            case AUTOMATION_COMMAND_WHEEL:
                // value0 counts wheel steps, scaled to WHEEL_DELTA units: 2 steps give 240.
                PlatformInputMouseWheelQueue(window, command.value0 * WHEEL_DELTA, false);
                break;
            case AUTOMATION_COMMAND_TOUCH:
                // value0 is the phase (0 down, 1 move, 2 up) and value1, value2 the client point.
                PlatformInputTouchQueue(window, command.value0, command.value1, command.value2, 1, true);
                break;
            case AUTOMATION_COMMAND_FOCUS:
                PlatformInputFocusQueue(window, command.value0 != 0);
                break;
            case AUTOMATION_COMMAND_CLOSE:
            case AUTOMATION_COMMAND_QUIT:
            {
                // Quit and close both post WM_CLOSE and are both recorded as a close line, so a
                // recorded quit replays as close.
                PlatformMessagePost(window, WM_CLOSE, 0, 0);
                AutomationCommand close = command;
                close.type = AUTOMATION_COMMAND_CLOSE;
                AutomationRecordInput(&close);
                break;
            }
            case AUTOMATION_COMMAND_SCREENSHOT:
                // These three run later as queued calls; the payload lets the call check that the
                // command table is still the one it was posted for.
                PlatformQueuedCallPost(QueuedScreenshotRun, QueuedValueMake(index));
                break;
            case AUTOMATION_COMMAND_STATE:
                PlatformQueuedCallPost(QueuedStateRun, QueuedValueMake(index));
                break;
            case AUTOMATION_COMMAND_WIDGETS:
                PlatformQueuedCallPost(QueuedWidgetsRun, QueuedValueMake(index));
                break;
            case AUTOMATION_COMMAND_CHAR:
            {
                char text[8];
                // Eight bytes hold the at most four encoded bytes plus the terminator.
                int length = CodePointEncode((unsigned int)command.value0, text);
                text[length] = 0;
                PlatformInputTextQueue(window, text);
                break;
            }
            case AUTOMATION_COMMAND_FRAME:
            case AUTOMATION_COMMAND_SEED:
            case AUTOMATION_COMMAND_TIME:
                break;  // taken at the start of the pass and at start-up
            }
        }

        void MalformedReport(const char* name, int line, const char* text)
        {
            // Lines over 80 characters show as their first 77 plus "...", which with the
            // terminator fills the 81 bytes.
            char shown[81];
            size_t length = strlen(text);
            if (length > 80)
            {
                memcpy(shown, text, 77);
                memcpy(shown + 77, "...", 4);
            }
            else
            {
                memcpy(shown, text, length + 1);
            }
            WarningPrintf("Automation::ScriptParse -- Malformed line %d of input script \"%s\" ignored\n   %s\n", line,
                          name != nullptr ? name : "", shown);
        }
    }

    bool AutomationInputActiveCheck()
    {
        // Before StartCheck has run, a script path in the environment counts as active without
        // loading it, so callers can ask before the first pump pass.
        if (!environmentChecked)
        {
            return scripted || PlatformInputScriptGet() != nullptr;
        }
        return scripted;
    }

    int AutomationKeyCodeGet(const char* nameOrCode)
    {
        if (nameOrCode == nullptr || nameOrCode[0] == 0)
        {
            return -1;
        }
        for (int index = 0; index < VIRTUAL_KEY_NAME_COUNT; ++index)
        {
            if (strcmp(virtualKeyNames[index].name, nameOrCode) == 0)
            {
                return virtualKeyNames[index].code;
            }
        }
        // Names are tried first, then one to three decimal digits in 1..255: "0" and "256" give
        // -1, and a fourth digit fails at once, so "1000" never overflows.
        int code = 0;
        for (const char* digit = nameOrCode; *digit != 0; ++digit)
        {
            if (*digit < '0' || *digit > '9' || digit - nameOrCode >= 3)
            {
                return -1;
            }
            code = code * 10 + (*digit - '0');
        }
        return code >= 1 && code <= 255 ? code : -1;
    }

    bool AutomationLineParse(const char* line, AutomationCommand* command, bool* malformed)
    {
        // Three outcomes: true with *command filled; false with *malformed false for a blank or
        // comment-only line; false with *malformed true otherwise. *command is written only on
        // success.
        bool bad = false;
        bool result = false;
        AutomationCommand parsed;
        memset(&parsed, 0, sizeof(parsed));
        if (line == nullptr)
        {
            bad = true;
        }
        else if (strlen(line) >= (size_t)AUTOMATION_LINE_LENGTH_MAX)
        {
            bad = true;
        }
        else
        {
            char buffer[AUTOMATION_LINE_LENGTH_MAX];
            strcpy(buffer, line);
            // Everything from the first "#" is a comment, so no argument, type text included, can
            // contain "#".
            char* comment = strchr(buffer, '#');
            if (comment != nullptr)
            {
                *comment = 0;
            }
            const char* cursor = buffer;
            char token[32];
            if (RestEmptyCheck(cursor))
            {
                // Blank or comment only.
            }
            else if (!TokenNext(cursor, token, (int)sizeof(token)))
            {
                bad = true;
            }
            else if (!IntegerParse(token, 0, INT_MAX - 1, &parsed.iteration) || token[0] == '-' || token[0] == '+')
            {
                bad = true;
            }
            else if (!CommandParse(cursor, &parsed))
            {
                bad = true;
            }
            else if ((parsed.type == AUTOMATION_COMMAND_SEED || parsed.type == AUTOMATION_COMMAND_TIME) && parsed.iteration != 0)
            {
                bad = true;  // start-up values: iteration 0 only
            }
            else
            {
                result = true;
            }
        }
        if (malformed != nullptr)
        {
            *malformed = bad;
        }
        if (result && command != nullptr)
        {
            *command = parsed;
        }
        return result;
    }

    int AutomationScriptParse(const char* text, const char* name)
    {
        // A new parse replaces the old script entirely and marks the run as scripted even when
        // text is null, which leaves an empty table.
        CommandsFree();
        environmentChecked = true;
        scripted = true;
        if (text == nullptr)
        {
            return 0;
        }
        // The spare byte lets a line at or over the limit be copied as exactly
        // AUTOMATION_LINE_LENGTH_MAX characters, which AutomationLineParse rejects by length, so
        // it is reported as malformed instead of being cut into something valid.
        char line[AUTOMATION_LINE_LENGTH_MAX + 1];
        int lineNumber = 0;
        const char* cursor = text;
        while (*cursor != 0)
        {
            ++lineNumber;
            const char* end = cursor;
            while (*end != 0 && *end != '\n')
            {
                ++end;
            }
            size_t length = (size_t)(end - cursor);
            bool tooLong = length >= (size_t)AUTOMATION_LINE_LENGTH_MAX;
            size_t copied = tooLong ? (size_t)AUTOMATION_LINE_LENGTH_MAX : length;
            memcpy(line, cursor, copied);
            line[copied] = 0;
            // A trailing carriage return from CRLF files is dropped before parsing and before a
            // malformed line is shown.
            if (!tooLong && copied > 0 && line[copied - 1] == '\r')
            {
                line[copied - 1] = 0;
            }
            // The last line needs no newline; the loop ends at the terminating zero.
            cursor = *end == '\n' ? end + 1 : end;

            AutomationCommand command;
            bool malformed = false;
            if (AutomationLineParse(line, &command, &malformed))
            {
                // Line numbers count from 1 and include blank and comment lines.
                command.line = lineNumber;
                if (!CommandAdd(command))
                {
                    WarningPrintf("Automation::ScriptParse -- Out of memory at line %d of input script \"%s\"\n", lineNumber,
                                  name != nullptr ? name : "");
                    break;
                }
            }
            else if (malformed)
            {
                MalformedReport(name, lineNumber, line);
            }
        }
        // The sort is stable, so commands of one iteration keep their file order and run in it;
        // the check skips the sort for scripts already written in order.
        if (!std::is_sorted(commands, commands + commandCount, CommandIterationLess))
        {
            std::stable_sort(commands, commands + commandCount, CommandIterationLess);
        }
        // In sorted order a later seed or time line replaces an earlier one.
        for (int index = 0; index < commandCount; ++index)
        {
            const AutomationCommand& command = commands[index];
            if (command.type == AUTOMATION_COMMAND_SEED)
            {
                scriptSeedSet = true;
                scriptSeed = (uint32_t)command.value0;
            }
            else if (command.type == AUTOMATION_COMMAND_TIME)
            {
                scriptTimeSet = true;
                scriptHour = command.value0;
                scriptMinute = command.value1;
            }
            else if (command.type == AUTOMATION_COMMAND_FRAME && !scriptFrameSet)
            {
                // Frame lines keep the clock virtual from the start; before
                // the first one it moves as AMBREL_FRAME_MS says.
                scriptFrameSet = true;
                scriptFrameMs = PlatformFrameMsGet();
            }
        }
        return commandCount;
    }

    bool AutomationScriptLoad(const char* path)
    {
        if (path == nullptr)
        {
            // A null path becomes an empty one, which fails to open and so ends as an empty script
            // with a warning.
            path = "";
        }
        FILE* file = fopen(path, "rb");
        char* text = nullptr;
        bool loaded = false;
        if (file != nullptr)
        {
            size_t size = 0;
            size_t capacity = 0;
            for (;;)
            {
                // Room is kept for a whole 4096-byte read plus the terminator; capacity grows
                // 8192, 24576, 57344 and so on.
                if (size + 4096 + 1 > capacity)
                {
                    size_t grownCapacity = capacity * 2 + 8192;
                    char* grown = (char*)realloc(text, grownCapacity);
                    if (grown == nullptr)
                    {
                        break;
                    }
                    text = grown;
                    capacity = grownCapacity;
                }
                size_t read = fread(text + size, 1, 4096, file);
                size += read;
                // A short read means end of file or an error; only a clean end marks the text
                // loaded. A failed realloc breaks out with loaded still false.
                if (read < 4096)
                {
                    loaded = ferror(file) == 0;
                    break;
                }
            }
            fclose(file);
            if (text != nullptr)
            {
                text[size] = 0;
                // A zero byte inside the file ends the script there.
            }
        }
        if (!loaded)
        {
            WarningPrintf("Automation::ScriptLoad -- Unable to read input script \"%s\"\n", path);
            AutomationScriptParse(nullptr, path);
            free(text);
            return false;
        }
        AutomationScriptParse(text, path);
        free(text);
        return true;
    }

    int AutomationCommandCountGet()
    {
        return commandCount;
    }

    const AutomationCommand* AutomationCommandGet(int index)
    {
        // The pointer stays valid only until the next parse or reset frees the table.
        if (index < 0 || index >= commandCount)
        {
            return nullptr;
        }
        return &commands[index];
    }

    void AutomationReset()
    {
        // Back to the state before start-up: no script, no recording, and StartCheck reads the
        // environment again on next use. The installed writer and handlers stay.
        CommandsFree();
        AutomationRecordStop();
        environmentChecked = false;
        scripted = false;
        screenshotPendingCount = 0;
    }

    void AutomationIterationBegin(int iteration)
    {
        StartCheck();
        // Uses its own cursor, frameNext, apart from commandNext, and applies every frame line up
        // to and including this iteration; other types are only stepped over. With "0 frame 16"
        // and "100 frame 33", passes 0 to 99 see 16 ms and pass 100 onward sees 33 ms.
        while (frameNext < commandCount && commands[frameNext].iteration <= iteration)
        {
            if (commands[frameNext].type == AUTOMATION_COMMAND_FRAME)
            {
                scriptFrameMs = (uint32_t)commands[frameNext].value0;
            }
            ++frameNext;
        }
    }

    void AutomationIterationRun(int iteration)
    {
        StartCheck();
        while (commandNext < commandCount && commands[commandNext].iteration < iteration)
        {
            ++commandNext;  // iterations that have passed (a script loaded late)
        }
        // commandNext never moves back, so an iteration that is skipped runs none of its commands
        // and one that is reached twice runs them once.
        while (commandNext < commandCount && commands[commandNext].iteration == iteration)
        {
            CommandRun(commandNext);
            ++commandNext;
        }
    }

    void AutomationScreenshotRequest(const char* path)
    {
        // The path is copied into a slot, so the caller's string need not outlive the call; a path
        // longer than a slot is cut by snprintf.
        if (path == nullptr || path[0] == 0)
        {
            return;
        }
        if (screenshotPendingCount >= screenshotPendingMax)
        {
            WarningPrintf("Automation::ScreenshotRequest -- Too many screenshots in one frame; \"%s\" not taken\n", path);
            return;
        }
        snprintf(screenshotPending[screenshotPendingCount], sizeof(screenshotPending[0]), "%s", path);
        ++screenshotPendingCount;
    }

    void AutomationFrameEnd()
    {
        if (screenshotPendingCount == 0)
        {
            return;
        }
        // The count is cleared before any writer runs; every request pending now is served from
        // this one read.
        int count = screenshotPendingCount;
        screenshotPendingCount = 0;
        WindowHandle window = PlatformWindowMainGet();
        int width = 0;
        int height = 0;
        PlatformWindowDrawableSizeGet(window, &width, &height);
        unsigned char* pixels = nullptr;
        // Four bytes per pixel; without a window or with an empty drawable nothing is allocated,
        // and each pending path then gets a warning instead of a file.
        if (window != nullptr && width > 0 && height > 0)
        {
            pixels = (unsigned char*)malloc((size_t)width * (size_t)height * 4);
        }
        bool read = pixels != nullptr && PlatformWindowPixelsRead(window, 0, 0, width, height, pixels);
        for (int index = 0; index < count; ++index)
        {
            const char* path = screenshotPending[index];
            if (!read)
            {
                WarningPrintf("Automation::FrameEnd -- Unable to read the frame buffer; screenshot \"%s\" not written\n", path);
            }
            else if (screenshotWriter == nullptr)
            {
                WarningPrintf("Automation::FrameEnd -- No screenshot writer installed; screenshot \"%s\" not written\n", path);
            }
            else if (!screenshotWriter(path, width, height, pixels))
            {
                WarningPrintf("Automation::FrameEnd -- Unable to write screenshot \"%s\"\n", path);
            }
        }
        free(pixels);
    }

    void AutomationScreenshotWriterSet(AutomationScreenshotWriter writer)
    {
        screenshotWriter = writer;
    }

    void AutomationStateHandlerSet(AutomationStateHandler handler)
    {
        stateHandler = handler;
    }

    void AutomationStateRun()
    {
        if (stateHandler == nullptr)
        {
            WarningPrintf("Automation::StateRun -- No state handler installed\n");
            return;
        }
        stateHandler();
    }

    void AutomationWidgetsHandlerSet(AutomationWidgetsHandler handler)
    {
        widgetsHandler = handler;
    }

    void AutomationWidgetsRun()
    {
        if (widgetsHandler == nullptr)
        {
            WarningPrintf("Automation::WidgetsRun -- No widgets handler installed\n");
            return;
        }
        widgetsHandler();
    }

    int AutomationLineFormat(const AutomationCommand* command, char* line, int lineSize)
    {
        static const char* const buttonNames[3] = {"left", "right", "middle"};
        static const char* const touchNames[3] = {"down", "move", "up"};
        if (command == nullptr || line == nullptr || lineSize <= 0)
        {
            return -1;
        }
        // Produces a line without the iteration number, in the syntax AutomationLineParse reads
        // back; -1 stays for an unknown type or values the syntax cannot hold.
        int length = -1;
        const int value0 = command->value0;
        const int value1 = command->value1;
        switch (command->type)
        {
        case AUTOMATION_COMMAND_KEY:
        {
            const char* keyName = nullptr;
            // The first table entry with the code wins, so a code with several names is written
            // under the earliest; unnamed codes 1..255 fall back to the number.
            for (int index = 0; index < VIRTUAL_KEY_NAME_COUNT && keyName == nullptr; ++index)
            {
                if (virtualKeyNames[index].code == value0)
                {
                    keyName = virtualKeyNames[index].name;
                }
            }
            const char* direction = value1 != 0 ? "down" : "up";
            if (keyName != nullptr)
            {
                length = snprintf(line, (size_t)lineSize, "key %s %s", keyName, direction);
            }
            else if (value0 >= 1 && value0 <= 255)
            {
                length = snprintf(line, (size_t)lineSize, "key %d %s", value0, direction);
            }
            break;
        }
        case AUTOMATION_COMMAND_TYPE:
            if (TypeLineFitCheck(command->text))
            {
                length = snprintf(line, (size_t)lineSize, "type %s", command->text);
            }
            break;
        case AUTOMATION_COMMAND_MOVE:
            length = snprintf(line, (size_t)lineSize, "move %d %d", value0, value1);
            break;
        case AUTOMATION_COMMAND_BUTTON:
            if (value0 >= 0 && value0 <= 2)
            {
                length = snprintf(line, (size_t)lineSize, "button %s %s", buttonNames[value0], value1 != 0 ? "down" : "up");
            }
            break;
        case AUTOMATION_COMMAND_WHEEL:
            length = snprintf(line, (size_t)lineSize, "wheel %d", value0);
            break;
        case AUTOMATION_COMMAND_TOUCH:
            if (value0 >= 0 && value0 <= 2)
            {
                length = snprintf(line, (size_t)lineSize, "touch %s %d %d", touchNames[value0], value1, command->value2);
            }
            break;
        case AUTOMATION_COMMAND_FOCUS:
            length = snprintf(line, (size_t)lineSize, "focus %s", value0 != 0 ? "gain" : "lose");
            break;
        case AUTOMATION_COMMAND_CLOSE:
            length = snprintf(line, (size_t)lineSize, "close");
            break;
        case AUTOMATION_COMMAND_SCREENSHOT:
            if (TypeLineFitCheck(command->text))
            {
                length = snprintf(line, (size_t)lineSize, "screenshot %s", command->text);
            }
            break;
        case AUTOMATION_COMMAND_STATE:
            length = snprintf(line, (size_t)lineSize, "state");
            break;
        case AUTOMATION_COMMAND_QUIT:
            length = snprintf(line, (size_t)lineSize, "quit");
            break;
        case AUTOMATION_COMMAND_WIDGETS:
            length = snprintf(line, (size_t)lineSize, "widgets");
            break;
        case AUTOMATION_COMMAND_FRAME:
            length = snprintf(line, (size_t)lineSize, "frame %d", value0);
            break;
        case AUTOMATION_COMMAND_SEED:
            length = snprintf(line, (size_t)lineSize, "seed %u", (unsigned int)value0);
            break;
        case AUTOMATION_COMMAND_TIME:
            length = snprintf(line, (size_t)lineSize, "time %02d:%02d", value0, value1);
            break;
        case AUTOMATION_COMMAND_CHAR:
            length = snprintf(line, (size_t)lineSize, "char %d", value0);
            break;
        }
        // Output that snprintf cut short counts as a failure too, so a partial line is never
        // returned; the line is emptied instead.
        if (length < 0 || length >= lineSize)
        {
            line[0] = 0;
            return -1;
        }
        return length;
    }

    bool AutomationFrameMsGet(uint32_t* milliseconds)
    {
        StartCheck();
        // True only when the script has frame lines; the value is the one IterationBegin last
        // applied, or PlatformFrameMsGet's value until the first frame line is reached.
        if (scriptFrameSet && milliseconds != nullptr)
        {
            *milliseconds = scriptFrameMs;
        }
        return scriptFrameSet;
    }

    bool AutomationSeedGet(uint32_t* seed)
    {
        StartCheck();
        // A script seed wins; otherwise an open recording supplies the seed it wrote, so the live
        // run and its replay see the same value.
        if (!scriptSeedSet && recordFile == nullptr)
        {
            return false;
        }
        if (seed != nullptr)
        {
            *seed = scriptSeedSet ? scriptSeed : recordSeed;
        }
        return true;
    }

    bool AutomationLocalTimeGet(int* hour, int* minute)
    {
        StartCheck();
        // Same order as the seed: the script's time line first, then the time written at the top
        // of the recording.
        if (!scriptTimeSet && recordFile == nullptr)
        {
            return false;
        }
        if (hour != nullptr)
        {
            *hour = scriptTimeSet ? scriptHour : recordHour;
        }
        if (minute != nullptr)
        {
            *minute = scriptTimeSet ? scriptMinute : recordMinute;
        }
        return true;
    }

    bool AutomationRecordStart(const char* path)
    {
        StartCheck();  // a recording AMBREL_RECORD asks for is replaced, not left open
        AutomationRecordStop();
        if (path == nullptr || path[0] == 0)
        {
            return false;
        }
        // The seed and time of day this run will see from now on: those the
        // script or the environment give, else the real ones, then held.
        uint32_t seed = PlatformSystemTimeLow32Get();
        int hour = 0;
        int minute = 0;
        PlatformLocalTimeGet(&hour, &minute, nullptr);
        // By now any earlier recording is closed, so a failed open leaves none open.
        FILE* file = fopen(path, "wb");
        if (file == nullptr)
        {
            WarningPrintf("Automation::RecordStart -- Unable to write input recording \"%s\"\n", path);
            return false;
        }
        recordFile = file;
        recordSeed = seed;
        recordHour = hour;
        recordMinute = minute;
        recordFrameWritten = false;
        // A comment header, then seed and time lines at iteration 0, the only iteration at which
        // AutomationLineParse accepts them.
        fprintf(recordFile, "# Input recorded by the program; replay it with AMBREL_INPUT.\n");
        AutomationCommand command;
        memset(&command, 0, sizeof(command));
        command.type = AUTOMATION_COMMAND_SEED;
        command.value0 = (int)seed;
        char line[AUTOMATION_LINE_LENGTH_MAX];
        AutomationLineFormat(&command, line, (int)sizeof(line));
        fprintf(recordFile, "0 %s\n", line);
        command.type = AUTOMATION_COMMAND_TIME;
        command.value0 = hour;
        command.value1 = minute;
        AutomationLineFormat(&command, line, (int)sizeof(line));
        fprintf(recordFile, "0 %s\n", line);
        fflush(recordFile);
        return true;
    }

    void AutomationRecordStop()
    {
        if (recordFile != nullptr)
        {
            fclose(recordFile);
            recordFile = nullptr;
        }
    }

    bool AutomationRecordActiveCheck()
    {
        StartCheck();
        return recordFile != nullptr;
    }

    void AutomationRecordFrame(uint32_t milliseconds)
    {
        // A frame line is written only when the time differs from the last one written, and the
        // first call always writes: calls with 16, 16, 16, 33 give two lines, frame 16 and frame
        // 33.
        if (recordFile == nullptr || (recordFrameWritten && milliseconds == recordFrameMs))
        {
            return;
        }
        recordFrameWritten = true;
        recordFrameMs = milliseconds;
        AutomationCommand command;
        memset(&command, 0, sizeof(command));
        command.type = AUTOMATION_COMMAND_FRAME;
        command.value0 = (int)milliseconds;
        RecordWrite(command);
    }

    void AutomationRecordInput(const AutomationCommand* input)
    {
        if (recordFile == nullptr || input == nullptr)
        {
            return;
        }
        AutomationCommand command = *input;
        switch (command.type)
        {
        case AUTOMATION_COMMAND_TYPE:
        {
            if (TypeLineFitCheck(command.text))
            {
                RecordWrite(command);
                break;
            }
            // Text a type line cannot hold (a space, "#", control
            // characters): one char line per character.
            command.type = AUTOMATION_COMMAND_CHAR;
            // Each decoded code point becomes its own char line at the current iteration; the loop
            // relies on PlatformUtf8Decode advancing cursor, and results of zero or below are not
            // written.
            const unsigned char* cursor = (const unsigned char*)input->text;
            while (*cursor != 0)
            {
                int code = PlatformUtf8Decode(cursor);
                if (code > 0)
                {
                    command.value0 = code;
                    RecordWrite(command);
                }
            }
            break;
        }
        default:
            RecordWrite(command);
            break;
        }
    }
}
