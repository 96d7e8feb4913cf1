/*
 * Owns a list of emitters built from a JSON array and passes update, draw, restart, stop and count
 * calls on to each one. Load stores the name, the file manager and the path found, builds the
 * emitters through FileLoad and Init, and registers for the focus-gain event. OnOSFocusGain
 * compares the file's modification time and rebuilds the emitters when it differs. Deinit undoes
 * all of this and is called at the start of Load and from the destructor, so an effect can be
 * loaded again. The effect deletes its emitters itself.
 */
#include "graphics/ParticleEffect2D.h"

#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/FileManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "graphics/ParticleEffectEmitter2D.h"

namespace Ambrel
{
    ParticleEffect2D::ParticleEffect2D()
        : name(nullptr),
          path(nullptr),
          fileManager(nullptr),
          fileTime(0),
          heapId(HEAP_DEFAULT),
          tempHeapId(HEAP_TEMP),
          position(),
          emitters(),
          focusGainRegistration(nullptr)
    {
    }

    ParticleEffect2D::~ParticleEffect2D()
    {
        Deinit();
    }

    bool ParticleEffect2D::Load(const char* nameNew, FileManager* fileManagerNew, int heapIdNew, int tempHeapIdNew)
    {
        // Deinit runs first, so a second Load frees the earlier emitters and strings and drops the
        // earlier registration.
        Deinit();
        heapId = (heapIdNew >= 0 && heapIdNew < HEAP_COUNT) ? heapIdNew : HEAP_DEFAULT;
        tempHeapId = (tempHeapIdNew >= 0 && tempHeapIdNew < HEAP_COUNT) ? tempHeapIdNew : HEAP_TEMP;
        if (!nameNew || !fileManagerNew)
        {
            WarningPrintf("ParticleEffect2D::Init -- unable to find particle effect: \"%s\"\n", nameNew ? nameNew : "");
            return false;
        }
        name = StringDuplicate(nameNew, heapId);
        fileManager = fileManagerNew;
        bool loaded = FileLoad();
        // Registering needs a found path. When the file is missing, path stays null and the effect
        // never reloads.
        if (path && theEventManager.InitializedCheck())
        {
            focusGainRegistration = theEventManager.Register("OnOSFocusGain", this, &ParticleEffect2D::OnOSFocusGain);
        }
        return loaded;
    }

    bool ParticleEffect2D::FileLoad()
    {
        char found[FILE_MANAGER_PATH_SIZE];
        if (!JSONParser::GraphicsPathExistsCheck(name, found, (int)sizeof(found)))
        {
            WarningPrintf("ParticleEffect2D::Init -- unable to find particle effect: \"%s\"\n", name);
            return false;
        }
        // The path is kept only the first time, so a reload reads the same file it first found.
        if (!path)
        {
            path = StringDuplicate(found, heapId);
        }
        // The time stamp is read before parsing, so a later check compares against the file as it
        // was when read.
        fileTime = fileManager->ModificationTimeGet(found);
        JSONValue* document = JSONParser::GraphicsPathLoad(name, fileManager, tempHeapId, tempHeapId);
        if (!document)
        {
            WarningPrintf("ParticleEffect2D::Init -- failed to load particle effect: \"%s\"\n", name);
            return false;
        }
        // The parsed document is temporary. It is deleted once the emitters have read it, and the
        // stored path names the file in Init's warnings.
        bool made = Init(document, heapId, tempHeapId, path);
        delete document;
        return made;
    }

    bool ParticleEffect2D::Init(const JSONValue* json, int heapIdNew, int tempHeapIdNew, const char* fileName)
    {
        heapId = (heapIdNew >= 0 && heapIdNew < HEAP_COUNT) ? heapIdNew : HEAP_DEFAULT;
        tempHeapId = (tempHeapIdNew >= 0 && tempHeapIdNew < HEAP_COUNT) ? tempHeapIdNew : HEAP_TEMP;
        // The emitter table gets its allocator lazily, because Init can be called directly without
        // Load.
        if (!emitters.AllocatorGet())
        {
            emitters.Init(allocatorTable[heapId]);
        }
        if (!json || !json->ArrayCheck())
        {
            if (fileName)
            {
                WarningPrintf("ParticleEffect2D::Init -- Particle effect specifications needs to be an array of emitters.  filename: %s\n", fileName);
            }
            else
            {
                WarningPrintf("ParticleEffect2D::Init -- Particle effect specifications needs to be an array of emitters.\n");
            }
            return false;
        }
        // Elements that are not objects are warned about and skipped, and the result is still
        // true. An array of three elements with one number among them gives two emitters.
        for (int i = 0; i < json->SizeGet(); i++)
        {
            const JSONValue* element = json->ArrayGet(i);
            if (!element->ObjectCheck())
            {
                if (fileName)
                {
                    WarningPrintf("ParticleEffect2D::Init -- Emitters must be specified as JSON objects.  filename: %s\n", fileName);
                }
                else
                {
                    WarningPrintf("ParticleEffect2D::Init -- Emitters must be specified as JSON objects.\n");
                }
                continue;
            }
            ParticleEffectEmitter2D* emitter = AMBREL_NEW(heapId) ParticleEffectEmitter2D();
            // Emitter Init reads the effect's PoolSizeGet. The emitter is added only afterwards,
            // so that count covers the earlier emitters alone.
            emitter->Init(element, this, heapId, tempHeapId, fileName);
            emitters.Add(emitter);
            if (emitter->PreSimulateOnInitCheck())
            {
                emitter->PreSimulate();
            }
        }
        return true;
    }

