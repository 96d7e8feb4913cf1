// The one-shot sound effects. Each is built from a few layers, scaled to a
// -3 dBFS peak and faded at both ends so it starts and stops without a click.

#include <algorithm>
#include <cmath>

#include "Catalog.h"

namespace SoundMaker
{
    namespace
    {
        const double PEAK_LEVEL = 0.70794578;  // -3 dBFS

        // Fades the ends, removes the DC (by subtracting a whole-length
        // raised-cosine bump, which keeps both ends at zero) and sets the peak.
        std::vector<float> Finish(std::vector<float> samples, double fadeOutSeconds)
        {
            EdgesFade(samples, SAMPLE_RATE / 500, (int)(fadeOutSeconds * SAMPLE_RATE));
            std::vector<float> bump(samples.size(), 1.0f);
            EdgesFade(bump, (int)bump.size() / 2, (int)bump.size() / 2);
            double sum = 0.0, bumpSum = 0.0;
            for (size_t i = 0; i < samples.size(); i++)
            {
                sum += samples[i];
                bumpSum += bump[i];
            }
            double peak = 0.0;
            for (size_t i = 0; i < samples.size(); i++)
            {
                samples[i] = (float)(samples[i] - sum / bumpSum * bump[i]);
                peak = std::max(peak, (double)std::fabs(samples[i]));
            }
            for (float& sample : samples)
                sample = (float)(sample * PEAK_LEVEL / peak);
            return samples;
        }

        void Add(std::vector<float>& out, double atSeconds, const std::vector<float>& layer, double gain)
        {
            size_t start = (size_t)std::lround(atSeconds * SAMPLE_RATE);
            for (size_t i = 0; i < layer.size() && start + i < out.size(); i++)
                out[start + i] += (float)(layer[i] * gain);
        }

        // A sine whose pitch falls from high to low: the body of a thud.
        void ThudAdd(std::vector<float>& out, double high, double low, double glide, double decay, double gain)
        {
            double phase = 0.0;
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                out[i] += (float)(gain * std::sin(2.0 * PI * phase) * std::exp(-t / decay));
                phase += (low + (high - low) * std::exp(-t / glide)) / SAMPLE_RATE;
                phase -= std::floor(phase);
            }
        }

        // Brick breaking: a low knock, then a shower of small gritty bursts
        // that get lower and sparser, over a short rubble hiss.
        std::vector<float> BreakMake()
        {
            const double length = 0.38;
            std::vector<float> out((size_t)(length * SAMPLE_RATE));
            NoiseSource noise(0xb7ea4);
            ThudAdd(out, 160.0, 70.0, 0.02, 0.05, 0.7);

            StateVariableFilter hiss;
            hiss.Set(1400.0, 0.7);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                hiss.Process(noise.Bipolar());
                out[i] += (float)(0.9 * hiss.low * std::exp(-t / 0.07));
            }

