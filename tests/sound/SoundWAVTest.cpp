// Loading WAV sound effects: what is accepted, how it is described to the
// audio library, and how every malformed file is refused.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MemoryFileManager.h"
#include "OutputCapture.h"
#include "SoundTestSupport.h"
#include "core/Assert.h"
#include "sound/SoundOpenAL.h"

using namespace Ambrel;
using namespace SoundTest;

namespace
{
    // Buffer formats of the audio library.
    const int FORMAT_MONO8 = 0x1100;
    const int FORMAT_MONO16 = 0x1101;
    const int FORMAT_STEREO8 = 0x1102;
    const int FORMAT_STEREO16 = 0x1103;

    // Counts the assertions the engine raises while the malformed-file loop runs; each case resets
    // it, so every count belongs to one file.
    int assertionCount = 0;
    // Installed as the assertion handler, it ignores the message, file and line and only adds one
    // to the count, so an assertion is counted and does not stop the test.
    void AssertionCount(const char*, const char*, int) { assertionCount++; }

    class SoundWAVTest : public SoundFixture
    {
    };

    // One malformed file with a label for the trace; when extraWarning is set, that text must also
    // appear and exactly one assertion must be counted; when it is null, the load failure must be
    // the only warning.
    struct BadCase
    {
        const char* label;
        std::string bytes;
        const char* extraWarning;  // besides the load failure, or null
    };

    // The bytes are taken by copy, so each call returns a new file with four little-endian size
    // bytes written at the offset and leaves the caller's string untouched.
    std::string WithSize(std::string bytes, size_t offset, uint32_t size)
    {
        std::string value;
        Put32(value, size);
        bytes.replace(offset, 4, value);
        return bytes;
    }
}

TEST_F(SoundWAVTest, MalformedFilesGiveWarningAndNull)
{
    // 64 samples make 128 data bytes, so "data longer than the file" announces 130 bytes, two more
    // than the file holds.
    const std::string samples = Sine16(64, 22050, 440.0, 1000.0);
    const std::string good = Wav(1, 1, 22050, 16, samples);
    // For "chunk size overflows", the first 40 bytes of Riff(format + LIST) run through the LIST
    // id (12 header bytes, 24 format bytes, 4 id bytes), so the bytes after it replace the LIST
    // size with 0xfffffff8.
    const std::string format = Chunk("fmt ", FormatBody(1, 1, 22050, 16));
    // Offsets in the good file: format chunk size at 16, data chunk size at 40.
    std::vector<BadCase> cases = {
        {"empty", "", nullptr},
        {"truncated header", good.substr(0, 10), nullptr},
        {"truncated format", good.substr(0, 30), nullptr},
        {"not RIFF", "RIFX" + good.substr(4), nullptr},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), nullptr},
        {"data before format", Riff(Chunk("data", samples) + format), nullptr},
        {"no data chunk", Riff(format + Chunk("LIST", "abcd")), nullptr},
        {"data longer than the file", WithSize(good, 40, (uint32_t)samples.size() + 2), nullptr},
        {"data size overflows", WithSize(good, 40, 0xfffffffeu), nullptr},
        {"chunk size overflows", Riff(format + Chunk("LIST", "abcd")).substr(0, 40) + std::string("\xf8\xff\xff\xff", 4) +
                                     "abcd" + Chunk("data", samples), nullptr},
        {"format size overflows", WithSize(good, 16, 0xfffffff0u), nullptr},
        {"format chunk too short", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16).substr(0, 8)) + Chunk("data", samples)),
         nullptr},
        {"ADPCM", Wav(2, 1, 22050, 4, samples), "SoundManager::WAVLoad -- ADPCM not currently supported.  filename: Sounds/Bad\n"},
        {"float samples", Wav(3, 1, 22050, 32, samples), nullptr},
        {"extensible format", Wav(0xfffe, 1, 22050, 16, samples), nullptr},
        {"no channels", Wav(1, 0, 22050, 16, samples), nullptr},
        {"three channels", Wav(1, 3, 22050, 16, samples), nullptr},
        {"no bits", Wav(1, 1, 22050, 0, samples), nullptr},
        {"40 bits", Wav(1, 1, 22050, 40, samples), nullptr},
        {"rate 0", Wav(1, 1, 0, 16, samples), nullptr},
    };

    // Swaps in the counting handler for the whole loop; the handler it replaces is kept and
    // restored once the loop ends.
    AssertionHandler previous = AssertionHandlerSet(&AssertionCount);
    for (const BadCase& badCase : cases)
    {
        SCOPED_TRACE(badCase.label);
        assertionCount = 0;
        // Every case rewrites the same name; since each load must fail, no earlier case can leave
        // a cached sound under it.
        WavWrite("Sounds/Bad", badCase.bytes);
        OutputCapture capture;
        EXPECT_EQ(nullptr, theSoundManager.Load("Sounds/Bad", &fileManager));
        EXPECT_TRUE(capture.WarningContains(
            "SoundManagerOpenAL::Load -- Failed to load Sounds/Bad.  The file is probably incompatible.\n"))
            << capture.WarningsGet();
        // Only the ADPCM case sets an extra warning; its failure must also raise one assertion.
        if (badCase.extraWarning)
        {
            EXPECT_TRUE(capture.WarningContains(badCase.extraWarning)) << capture.WarningsGet();
            EXPECT_EQ(1, assertionCount);
        }
        else
        {
            // Every other case must fail quietly: exactly the load warning and no assertion.
            EXPECT_EQ(1, capture.WarningCountGet()) << capture.WarningsGet();
            EXPECT_EQ(0, assertionCount);
        }
    }
    AssertionHandlerSet(previous);
    // Failed loads must leave nothing registered in the manager.
    EXPECT_EQ(0, theSoundManager.SoundCountGet());
}

