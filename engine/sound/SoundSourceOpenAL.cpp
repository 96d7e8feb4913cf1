/*
 * Sets the OpenAL source gain from the manager's applied category volume and the source's own
 * volume.
 */
#include "sound/SoundSourceOpenAL.h"

#include <AL/al.h>

#include "sound/SoundManagerCommon.h"

namespace Ambrel
{
    SoundSourceOpenAL::~SoundSourceOpenAL()
    {
    }

    void SoundSourceOpenAL::GainUpdate()
    {
        if (!sourceID || !manager)
            return;
        float categoryGain = (float)manager->CategoryVolumeAppliedGet(category) / 100.0f;
        // Example: a category volume of 50 and a volume of 80 give 0.5 × 80 / 100 = 0.4.
        float gain = categoryGain * (float)volume / 100.0f;
        alSourcef(sourceID, AL_GAIN, gain);
    }
}