            const int grains = 16;
            for (int g = 0; g < grains; g++)
            {
                double position = (double)g / grains;
                double start = 0.3 * std::pow(position, 1.4) + 0.008 * noise.Unit();
                double centre = 2800.0 * (1.0 - 0.65 * position) * (0.75 + 0.5 * noise.Unit());
                double decay = 0.006 + 0.012 * noise.Unit();
                double gain = 1.1 * (1.0 - 0.6 * position);
                StateVariableFilter grit;
                grit.Set(centre, 2.5);
                std::vector<float> grain((size_t)(6.0 * decay * SAMPLE_RATE));
                for (size_t i = 0; i < grain.size(); i++)
                {
                    double t = (double)i / SAMPLE_RATE;
                    grit.Process(noise.Bipolar());
                    grain[i] = (float)(grit.band * std::min(1.0, t / 0.001) * std::exp(-t / decay));
                }
                EdgesFade(grain, 0, (int)grain.size() / 4);
                Add(out, start, grain, gain);
            }
            return Finish(out, 0.03);
        }

        // Hitting the indestructible wall: a hard click and a short
        // metallic ring of inharmonic partials (a struck steel bar).
        std::vector<float> IndestructableMake()
        {
            const double length = 0.45;
            std::vector<float> out((size_t)(length * SAMPLE_RATE));
            NoiseSource noise(0x1d357);
            const double base = 520.0;
            const double ratios[7] = {1.0, 2.32, 2.76, 4.18, 5.40, 6.93, 8.93};
            const double amplitudes[7] = {1.0, 0.5, 0.7, 0.4, 0.45, 0.25, 0.2};
            const double decays[7] = {0.3, 0.16, 0.2, 0.1, 0.08, 0.06, 0.045};
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                double value = 0.0;
                for (int p = 0; p < 7; p++)
                {
                    value += amplitudes[p] * std::sin(2.0 * PI * base * ratios[p] * t + p) * std::exp(-t / decays[p]);
                }
                out[i] += (float)(0.5 * value);
            }
            StateVariableFilter click;
            click.Set(3200.0, 1.5);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                click.Process(noise.Bipolar());
                out[i] += (float)(1.6 * click.band * std::exp(-t / 0.005));
            }
            ThudAdd(out, 240.0, 170.0, 0.01, 0.03, 0.5);
            return Finish(out, 0.06);
        }

        // The ball hitting a brick: a soft, short thud with a little pock.
        std::vector<float> HitMake()
        {
            std::vector<float> out((size_t)(0.15 * SAMPLE_RATE));
            NoiseSource noise(0x417);
            ThudAdd(out, 190.0, 90.0, 0.02, 0.045, 1.0);
            ThudAdd(out, 520.0, 420.0, 0.01, 0.012, 0.25);
            StateVariableFilter soft;
            soft.Set(900.0, 0.7);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                soft.Process(noise.Bipolar());
                out[i] += (float)(0.6 * soft.low * std::exp(-t / 0.01));
            }
            return Finish(out, 0.03);
        }

        // The ball against the screen edge: lower and more muffled than a hit.
        std::vector<float> WallMake()
        {
            std::vector<float> out((size_t)(0.2 * SAMPLE_RATE));
            NoiseSource noise(0x3a11);
            ThudAdd(out, 95.0, 55.0, 0.03, 0.07, 1.0);
            StateVariableFilter muffle;
            muffle.Set(350.0, 0.7);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                muffle.Process(noise.Bipolar());
                out[i] += (float)(1.2 * muffle.low * std::exp(-t / 0.02));
            }
            return Finish(out, 0.04);
        }

        // Catching a power-up: a quick rising major arpeggio with a bell
        // shimmer on top, the last note held a little.
        std::vector<float> PowerupMake()
        {
            std::vector<float> out((size_t)(0.44 * SAMPLE_RATE));
            NoiseSource noise(0x9011);
            const int notes[6] = {72, 76, 79, 84, 88, 91};
            for (int n = 0; n < 6; n++)
            {
                double gate = n == 5 ? 0.16 : 0.038;
                double frequency = MidiToFrequency(notes[n]);
                Add(out, 0.04 * n, VoiceRender(VOICE_SQUARE, frequency, gate, 0.8 + 0.04 * n, noise), 0.6);
                Add(out, 0.04 * n, VoiceRender(VOICE_BELL, frequency * 2.0, gate, 0.5, noise), 0.25);
            }
            return Finish(out, 0.05);
        }

        // Taking over: a little brass fanfare, "ta-ta-taaa", up a fourth
        // onto the tonic with a cymbal splash.
        std::vector<float> TakeoverMake()
        {
            std::vector<float> out((size_t)(0.5 * SAMPLE_RATE));
            NoiseSource noise(0x7a6e);
            const int pickup[3] = {67, 71, 74};
            const int arrival[4] = {60, 67, 72, 76};
            for (int hit = 0; hit < 2; hit++)
            {
                for (int note : pickup)
                    Add(out, 0.09 * hit, VoiceRender(VOICE_BRASS, MidiToFrequency(note), 0.045, 0.8, noise), 0.35);
            }
            for (int note : arrival)
                Add(out, 0.18, VoiceRender(VOICE_BRASS, MidiToFrequency(note), 0.2, 1.0, noise), 0.35);
            Add(out, 0.18, DrumRender(DRUM_OPEN_HAT, 0.5, noise), 0.3);
            Add(out, 0.0, DrumRender(DRUM_SNARE, 0.4, noise), 0.25);
            Add(out, 0.09, DrumRender(DRUM_SNARE, 0.4, noise), 0.25);
            Add(out, 0.18, DrumRender(DRUM_KICK, 0.6, noise), 0.4);
            return Finish(out, 0.06);
        }
        // The pointer moving onto a button: a soft, high two-step tick.
        std::vector<float> MenuOverMake()
        {
            std::vector<float> out((size_t)(0.12 * SAMPLE_RATE));
            NoiseSource noise(0x0e7);
            Add(out, 0.0, VoiceRender(VOICE_MARIMBA, MidiToFrequency(84), 0.02, 0.6, noise), 0.5);
            Add(out, 0.025, VoiceRender(VOICE_MARIMBA, MidiToFrequency(91), 0.02, 0.5, noise), 0.35);
            return Finish(out, 0.04);
        }

        // A button going down: a short, dry click with a little body.
        std::vector<float> MenuPressMake()
        {
            std::vector<float> out((size_t)(0.1 * SAMPLE_RATE));
            NoiseSource noise(0x9e55);
            ThudAdd(out, 900.0, 400.0, 0.004, 0.012, 0.8);
            StateVariableFilter snap;
            snap.Set(3200.0, 1.2);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                snap.Process(noise.Bipolar());
                out[i] += (float)(0.7 * snap.band * std::exp(-t / 0.004));
            }
            return Finish(out, 0.03);
        }

        // A button released over itself: a bright rising fifth, the choice made.
        std::vector<float> MenuClickMake()
        {
            std::vector<float> out((size_t)(0.3 * SAMPLE_RATE));
            NoiseSource noise(0xc11c);
            Add(out, 0.0, VoiceRender(VOICE_SQUARE, MidiToFrequency(79), 0.04, 0.7, noise), 0.45);
            Add(out, 0.06, VoiceRender(VOICE_SQUARE, MidiToFrequency(86), 0.1, 0.8, noise), 0.45);
            Add(out, 0.06, VoiceRender(VOICE_BELL, MidiToFrequency(98), 0.08, 0.5, noise), 0.2);
            return Finish(out, 0.06);
        }

        // Pressing a button that is disabled: a low, short double buzz.
        std::vector<float> MenuInvalidMake()
        {
            std::vector<float> out((size_t)(0.24 * SAMPLE_RATE));
            NoiseSource noise(0xbad);
            Add(out, 0.0, VoiceRender(VOICE_TUBA, MidiToFrequency(43), 0.05, 0.8, noise), 0.6);
            Add(out, 0.09, VoiceRender(VOICE_TUBA, MidiToFrequency(42), 0.07, 0.8, noise), 0.6);
            return Finish(out, 0.04);
        }
    }

    std::vector<Effect> EffectsGet()
    {
        return {
            {"Break", BreakMake},   {"Indestructable", IndestructableMake},
            {"Hit", HitMake},       {"Wall", WallMake},
            {"Powerup", PowerupMake}, {"Takeover", TakeoverMake},
            {"MenuOver", MenuOverMake}, {"MenuPress", MenuPressMake},
            {"MenuClick", MenuClickMake}, {"MenuInvalid", MenuInvalidMake},
        };
    }
}
