#pragma once

#include "data/Point3F.h"

// A stream playing on the sound thread: decodes a file a page at a time into
// buffers queued on one OpenAL source. Lives on the sound thread only, from
// the stream request until it finishes or is stopped. The fields are the
// sound thread's; the manager reads them to carry out volume, position and
// velocity requests.

namespace Ambrel
{
    class File;
    class FileManager;
    class SoundStreamSource;

    class SoundStreamOpenAL
    {
    public:
        SoundStreamOpenAL()
            : category(0), volume(100), hasSource(false), sourceID(0), handle(nullptr), pauseCount(0)
        {
        }
        virtual ~SoundStreamOpenAL() {}

        virtual bool Init(File* file, FileManager* fileManager, int heapId, SoundStreamSource* handle, bool loop,
                          int category, int volume, const Point3F& position, const Point3F& velocity) = 0;
        // Closes the file, lets the source and buffers go and marks the
        // handle stopped.
        virtual void Deinit() = 0;
        // Refills finished buffers.
        virtual void Update() = 0;
        virtual void Stop() = 0;
        // Pauses nest: every Pause needs a Resume.
        virtual void Pause() = 0;
        virtual void Resume() = 0;
        virtual bool FinishedCheck() = 0;
        // Milliseconds played (0 for a looping stream).
        virtual int PositionGet() = 0;

        int category;  // 0..2
        int volume;    // 0..100
        bool hasSource;
        unsigned int sourceID;
        SoundStreamSource* handle;
        int pauseCount;

    private:
        SoundStreamOpenAL(const SoundStreamOpenAL&) = delete;
        SoundStreamOpenAL& operator=(const SoundStreamOpenAL&) = delete;
    };
}
