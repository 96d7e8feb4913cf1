/*
 * Resets a pooled request to its empty state: type becomes SOUND_MESSAGE_NOTHING, every pointer
 * null and every vector zero.
 */
#include "sound/SoundMessage.h"

#include <cstring>

namespace Ambrel
{
    void SoundMessage::Clear()
    {
        type = SOUND_MESSAGE_NOTHING;
        loop = 0;
        category = 0;
        volume = 0;
        sound = nullptr;
        source = nullptr;
        stream = nullptr;
        fileManager = nullptr;
        std::memset(vectorA, 0, sizeof(vectorA));
        std::memset(vectorB, 0, sizeof(vectorB));
        std::memset(orientationAt, 0, sizeof(orientationAt));
        std::memset(orientationUp, 0, sizeof(orientationUp));
        data = nullptr;
        userData = nullptr;
        resultFlag = nullptr;
        resultValue = nullptr;
        // Only the first byte is cleared, which is enough for name to read as empty.
        name[0] = '\0';
    }
}
