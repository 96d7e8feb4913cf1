#pragma once

// The synthesiser's building blocks: a seeded noise source, a
// state-variable filter, pitched voices and drum hits. Every voice renders
// one note into a fresh buffer that starts and ends at silence; the song
// renderer then adds it into the loop buffer (wrapping at the loop end).

#include <cstdint>
#include <vector>

namespace SoundMaker
{
    const int SAMPLE_RATE = 22050;
    const double PI = 3.14159265358979323846;

    // xorshift64*: the same numbers on every run for the same seed.
    class NoiseSource
    {
    public:
        explicit NoiseSource(uint64_t seed) : state(seed ? seed : 0x9e3779b97f4a7c15ull) {}

        uint64_t Next()
        {
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            return state * 0x2545f4914f6cdd1dull;
        }

        // Uniform in [-1, 1).
        double Bipolar() { return (double)(Next() >> 11) / (double)(1ull << 52) - 1.0; }
        // Uniform in [0, 1).
        double Unit() { return (double)(Next() >> 11) / (double)(1ull << 53); }

    private:
        uint64_t state;
    };

    // Zero-delay-feedback state-variable filter: stable at every cutoff
    // below the Nyquist frequency, so sweeps can go anywhere.
    class StateVariableFilter
    {
    public:
        void Set(double cutoff, double q);
        void Process(double input);

        double low = 0.0;
        double band = 0.0;
        double high = 0.0;

    private:
        double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0;
        double ic1 = 0.0, ic2 = 0.0;
    };

    enum VoiceType
    {
        VOICE_SQUARE,   // bright chip lead: odd harmonics
        VOICE_FLUTE,    // soft sine lead with a little breath
        VOICE_MARIMBA,  // struck bar: fundamental plus quickly fading overtones
        VOICE_BELL,     // two-operator FM with a falling index
        VOICE_EPIANO,   // FM at ratio 1 with a short tine click
        VOICE_PAD,      // three detuned soft saws, slow in and out
        VOICE_PLUCK,    // plucked string: upper harmonics fade first
        VOICE_BASS,     // round sine bass
        VOICE_TUBA,     // short, buzzy bass for oom-pah
        VOICE_ORGAN,    // drawbar sines with a slow tremolo
        VOICE_WOBBLE,   // FM lead whose index wobbles
        VOICE_BRASS     // saw that brightens during its attack
    };

    // One note: frequency in Hz, gate (held) time in seconds, velocity 0..1.
    // The result includes the voice's release and ends at zero.
    std::vector<float> VoiceRender(VoiceType type, double frequency, double gate, double velocity, NoiseSource& noise);

    enum DrumType
    {
        DRUM_KICK,
        DRUM_SNARE,
        DRUM_HAT,
        DRUM_OPEN_HAT,
        DRUM_SHAKER,
        DRUM_WOODBLOCK,
        DRUM_CLAP,
        DRUM_RIM,
        DRUM_DROP  // a water drop: a short upward chirp
    };

    std::vector<float> DrumRender(DrumType type, double velocity, NoiseSource& noise);

    // Smooth fade-in over the first and fade-out over the last samples
    // (raised cosine), so a sound starts and ends exactly at zero.
    void EdgesFade(std::vector<float>& samples, int fadeInSamples, int fadeOutSamples);

    double MidiToFrequency(double midiNote);
}
