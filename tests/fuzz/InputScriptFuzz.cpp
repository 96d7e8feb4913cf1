// Input scripts: every line is read into a command or refused with a
// Warning; a command's own line (as a recording writes it) reads back as the
// same command.

#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "platform/Automation.h"

using namespace Ambrel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::string text((const char*)data, size);
    int count = AutomationScriptParse(text.c_str(), "Fuzz.input");
    int previousIteration = 0;
    for (int index = 0; index < count; index++)
    {
        const AutomationCommand* command = AutomationCommandGet(index);
        if (command->iteration < previousIteration)
            __builtin_trap();  // out of order
        previousIteration = command->iteration;
        char line[AUTOMATION_LINE_LENGTH_MAX + 16];
        int length = snprintf(line, sizeof(line), "%d ", command->iteration);
        if (AutomationLineFormat(command, line + length, (int)sizeof(line) - length) < 0)
            continue;
        AutomationCommand again;
        bool malformed = false;
        if (!AutomationLineParse(line, &again, &malformed))
            __builtin_trap();  // a written line that does not read back
        bool same = again.type == command->type && again.iteration == command->iteration && again.value0 == command->value0 &&
                    again.value1 == command->value1 && again.value2 == command->value2 &&
                    strcmp(again.text, command->text) == 0;
        if (!same)
            __builtin_trap();
    }
    AutomationReset();
    return 0;
}
