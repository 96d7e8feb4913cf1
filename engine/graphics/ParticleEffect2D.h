#pragma once

#include <cstdint>

#include "core/Table.h"
#include "data/Point2F.h"

// A particle effect: the emitters of one JSON file (an array of emitter
// objects, see ParticleEffectEmitter2D), run together at one position.
//     ParticleEffect2D sparks;
//     sparks.Load("Effects/Sparks", theFileManager, HEAP_DEFAULT, HEAP_TEMP);
//     sparks.PositionSet(Point2F(512, 600));
//     ... every frame: sparks.Update(dt); sparks.Draw();
//     sparks.Deinit();
// An effect loaded from a file reloads it when the window regains the focus
// and the file has changed since ("OnOSFocusGain"), so effects can be tuned
// while the game runs.

namespace Ambrel
{
    class EventRegistration;
    class FileManager;
    class JSONValue;
    class ParticleEmitter2D;

    class ParticleEffect2D
    {
    public:
        ParticleEffect2D();
        ~ParticleEffect2D();

        // Reads "<name>.json" from the graphics folders; false (with a
        // Warning) when it is missing or cannot be parsed.
        bool Load(const char* nameNew, FileManager* fileManagerNew, int heapIdNew, int tempHeapIdNew);
        // Makes the emitters of a parsed document; false (with a Warning) when
        // it is not an array. fileName (may be null) names it in Warnings.
        bool Init(const JSONValue* json, int heapIdNew, int tempHeapIdNew, const char* fileName);
        // Deletes the emitters and stops watching the file.
        void Deinit();
        void Update(int milliseconds);
        void Draw();
        void Restart();
        void EmissionStop();
        bool EmittingCheck() const;
        // Particles in the active lists of all emitters.
        int ParticleCountGet() const;
        // Particles made for all emitters, alive or not.
        int PoolSizeGet() const;
        void KillAll();

        int EmitterCountGet() const { return emitters.SizeGet(); }
        // Null outside the range.
        ParticleEmitter2D* EmitterGet(int index) const;
        // Takes ownership.
        void EmitterAdd(ParticleEmitter2D* emitter);
        // Gives ownership back; false when the emitter is not one of these.
        bool EmitterRemove(ParticleEmitter2D* emitter);

        // Where new particles start (those in flight stay where they are).
        void PositionSet(const Point2F& positionNew) { position = positionNew; }
        const Point2F& PositionGet() const { return position; }

        // Reloads the file when its time stamp changed.
        void OnOSFocusGain();

        const char* NameGet() const { return name; }
        const char* PathGet() const { return path; }

    protected:
        // Parses the file and makes the emitters; the path and time stamp are
        // taken from the file found.
        bool FileLoad();
        void EmittersRelease();

        char* name;
        char* path;
        FileManager* fileManager;
        int64_t fileTime;
        int heapId;
        int tempHeapId;
        Point2F position;
        Table<ParticleEmitter2D*> emitters;
        EventRegistration* focusGainRegistration;

    private:
        ParticleEffect2D(const ParticleEffect2D&) = delete;
        ParticleEffect2D& operator=(const ParticleEffect2D&) = delete;
    };
}
