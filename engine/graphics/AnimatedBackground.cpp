/*
 * Builds an animated background from a JSON document holding a clock length, a sprite resource
 * file and a list of items; each item is created by its "Type" as a series or a single sprite and
 * owned in items. Load starts with Deinit, so reloading frees the previous items and a failed load
 * leaves an empty background. Update and TimeSet keep the clock within [0, duration) when a
 * duration is set. Draw hands that one clock to every item in file order.
 */
#include "graphics/AnimatedBackground.h"

#include <cstdint>
#include <cstring>

#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/FileManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "graphics/AnimatedBackgroundSeries.h"
#include "graphics/AnimatedBackgroundSprite.h"

namespace Ambrel
{
    namespace
    {
        // The string under key, or null (also when value is no object).
        const char* StringMemberGet(const JSONValue* value, const char* key)
        {
            // Array entries need not be objects, so the check keeps a stray number or string in
            // Items from being looked up as an object.
            return value->ObjectCheck() ? value->ObjectGet(key)->StringGet() : nullptr;
        }
    }

    AnimatedBackground::AnimatedBackground() : spriteResourceFile(nullptr), time(0), duration(0), items()
    {
    }

    AnimatedBackground::~AnimatedBackground()
    {
        Deinit();
    }

    bool AnimatedBackground::Load(const char* name)
    {
        Deinit();
        const char* shownName = name ? name : "";
        if (!name || !JSONParser::GraphicsPathExistsCheck(name))
        {
            WarningPrintf("AnimatedBackground::Load -- unable to find animated background: \"%s\"\n", shownName);
            return false;
        }
        // The document lives only until the end of Load, which is why the resource file name is
        // duplicated below and why items must take what they need from their entry during Init.
        JSONValue* document = JSONParser::GraphicsPathLoad(name, theFileManager, HEAP_TEMP, HEAP_TEMP);
        if (!document)
        {
            WarningPrintf("AnimatedBackground::Load -- failed to load animated background: \"%s\"\n", shownName);
            return false;
        }

        bool loaded = true;
        int durationRead = document->NumberCheck("Duration") ? document->ObjectGet("Duration")->IntGet() : 0;
        // A negative length would make the clock run backwards through the
        // modulo; it counts as "never wraps".
        duration = durationRead > 0 ? durationRead : 0;
        const char* resourceFile = StringMemberGet(document, "SpriteResourceFile");
        // When the root is no object, resourceFile is already null, so the first warning fires and
        // itemList is never inspected in that case.
        const JSONValue* itemList = document->ObjectCheck() ? document->ObjectGet("Items") : &dummyValue;
        if (!resourceFile)
        {
            WarningPrintf("AnimatedBackground -- Missing %s in file: %s\n", "SpriteResourceFile", shownName);
            loaded = false;
        }
        else if (!itemList->ArrayCheck())
        {
            WarningPrintf("AnimatedBackground -- Missing %s in file: %s\n", "Items", shownName);
            loaded = false;
        }
        else
        {
            spriteResourceFile = StringDuplicate(resourceFile, HEAP_DEFAULT);
            items.Init(allocatorDefault);
            for (int i = 0; i < itemList->SizeGet(); i++)
            {
                const JSONValue* item = itemList->ArrayGet(i);
                const char* type = StringMemberGet(item, "Type");
                if (type && strcmp(type, "SpriteAnimationSeries") == 0)
                {
                    // Each item keeps this background as its back-pointer and receives the owned
                    // resource file copy, which stays valid until Deinit.
                    AnimatedBackgroundSeries* series = AMBREL_NEW(HEAP_DEFAULT) AnimatedBackgroundSeries(this);
                    series->Init(item, spriteResourceFile, shownName);
                    items.Add(series);
                }
                else if (type && strcmp(type, "Sprite") == 0)
                {
                    AnimatedBackgroundSprite* sprite = AMBREL_NEW(HEAP_DEFAULT) AnimatedBackgroundSprite(this);
                    sprite->Init(item, spriteResourceFile, shownName);
                    items.Add(sprite);
                }
                else
                {
                    // An unknown or missing type is skipped with a warning and does not make Load
                    // return false.
                    WarningPrintf("AnimatedBackground -- Unrecognized Item Type: %s\n", type ? type : "");
                }
            }
        }
        delete document;
        return loaded;
    }

    void AnimatedBackground::Deinit()
    {
        for (int i = 0; i < items.SizeGet(); i++)
        {
            items[i]->Deinit();
            delete items[i];
        }
        items.Deinit();
        StringFree(&spriteResourceFile);
        time = 0;
        duration = 0;
    }

    void AnimatedBackground::Update(int milliseconds)
    {
        // The sum is taken in 64 bits and capped so a long-running clock cannot overflow:
        // 2147483000 plus 1000 becomes INT32_MAX, which TimeSet then wraps when a duration is set.
        TimeSet((int)((int64_t)time + milliseconds > INT32_MAX ? INT32_MAX : (int64_t)time + milliseconds));
    }

    void AnimatedBackground::TimeSet(int timeNew)
    {
        time = timeNew;
        if (duration != 0)
        {
            // The remainder keeps the sign of the dividend, so negative times are moved up: with
            // duration 20000, -500 stays -500 here and then becomes 19500.
            time %= duration;
            if (time < 0)
            {
                time += duration;
            }
        }
        else if (time < 0)
        {
            // Without a duration, negative times clamp to 0 and the clock climbs until the cap in
            // Update holds it.
            time = 0;
        }
    }

    void AnimatedBackground::Draw()
    {
        for (int i = 0; i < items.SizeGet(); i++)
        {
            items[i]->Draw(time);
        }
    }
}