    void ParticleEffect2D::EmittersRelease()
    {
        // Each emitter is deinitialized before it is deleted. Clear empties the table but keeps
        // its allocator, which a reload relies on.
        for (int i = 0; i < emitters.SizeGet(); i++)
        {
            emitters[i]->Deinit();
            delete emitters[i];
        }
        emitters.Clear();
    }

    void ParticleEffect2D::Deinit()
    {
        if (focusGainRegistration)
        {
            if (theEventManager.InitializedCheck())
            {
                theEventManager.Unregister(focusGainRegistration);
            }
            focusGainRegistration = nullptr;
        }
        EmittersRelease();
        // This releases the table itself; Init and EmitterAdd give it an allocator again if it is
        // used after this.
        emitters.Deinit();
        StringFree(&name);
        StringFree(&path);
        fileManager = nullptr;
        fileTime = 0;
    }

    void ParticleEffect2D::Update(int milliseconds)
    {
        for (int i = 0; i < emitters.SizeGet(); i++)
        {
            emitters[i]->Update(milliseconds);
        }
    }

    void ParticleEffect2D::Draw()
    {
        for (int i = 0; i < emitters.SizeGet(); i++)
        {
            emitters[i]->Draw();
        }
    }

    void ParticleEffect2D::Restart()
    {
        for (int i = 0; i < emitters.SizeGet(); i++)
        {
            emitters[i]->Restart();
        }
    }

    void ParticleEffect2D::EmissionStop()
    {
        for (int i = 0; i < emitters.SizeGet(); i++)
        {
            emitters[i]->EmissionStop();
        }
    }

    bool ParticleEffect2D::EmittingCheck() const
    {
        for (int i = 0; i < emitters.SizeGet(); i++)
        {
            if (emitters[i]->EmittingCheck())
            {
                return true;
            }
        }
        return false;
    }

    int ParticleEffect2D::ParticleCountGet() const
    {
        int count = 0;
        for (int i = 0; i < emitters.SizeGet(); i++)
        {
            count += emitters[i]->ActiveParticleCountGet();
        }
        return count;
    }

    int ParticleEffect2D::PoolSizeGet() const
    {
        int count = 0;
        for (int i = 0; i < emitters.SizeGet(); i++)
        {
            count += emitters[i]->PoolSizeGet();
        }
        return count;
    }

    void ParticleEffect2D::KillAll()
    {
        for (int i = 0; i < emitters.SizeGet(); i++)
        {
            emitters[i]->KillAll();
        }
    }

    ParticleEmitter2D* ParticleEffect2D::EmitterGet(int index) const
    {
        return (index >= 0 && index < emitters.SizeGet()) ? emitters[index] : nullptr;
    }

    void ParticleEffect2D::EmitterAdd(ParticleEmitter2D* emitter)
    {
        if (!emitter)
        {
            return;
        }
        if (!emitters.AllocatorGet())
        {
            emitters.Init(allocatorTable[heapId]);
        }
        emitters.Add(emitter);
    }

    bool ParticleEffect2D::EmitterRemove(ParticleEmitter2D* emitter)
    {
        int index = emitters.Find(emitter);
        if (index < 0)
        {
            return false;
        }
        // Only the pointer is removed; the emitter is not deleted.
        emitters.Remove(index);
        return true;
    }

    void ParticleEffect2D::OnOSFocusGain()
    {
        if (!name || !path || !fileManager)
        {
            return;
        }
        // Any difference in the time stamp triggers a reload, even a time older than the stored
        // one.
        int64_t time = fileManager->ModificationTimeGet(path);
        if (time == fileTime)
        {
            return;
        }
        // The position stays, so the reloaded emitters warm up where the
        // effect is.
        EmittersRelease();
        // fileTime is set to the time read here even when FileLoad failed, so a broken file is not
        // reloaded until it changes again.
        FileLoad();
        fileTime = time;
    }
}
