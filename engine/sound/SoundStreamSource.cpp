#include "sound/SoundStreamSource.h"

#include "core/MutexLock.h"

namespace Ambrel
{
    SoundStreamSource::SoundStreamSource()
        : state(0), volumeRequested(100), loopRequested(false), stream(nullptr)
    {
    }

    SoundStreamSource::~SoundStreamSource()
    {
    }

    int SoundStreamSource::StateGet()
    {
        MutexLock lock(&stateMutex);
        return state;
    }

    void SoundStreamSource::StateSet(int stateNew)
    {
        MutexLock lock(&stateMutex);
        state = stateNew;
    }
}
