/*
 * Maps names to shared, statically allocated easing curves. Init builds the name map on the
 * default heap and registers the six built-in curves under copies of their names that the manager
 * owns. Register adds more curves, and Get looks a name up and falls back to the linear curve.
 * Deinit frees the name copies, then tears down the map. The manager never owns or frees the
 * curves themselves.
 */
#include "core/ProgressionManager.h"

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/ProgressionBounceStop.h"
#include "core/ProgressionElasticStop.h"
#include "core/ProgressionLinear.h"
#include "core/ProgressionSmooth.h"
#include "core/ProgressionSmoothStart.h"
#include "core/ProgressionSmoothStop.h"
#include "core/StringUtility.h"

namespace Ambrel
{
    ProgressionManager theProgressionManager;

    namespace
    {
        // The shared curves: stateless, never freed.
        ProgressionLinear progressionLinear;
        ProgressionSmooth progressionSmooth;
        ProgressionSmoothStart progressionSmoothStart;
        ProgressionSmoothStop progressionSmoothStop;
        ProgressionElasticStop progressionElasticStop;
        ProgressionBounceStop progressionBounceStop;
    }

    ProgressionManager::ProgressionManager()
        : initialized(false)
    {
    }

    Progression* ProgressionManager::LinearGet()
    {
        return &progressionLinear;
    }

    void ProgressionManager::Init()
    {
        if (initialized)
        {
            return;
        }
        progressions.Init(&StringLess, allocatorTable[HEAP_DEFAULT]);
        // The flag is set before the Register calls because Register refuses to run while
        // uninitialised.
        initialized = true;
        Register("Linear", &progressionLinear);
        Register("Smooth", &progressionSmooth);
        Register("SmoothStart", &progressionSmoothStart);
        Register("SmoothStop", &progressionSmoothStop);
        Register("ElasticStop", &progressionElasticStop);
        Register("BounceStop", &progressionBounceStop);
    }

    void ProgressionManager::Deinit()
    {
        if (!initialized)
        {
            return;
        }
        // The keys are the StringDuplicate copies made in Register, so they are freed here; the
        // const_cast only lets StringFree take them.
        for (Map<const char*, Progression*>::Iterator it = progressions.Begin(); it.ValidCheck(); it.Next())
        {
            char* name = const_cast<char*>(it.KeyGet());
            StringFree(&name);
        }
        progressions.Deinit();
        initialized = false;
    }

    bool ProgressionManager::Register(const char* name, Progression* progression)
    {
        if (!initialized)
        {
            WarningPrintf("ProgressionManager::Register -- Not initialized.\n");
            return false;
        }
        AMBREL_ASSERT(name);
        AMBREL_ASSERT(progression);
        if (!name || !progression)
        {
            return false;
        }
        // A duplicate name is rejected, so the curve registered first under a name is kept.
        bool registered = progressions.ContainsCheck(name);
        AMBREL_ASSERT(!registered);
        if (registered)
        {
            return false;
        }
        // The map stores its own copy of the name, so callers may pass temporary or stack strings.
        char* nameCopy = StringDuplicate(name, HEAP_DEFAULT);
        if (!nameCopy)
        {
            return false;
        }
        progressions.Insert(nameCopy, progression);
        return true;
    }

    Progression* ProgressionManager::Get(const char* name)
    {
        if (!initialized)
        {
            WarningPrintf("ProgressionManager::Get -- Not initialized.  Defaulting to linear.\n");
            return &progressionLinear;
        }
        // A null name, an unknown name, or a call before Init each give the linear curve with a
        // warning, never null.
        Progression** found = name ? progressions.ValueFind(name) : nullptr;
        if (!found)
        {
            WarningPrintf("ProgressionManager::Get -- Unrecognized progression name: %s.  Defaulting to linear.\n",
                          name ? name : "(null)");
            return &progressionLinear;
        }
        return *found;
    }
}
