/*
 * An OpenAL sound source whose only own behaviour is its gain update.
 */
#pragma once

#include "sound/SoundSourceCommon.h"

namespace Ambrel
{
    class SoundSourceOpenAL : public SoundSourceCommon
    {
    public:
        SoundSourceOpenAL() {}
        ~SoundSourceOpenAL() override;

        // AL_GAIN = category volume / 100 x volume / 100.
        void GainUpdate() override;
    };
}
