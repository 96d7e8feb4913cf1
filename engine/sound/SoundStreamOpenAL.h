#pragma once

#include "data/Point3F.h"

// A stream playing on the sound thread: decodes a file a page at a time into
// buffers queued on one OpenAL source. Lives on the sound thread only, from
// the stream request until it finishes or is stopped.

namespace Ambrel
{
    class File;
    class FileManager;
    class SoundStreamSource;

    class SoundStreamOpenAL
    {
    public:
        SoundStreamOpenAL() {}
        virtual ~SoundStreamOpenAL() {}

        virtual bool Init(File* file, FileManager* fileManager, int heapId, SoundStreamSource* handle, bool loop,
                          int category, int volume, const Point3F& position, const Point3F& velocity) = 0;
        virtual void Deinit() = 0;
        // Refills finished buffers.
        virtual void Update() = 0;
        virtual void Stop() = 0;
        virtual void Pause() = 0;
        virtual void Resume() = 0;
        virtual bool FinishedCheck() = 0;
        // Milliseconds played.
        virtual int PositionGet() = 0;

    private:
        SoundStreamOpenAL(const SoundStreamOpenAL&) = delete;
        SoundStreamOpenAL& operator=(const SoundStreamOpenAL&) = delete;
    };
}
