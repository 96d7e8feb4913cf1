/*
 * Plays a sound effect held in one OpenAL buffer on a given source, and hands deletion of that
 * buffer to the sound thread. SourcePlay sets position, velocity, gain, looping, pitch and buffer
 * on the source's OpenAL name before starting it. Deinit posts a delete request and flushes, so
 * the buffer is gone before Sound::Deinit runs.
 */
#include "sound/SoundOpenAL.h"

#include <AL/al.h>

#include "data/Point3F.h"
#include "sound/SoundManagerCommon.h"
#include "sound/SoundMessage.h"
#include "sound/SoundSourceCommon.h"

namespace Ambrel
{
    SoundOpenAL::SoundOpenAL(SoundManagerCommon* manager)
        : Sound(manager),
          loaded(false),
          channels(0),
          bitsPerSample(0),
          frequency(0),
          format(0),
          size(0),
          buffer(0),
          fileManager(nullptr)
    {
        name[0] = '\0';
    }

    int64_t SoundOpenAL::SampleFramesGet() const
    {
        // Bytes per frame: 16-bit stereo gives 2 * (16 / 8) = 4, so 176400 bytes are 44100 frames;
        // a zero channel or bit count gives 0 rather than dividing by zero.
        int frameBytes = channels * (bitsPerSample / 8);
        return frameBytes > 0 ? size / frameBytes : 0;
    }

    SoundOpenAL::~SoundOpenAL()
    {
    }

    void SoundOpenAL::Deinit()
    {
        if (loaded && manager)
        {
            SoundMessage* message = manager->MessageAllocate();
            if (message)
            {
                message->type = SOUND_MESSAGE_BUFFER_DELETE;
                message->sound = this;
                manager->MessagePost(message);
                // Flush waits until the sound thread has handled the request, so the buffer is
                // deleted while this object still exists.
                manager->Flush();
            }
        }
        loaded = false;
        Sound::Deinit();
    }

    bool SoundOpenAL::SourcePlay(SoundSourceCommon* source, bool loop, int category, int volume,
                                 const Point3F& position, const Point3F& velocity)
    {
        // Clears any earlier error so that the check at the end reports only errors from this
        // call.
        alGetError();
        Sound::SourcePlay(source, loop, category, volume, position, velocity);
        ALuint id = source->sourceID;
        const ALfloat positionValues[3] = {position.x, position.y, position.z};
        const ALfloat velocityValues[3] = {velocity.x, velocity.y, velocity.z};
        alSourcefv(id, AL_POSITION, positionValues);
        alSourcefv(id, AL_VELOCITY, velocityValues);
        source->volume = volume;
        source->GainUpdate();
        alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(id, AL_PITCH, 1.0f);
        alSourcei(id, AL_BUFFER, (ALint)buffer);
        if (source->pauseCount > 0)
            alSourceRewind(id);  // waits, paused, until resumed
        else
            alSourcePlay(id);
        return alGetError() == AL_NO_ERROR;
    }

    void SoundOpenAL::SourceStop(SoundSourceCommon* source)
    {
        if (source && source->sourceID)
            alSourceStop(source->sourceID);
    }
}
