#pragma once

#include "core/Map.h"

// The registry of particle modifier types: effect files name their modifiers
// ("ColorLinear", "AdditiveBlendingLinear", "ScaleLinear" are registered by
// Init) and the emitter asks here for the function that makes and attaches
// them. Brought up by whoever first needs effects (the GUI manager does it
// when nobody has).

namespace Ambrel
{
    class JSONValue;
    class ParticleEffectEmitter2D;
    class Progression;

    // Makes the modifier(s) described by one "Modifiers" entry and attaches
    // them to the emitter; false when nothing was attached.
    typedef bool (*ParticleModifierInitializer)(const char* typeName, ParticleEffectEmitter2D* emitter, const JSONValue* modifier,
                                                int heapId, int tempHeapId, const char* fileName);

    class ParticleManager2D
    {
    public:
        ParticleManager2D();
        ~ParticleManager2D();

        // Registers the built-in modifier types; does nothing when initialised.
        bool Init(int heapIdNew, int tempHeapIdNew);
        void Deinit();
        bool InitializedCheck() const { return initialized; }

        // False (with a Warning) before Init and for a name already present.
        bool ModifierInitializerRegister(const char* name, ParticleModifierInitializer initializer);
        // Null (with a Warning) before Init and for an unknown name.
        ParticleModifierInitializer Get(const char* name);

        // The curve a modifier names in "Progression" (absent: "Linear").
        static Progression* ProgressionRead(const JSONValue* modifier);

        int HeapIdGet() const { return heapId; }
        int TempHeapIdGet() const { return tempHeapId; }

    private:
        ParticleManager2D(const ParticleManager2D&) = delete;
        ParticleManager2D& operator=(const ParticleManager2D&) = delete;

        bool initialized;
        int heapId;
        int tempHeapId;
        Map<const char*, ParticleModifierInitializer> initializers;
    };

    extern ParticleManager2D theParticleManager2D;
}
