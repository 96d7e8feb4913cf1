/*
 * Keeps the global table that maps modifier type names to the functions that build those
 * modifiers. Init picks the heaps and sets up a map keyed by strings and ordered with StringLess,
 * then registers the three built-in types. ModifierInitializerRegister stores a copy of each name
 * on the manager's heap, and Deinit frees those copies before it tears down the map. Get finds a
 * function by name, and ProgressionRead turns a modifier's "Progression" entry into a curve.
 * Registration and lookup fail with a warning until Init has run.
 */
#include "graphics/ParticleManager2D.h"

#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/ProgressionManager.h"
#include "core/StringUtility.h"
#include "data/JSONValue.h"
#include "graphics/ParticleEmitterModifierAdditiveBlendingLinear2D.h"
#include "graphics/ParticleEmitterModifierColorLinear2D.h"
#include "graphics/ParticleModifierScaleLinear2D.h"

namespace Ambrel
{
    ParticleManager2D theParticleManager2D;

    ParticleManager2D::ParticleManager2D() : initialized(false), heapId(HEAP_DEFAULT), tempHeapId(HEAP_TEMP), initializers()
    {
    }

    ParticleManager2D::~ParticleManager2D()
    {
    }

    bool ParticleManager2D::Init(int heapIdNew, int tempHeapIdNew)
    {
        if (initialized)
        {
            return true;
        }
        // An id outside 0..HEAP_COUNT-1 falls back to the default. For example, -1 or HEAP_COUNT
        // both give HEAP_DEFAULT.
        heapId = (heapIdNew >= 0 && heapIdNew < HEAP_COUNT) ? heapIdNew : HEAP_DEFAULT;
        tempHeapId = (tempHeapIdNew >= 0 && tempHeapIdNew < HEAP_COUNT) ? tempHeapIdNew : HEAP_TEMP;
        // The map must exist and initialized must be true before the registrations below, because
        // ModifierInitializerRegister refuses to run while initialized is false.
        initializers.Init(&StringLess, allocatorTable[heapId]);
        initialized = true;
        ModifierInitializerRegister("ColorLinear", &ParticleEmitterModifierColorLinear2D::Attach);
        ModifierInitializerRegister("AdditiveBlendingLinear", &ParticleEmitterModifierAdditiveBlendingLinear2D::Attach);
        ModifierInitializerRegister("ScaleLinear", &ParticleModifierScaleLinear2D::Attach);
        return true;
    }

    void ParticleManager2D::Deinit()
    {
        if (!initialized)
        {
            return;
        }
        // Every key is a copy made by ModifierInitializerRegister, so it is freed here. This must
        // happen before the map is torn down, because the keys are only reachable through it.
        for (Map<const char*, ParticleModifierInitializer>::Iterator it = initializers.Begin(); it.ValidCheck(); it.Next())
        {
            char* name = const_cast<char*>(it.KeyGet());
            StringFree(&name);
        }
        initializers.Deinit();
        initialized = false;
    }

    bool ParticleManager2D::ModifierInitializerRegister(const char* name, ParticleModifierInitializer initializer)
    {
        if (!initialized)
        {
            WarningPrintf("ParticleManager2D::ModifierInitializerRegister -- Not initialized.\n");
            return false;
        }
        if (!name || !initializer)
        {
            return false;
        }
        // The first registration of a name wins, and later ones are rejected instead of replacing
        // it.
        if (initializers.ContainsCheck(name))
        {
            WarningPrintf("ParticleManager2D::ModifierInitializerRegister -- There is already an initializer registered with the name %s\n.", name);
            return false;
        }
        // The name is copied, so the caller's string does not need to outlive the registry.
        char* nameCopy = StringDuplicate(name, heapId);
        if (!nameCopy)
        {
            return false;
        }
        initializers.Insert(nameCopy, initializer);
        return true;
    }

    ParticleModifierInitializer ParticleManager2D::Get(const char* name)
    {
        if (!initialized)
        {
            WarningPrintf("ParticleManager2D::ModifierInitializerGet::Get -- Not initialized.");
            return nullptr;
        }
        // A null name skips the lookup and gets the same warning as an unknown name, printed with
        // an empty name.
        ParticleModifierInitializer* found = name ? initializers.ValueFind(name) : nullptr;
        if (!found)
        {
            WarningPrintf("ParticleManager2D::Get -- Unrecognized ModifierInitializer name: %s.", name ? name : "");
            return nullptr;
        }
        return *found;
    }

    Progression* ParticleManager2D::ProgressionRead(const JSONValue* modifier)
    {
        // The key is read only from an object value. A null or non-object modifier falls back to
        // the linear curve.
        const char* name = (modifier && modifier->ObjectCheck()) ? modifier->ObjectGet("Progression")->StringGet() : nullptr;
        return name ? theProgressionManager.Get(name) : ProgressionManager::LinearGet();
    }
}