TEST_F(SoundWAVTest, DataChunkPastTwoGigabytesIsRefused)
{
    // A header that announces almost 4 GiB of wide samples, then zeros (served,
    // not stored): the read size does not fit an int, so the file is refused
    // before anything is allocated or converted.
    MemoryFileManager files;
    // The same huge header is tried with each sample width that the good-file test converts down
    // to 16 bits.
    for (int bits : {16, 24, 32})
    {
        SCOPED_TRACE(bits);
        // The "data" id is appended without a size, so the Put32 below supplies 0xfffffff0 as the
        // data size and the header ends at 44 bytes.
        std::string header = Riff(Chunk("fmt ", FormatBody(1, 1, 22050, bits)) + "data");
        Put32(header, 0xfffffff0u);
        // The file claims its full announced length, so the data fits inside the file and only the
        // read size that cannot fit an int can cause the refusal.
        files.FileSet("Sounds/Huge.wav", header, (int64_t)header.size() + 0xfffffff0ll);
        OutputCapture capture;
        EXPECT_EQ(nullptr, theSoundManager.Load("Sounds/Huge", &files));
        EXPECT_TRUE(capture.WarningContains(
            "SoundManagerOpenAL::Load -- Failed to load Sounds/Huge.  The file is probably incompatible.\n"))
            << capture.WarningsGet();
    }
    EXPECT_EQ(0, theSoundManager.SoundCountGet());
}

TEST_F(SoundWAVTest, MissingFileWarns)
{
    OutputCapture capture;
    EXPECT_EQ(nullptr, theSoundManager.Load("Sounds/Nothing", &fileManager));
    EXPECT_TRUE(capture.WarningContains("SoundManagerOpenAL::Load -- unable to find sound file: \"Sounds/Nothing.wav\"\n"))
        << capture.WarningsGet();

    // A name too long for a path is not found either (and not cut short).
    std::string longName(300, 'a');
    // 300 characters plus ".wav" must still fail as not found.
    EXPECT_EQ(nullptr, theSoundManager.Load(longName.c_str(), &fileManager));
    // The warning names the whole name, so it was not shortened to fit a path buffer.
    EXPECT_TRUE(capture.WarningContains(("unable to find sound file: \"" + longName + ".wav\"").c_str()));
}

