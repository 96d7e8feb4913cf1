/*
 * Reads the AMBREL_ automation variables into one Environment record on the first call of any
 * getter; std::call_once makes that first read safe when several threads ask at once. Each
 * variable is validated as it is read. An invalid value is logged through DebugPrintf and left
 * unset rather than failing. Getters return fields of the cached record, so later changes to the
 * environment are seen only after PlatformEnvironmentReload.
 */
#include "platform/PlatformEnvironment.h"

#include "core/DebugOutput.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Ambrel
{
    namespace
    {
        // Holds the parsed settings. Each Set flag tells whether its value or path is meaningful,
        // so an all-cleared record means no override is present.
        struct Environment
        {
            bool automation;
            // 0 means the real clock; EnvironmentRead never keeps a zero override.
            uint32_t frameMs;
            bool inputScriptSet;
            // Paths are copied in, so the returned pointers refer to the record's own storage
            // rather than the environment block. The 4096 bytes include the terminator.
            char inputScript[4096];
            bool localTimeSet;
            int localHour;
            int localMinute;
            bool seedSet;
            uint32_t seed;
            bool recordPathSet;
            char recordPath[4096];
        };

        Environment environment;
        std::once_flag environmentOnce;

        // A whole unsigned decimal (or 0x hex) number that fits 32 bits.
        bool NumberParse(const char* text, uint32_t* value)
        {
            // Signs are rejected up front because strtoull would accept "-1" and negate it into a
            // huge value.
            if (text == nullptr || *text == 0 || *text == '-' || *text == '+')
            {
                return false;
            }
            errno = 0;
            char* end = nullptr;
            // Base 0 lets strtoull pick the base from the prefix: "0x10" gives 16, and a leading 0
            // means octal, so "010" gives 8.
            unsigned long long number = strtoull(text, &end, 0);
            // errno catches out-of-range input, end == text catches no digits, and *end != 0
            // catches trailing text such as "12ms". The limit rejects 4294967296.
            if (errno != 0 || end == text || *end != 0 || number > 0xFFFFFFFFull)
            {
                return false;
            }
            *value = (uint32_t)number;
            return true;
        }

        bool TimeParse(const char* text, int* hour, int* minute)
        {
            // Exactly HH:MM (one-digit hours accepted), 00:00 to 23:59.
            if (text == nullptr)
            {
                return false;
            }
            int digitsHour = 0;
            int valueHour = 0;
            // At most two hour digits are taken. "123:00" stops after "12" and fails on the
            // missing colon; "7:05" gives hour 7, minute 5.
            while (text[digitsHour] >= '0' && text[digitsHour] <= '9' && digitsHour < 2)
            {
                valueHour = valueHour * 10 + (text[digitsHour] - '0');
                digitsHour++;
            }
            if (digitsHour == 0 || text[digitsHour] != ':')
            {
                return false;
            }
            const char* minuteText = text + digitsHour + 1;
            // Minutes must be exactly two digits followed by the end of the string, so "7:5" and
            // "07:05 " both fail.
            if (!(minuteText[0] >= '0' && minuteText[0] <= '9' && minuteText[1] >= '0' && minuteText[1] <= '9' && minuteText[2] == 0))
            {
                return false;
            }
            int valueMinute = (minuteText[0] - '0') * 10 + (minuteText[1] - '0');
            if (valueHour > 23 || valueMinute > 59)
            {
                return false;
            }
            *hour = valueHour;
            *minute = valueMinute;
            return true;
        }

        void EnvironmentRead()
        {
            Environment read;
            // Parsing into a zeroed local and assigning it whole at the end means a reload
            // replaces every field. Overrides whose variables were removed are cleared.
            memset(&read, 0, sizeof(read));

            const char* automation = getenv("AMBREL_AUTOMATION");
            // Any non-empty value except exactly "0" turns automation on, so "false" or "no" also
            // enable it.
            read.automation = automation != nullptr && *automation != 0 && strcmp(automation, "0") != 0;

            const char* frameMs = getenv("AMBREL_FRAME_MS");
            // An empty value counts as unset without a message. An unparsable value or an explicit
            // 0 is logged and leaves the real clock running.
            if (frameMs != nullptr && *frameMs != 0 && (!NumberParse(frameMs, &read.frameMs) || read.frameMs == 0))
            {
                read.frameMs = 0;
                DebugPrintf("PlatformEnvironment -- AMBREL_FRAME_MS ignored: \"%.64s\"\n", frameMs);
            }

            const char* input = getenv("AMBREL_INPUT");
            if (input != nullptr && *input != 0)
            {
                // A path of 4096 bytes or more cannot fit with its terminator, so it is dropped
                // whole rather than truncated.
                if (strlen(input) < sizeof(read.inputScript))
                {
                    strcpy(read.inputScript, input);
                    read.inputScriptSet = true;
                }
                else
                {
                    DebugPrintf("PlatformEnvironment -- AMBREL_INPUT ignored: path too long\n");
                }
            }

            const char* localTime = getenv("AMBREL_LOCAL_TIME");
            if (localTime != nullptr && *localTime != 0)
            {
                // TimeParse writes hour and minute only on success, so on failure they keep the
                // zeros from memset.
                read.localTimeSet = TimeParse(localTime, &read.localHour, &read.localMinute);
                if (!read.localTimeSet)
                {
                    DebugPrintf("PlatformEnvironment -- AMBREL_LOCAL_TIME ignored: \"%.64s\"\n", localTime);
                }
            }

            const char* seed = getenv("AMBREL_SEED");
            if (seed != nullptr && *seed != 0)
            {
                read.seedSet = NumberParse(seed, &read.seed);
                if (!read.seedSet)
                {
                    DebugPrintf("PlatformEnvironment -- AMBREL_SEED ignored: \"%.64s\"\n", seed);
                }
            }
            const char* record = getenv("AMBREL_RECORD");
            if (record != nullptr && *record != 0)
            {
                if (strlen(record) < sizeof(read.recordPath))
                {
                    strcpy(read.recordPath, record);
                    read.recordPathSet = true;
                }
                else
                {
                    DebugPrintf("PlatformEnvironment -- AMBREL_RECORD ignored: path too long\n");
                }
            }
            // Readers holding the reference from EnvironmentGet see this copy happen in place.
            // That is why Reload must run only when no other thread reads.
            environment = read;
        }

        const Environment& EnvironmentGet()
        {
            // call_once runs EnvironmentRead exactly once across threads. Its writes are visible
            // to every caller that returns from here.
            std::call_once(environmentOnce, EnvironmentRead);
            return environment;
        }
    }

    bool PlatformAutomationCheck()
    {
        return EnvironmentGet().automation;
    }

    uint32_t PlatformFrameMsGet()
    {
        return EnvironmentGet().frameMs;
    }

    const char* PlatformInputScriptGet()
    {
        const Environment& read = EnvironmentGet();
        // Null, not an empty string, signals that no script was set.
        return read.inputScriptSet ? read.inputScript : nullptr;
    }

    const char* PlatformRecordPathGet()
    {
        const Environment& read = EnvironmentGet();
        return read.recordPathSet ? read.recordPath : nullptr;
    }

    bool PlatformLocalTimeOverrideGet(int* hour, int* minute)
    {
        const Environment& read = EnvironmentGet();
        if (!read.localTimeSet)
        {
            return false;
        }
        // Either output pointer may be null. The caller can then ask for one part only, or only
        // whether an override exists.
        if (hour != nullptr)
        {
            *hour = read.localHour;
        }
        if (minute != nullptr)
        {
            *minute = read.localMinute;
        }
        return true;
    }

    bool PlatformSeedOverrideGet(uint32_t* seed)
    {
        const Environment& read = EnvironmentGet();
        // The result is the flag even when seed is null, so a null pointer just tests for an
        // override.
        if (read.seedSet && seed != nullptr)
        {
            *seed = read.seed;
        }
        return read.seedSet;
    }

    void PlatformEnvironmentReload()
    {
        // Spends the once-flag first, so a first-ever EnvironmentGet after this reload cannot run
        // EnvironmentRead again and discard this read.
        EnvironmentGet();
        EnvironmentRead();
    }
}
