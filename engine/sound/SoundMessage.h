#pragma once

// One request from the game thread to the sound thread. The manager keeps a
// fixed pool of these; a request is taken from the pool, filled in, posted,
// and goes back to the pool once the sound thread has carried it out.

namespace Ambrel
{
    class FileManager;
    class Sound;
    class SoundSourceCommon;
    class SoundStreamSource;

    enum SoundMessageType
    {
        SOUND_MESSAGE_QUIT = 0,
        SOUND_MESSAGE_STOP_ALL = 1,
        SOUND_MESSAGE_PAUSE_ALL = 2,
        SOUND_MESSAGE_RESUME_ALL = 3,
        SOUND_MESSAGE_SUSPEND_BEGIN = 4,
        SOUND_MESSAGE_SUSPEND_END = 5,
        SOUND_MESSAGE_ONE_SHOTS_STOP = 6,
        SOUND_MESSAGE_BUFFER_UPLOAD = 7,
        SOUND_MESSAGE_BUFFER_DELETE = 8,
        SOUND_MESSAGE_PLAY = 9,
        SOUND_MESSAGE_SOUND_STOP = 10,
        SOUND_MESSAGE_SOURCE_STOP = 11,
        SOUND_MESSAGE_SOURCE_PAUSE = 12,
        SOUND_MESSAGE_SOURCE_RESUME = 13,
        SOUND_MESSAGE_SOURCE_POSITION = 14,
        SOUND_MESSAGE_SOURCE_VELOCITY = 15,
        SOUND_MESSAGE_SOURCE_VOLUME = 16,
        SOUND_MESSAGE_LISTENER_POSITION = 17,
        SOUND_MESSAGE_LISTENER_VELOCITY = 18,
        SOUND_MESSAGE_LISTENER_ORIENTATION = 19,
        SOUND_MESSAGE_STREAM_PLAY = 20,
        SOUND_MESSAGE_STREAM_STOP = 21,
        SOUND_MESSAGE_STREAM_PAUSE = 22,
        SOUND_MESSAGE_STREAM_RESUME = 23,
        SOUND_MESSAGE_STREAM_VELOCITY = 24,
        SOUND_MESSAGE_STREAM_POSITION = 25,
        SOUND_MESSAGE_STREAM_VOLUME = 26,
        SOUND_MESSAGE_STREAM_POSITION_GET = 27,
        SOUND_MESSAGE_NOTHING = 28,
        SOUND_MESSAGE_CATEGORY_VOLUME = 29,
        SOUND_MESSAGE_FOCUS_GAIN = 30,
        SOUND_MESSAGE_FOCUS_LOSE = 31,
        SOUND_MESSAGE_THREAD_CALLBACK_ADD = 32,
        SOUND_MESSAGE_THREAD_CALLBACK_REMOVE = 33,
        // The last reference to a sound went: its sources stop, its buffer is
        // deleted and the sound thread deletes the sound object.
        SOUND_MESSAGE_SOUND_RELEASE = 34,
        SOUND_MESSAGE_TYPE_COUNT = 35
    };

    enum
    {
        SOUND_NAME_SIZE = 261,
        SOUND_MESSAGE_POOL_SIZE = 256
    };

    // Called on the sound thread at every wake-up.
    typedef void (*SoundThreadCallback)(void* userValue);

    struct SoundMessage
    {
        int type;
        unsigned char loop;
        union
        {
            int category;
            int index;
        };
        union
        {
            int volume;  // 0-100
            int value;
        };
        Sound* sound;
        SoundSourceCommon* source;
        SoundStreamSource* stream;
        FileManager* fileManager;
        float vectorA[3];  // position
        float vectorB[3];  // velocity
        float orientationAt[3];
        float orientationUp[3];
        void* data;  // sample data (the sound thread frees it), or a thread callback
        void* userData;
        bool* resultFlag;   // filled in by the sound thread
        int* resultValue;   // filled in by the sound thread
        char name[SOUND_NAME_SIZE];

        // Every field zero (name empty).
        void Clear();
    };
}