TEST_F(SoundWAVTest, GoodFilesLoadWithTheirFormat)
{
    struct GoodCase
    {
        const char* label;
        std::string bytes;
        int format;
        int channels;
        int bits;
        int frequency;
        int size;
    };
    // 100 bytes of 0x80, the midpoint of unsigned 8-bit samples; bytes16 is 100 samples, or 200
    // bytes; bytes24 is 300 zero bytes.
    std::string bytes8(100, '\x80');
    std::string bytes16 = Sine16(100, 44100, 440.0, 1000.0);
    std::string bytes24(300, '\0');
    // Expected sizes are in 16-bit output bytes: 300 bytes of 24-bit become 100 samples, or 200
    // bytes; 200 bytes of 32-bit stereo are 25 frames, or 100 bytes; 201 odd bytes drop the last
    // byte and leave 200.
    std::vector<GoodCase> cases = {
        {"8-bit mono", Wav(1, 1, 8000, 8, bytes8), FORMAT_MONO8, 1, 8, 8000, 100},
        {"16-bit mono", Wav(1, 1, 44100, 16, bytes16), FORMAT_MONO16, 1, 16, 44100, 200},
        {"8-bit stereo", Wav(1, 2, 11025, 8, bytes8), FORMAT_STEREO8, 2, 8, 11025, 100},
        {"16-bit stereo", Wav(1, 2, 48000, 16, bytes16), FORMAT_STEREO16, 2, 16, 48000, 200},
        // Wider samples keep their top 16 bits.
        {"24-bit mono", Wav(1, 1, 22050, 24, bytes24), FORMAT_MONO16, 1, 16, 22050, 200},
        {"32-bit stereo", Wav(1, 2, 22050, 32, bytes16), FORMAT_STEREO16, 2, 16, 22050, 100},
        // Chunks between the format and the samples are skipped.
        {"LIST chunk", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16)) + Chunk("LIST", "INFOabcd") +
                            Chunk("data", bytes16)),
         FORMAT_MONO16, 1, 16, 22050, 200},
        // A longer format chunk (extension bytes) is skipped by its size.
        {"format extension", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16) + std::string("\0\0", 2)) +
                                  Chunk("data", bytes16)),
         FORMAT_MONO16, 1, 16, 22050, 200},
        // A partial sample frame at the end is left out.
        {"odd data size", Wav(1, 1, 22050, 16, bytes16 + "x"), FORMAT_MONO16, 1, 16, 22050, 200},
    };

    for (size_t i = 0; i < cases.size(); i++)
    {
        const GoodCase& goodCase = cases[i];
        SCOPED_TRACE(goodCase.label);
        // A distinct name per case, so no case gets back a sound shared with an earlier one.
        std::string name = "Sounds/Good" + std::to_string(i);
        WavWrite(name, goodCase.bytes);
        OutputCapture capture;
        SoundOpenAL* sound = static_cast<SoundOpenAL*>(theSoundManager.Load(name.c_str(), &fileManager));
        ASSERT_NE(nullptr, sound) << capture.WarningsGet();
        EXPECT_EQ(0, capture.WarningCountGet());
        EXPECT_TRUE(sound->LoadedCheck());
        EXPECT_EQ(goodCase.format, sound->FormatGet());
        EXPECT_EQ(goodCase.channels, sound->ChannelsGet());
        EXPECT_EQ(goodCase.bits, sound->BitsPerSampleGet());
        EXPECT_EQ(goodCase.frequency, sound->FrequencyGet());
        EXPECT_EQ(goodCase.size, sound->SizeGet());
        // A sound that loaded must hold a nonzero audio library buffer name.
        EXPECT_NE(0u, sound->buffer);
        // Unloaded at once so that the count check after the loop sees zero.
        theSoundManager.Unload(sound);
    }
    EXPECT_EQ(0, theSoundManager.SoundCountGet());
}

TEST_F(SoundWAVTest, SameNameIsSharedUntilTheLastUnload)
{
    WavWrite("Sounds/Shared", ToneWav(20));
    WavWrite("Other/Shared", ToneWav(20));
    Sound* first = theSoundManager.Load("Sounds/Shared", &fileManager);
    Sound* second = theSoundManager.Load("Sounds/Shared", &fileManager);
    ASSERT_NE(nullptr, first);
    // A second load of the same name through the same file manager returns the same sound and adds
    // no entry.
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, theSoundManager.SoundCountGet());

    // Another file manager is another file.
    FileManagerStdio otherManager;
    ASSERT_TRUE(otherManager.Init(folder.Get().c_str()));
    // The same folder through another file manager instance gives a separate sound.
    Sound* other = theSoundManager.Load("Sounds/Shared", &otherManager);
    ASSERT_NE(nullptr, other);
    EXPECT_NE(first, other);
    theSoundManager.Unload(other);

    // first was loaded twice, so this unload drops one reference and the sound stays loaded.
    theSoundManager.Unload(first);
    EXPECT_EQ(1, theSoundManager.SoundCountGet());
    EXPECT_TRUE(static_cast<SoundOpenAL*>(first)->LoadedCheck());
    // Unloading by name and file manager releases the last reference.
    theSoundManager.Unload("Sounds/Shared", &fileManager);
    EXPECT_EQ(0, theSoundManager.SoundCountGet());
    // Deinit comes only after the sound loaded through this manager has been unloaded.
    otherManager.Deinit();
}

TEST_F(SoundWAVTest, SoundsLeftLoadedGoWithTheManager)
{
    // The fixture's Deinit must destroy them (the leak check would see them).
    WavWrite("Sounds/Left", ToneWav(20));
    // The second load takes a second reference to the same sound, so the manager's Deinit has to
    // free it even while the references are not yet released.
    ASSERT_NE(nullptr, theSoundManager.Load("Sounds/Left", &fileManager));
    ASSERT_NE(nullptr, theSoundManager.Load("Sounds/Left", &fileManager));
}
