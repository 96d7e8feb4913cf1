#pragma once

#include "core/Map.h"

// Turns curve names from data files ("Linear", "Smooth", "SmoothStart",
// "SmoothStop", "ElasticStop", "BounceStop") into shared Progression objects.
// Names are case-sensitive; unknown names fall back to the linear curve.

namespace Ambrel
{
    class Progression;

    class ProgressionManager
    {
    public:
        ProgressionManager();

        // Registers the six built-in curves; does nothing when initialised.
        void Init();
        void Deinit();

        // The progression is not owned. A name already present is a fault.
        bool Register(const char* name, Progression* progression);

        Progression* Get(const char* name);

        bool InitializedCheck() const { return initialized; }

        // The curve Get falls back to.
        static Progression* LinearGet();

    private:
        ProgressionManager(const ProgressionManager&) = delete;
        ProgressionManager& operator=(const ProgressionManager&) = delete;

        bool initialized;
        Map<const char*, Progression*> progressions;
    };

    extern ProgressionManager theProgressionManager;
}
