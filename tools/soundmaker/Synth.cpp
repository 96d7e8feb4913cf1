/*
 * Renders single notes for each VoiceType and single hits for each DrumType into float buffers at
 * SAMPLE_RATE, plus the filter and fade helpers they use. Most voices are built by one of two
 * engines: AdditiveRender, which sums fixed sine partials, and FmRender, which runs a two-operator
 * FM pair. Pad, pluck, brass and flute use their own renderers. Each voice is shaped by an
 * Envelope, and in every case shown its buffer is gate plus release seconds long. Drums mix sines
 * with noise from the caller's NoiseSource, passed through a StateVariableFilter, then scale the
 * result by velocity and fade its tail with EdgesFade. Noise is drawn from the shared NoiseSource
 * in call order, so the order of the render calls decides every random value.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace SoundMaker
{
    namespace
    {
        // Partials above this are left out, so nothing folds back below the
        // Nyquist frequency.
        const double PARTIAL_LIMIT = 0.45 * SAMPLE_RATE;

        // The attack is a half-cosine rise from 0 to 1 over attack seconds. The level then falls
        // exponentially toward sustain with time constant decay. With sustain 1.0 and decay 10.0,
        // the level simply stays at 1 while the note is held.
        struct Envelope
        {
            double attack, decay, sustain, release;

            // Level at time t for a note held for gate seconds.
            double LevelGet(double t, double gate) const
            {
                // If gate is shorter than attack, the release starts from the partly risen level
                // Held(gate).
                if (t < gate)
                {
                    return Held(t);
                }
                // This is the fraction of the release already elapsed. For example, with release
                // 0.07 and t - gate = 0.035 it is 0.5, and the factor 0.5*(1+cos(pi/2)) halves the
                // level.
                double released = (t - gate) / release;
                if (released >= 1.0)
                {
                    return 0.0;
                }
                // Cosine release: no corner where it meets zero.
                return Held(gate) * 0.5 * (1.0 + std::cos(PI * released));
            }

            double Held(double t) const
            {
                if (t < attack)
                {
                    return 0.5 * (1.0 - std::cos(PI * t / attack));
                }
                // At t = attack the exponent is zero, so the level is exactly 1 and joins the
                // attack curve. For example, with sustain 0.55 and decay 0.12, the level 0.12 s
                // later is 0.55 + 0.45/e, about 0.72.
                return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
            }
        };

        // Rounds up and never returns fewer than one sample, so even a zero duration gives a
        // non-empty buffer.
        int SampleCountGet(double seconds) { return std::max(1, (int)std::ceil(seconds * SAMPLE_RATE)); }

        // Vibrato that sets in after a delay, as a frequency factor.
        double VibratoGet(double t, double rate, double depth, double delay)
        {
            // The vibrato amount ramps linearly from 0 at delay up to full depth 0.25 s later. A
            // depth of 0.004 swings the frequency by ±0.4%.
            double amount = std::min(1.0, std::max(0.0, (t - delay) / 0.25));
            return 1.0 + depth * amount * std::sin(2.0 * PI * rate * t);
        }

        // Additive voice with per-partial amplitudes fixed over the note.
        struct Partial
        {
            double ratio;
            double amplitude;
            double decay;  // seconds; 0 = no decay of its own
        };

        std::vector<float> AdditiveRender(const std::vector<Partial>& partials, double frequency, double gate,
                                          double velocity, const Envelope& envelope, double vibratoDepth,
                                          double vibratoDelay)
        {
            // The buffer covers the held part plus the whole release, and LevelGet reaches zero by
            // its end.
            std::vector<float> out((size_t)SampleCountGet(gate + envelope.release));
            // Phase is counted in cycles and wrapped each sample. Every partial reads ratio*phase,
            // so vibrato moves all partials together.
            double phase = 0.0;
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                double value = 0.0;
                for (const Partial& partial : partials)
                {
                    // The cut uses the nominal frequency, so vibrato does not move a partial
                    // across the limit.
                    if (partial.ratio * frequency >= PARTIAL_LIMIT)
                    {
                        continue;
                    }
                    double amplitude = partial.amplitude;
                    if (partial.decay > 0.0)
                    {
                        // A partial's own decay multiplies on top of the shared envelope.
                        amplitude *= std::exp(-t / partial.decay);
                    }
                    value += amplitude * std::sin(2.0 * PI * partial.ratio * phase);
                }
                out[i] = (float)(value * velocity * envelope.LevelGet(t, gate));
                phase += frequency * VibratoGet(t, 5.2, vibratoDepth, vibratoDelay) / SAMPLE_RATE;
                phase -= std::floor(phase);
            }
            return out;
        }

        // Two-operator FM; the index is a function of time.
        template <typename IndexFunction>
        std::vector<float> FmRender(double frequency, double ratio, IndexFunction index, double amplitudeDecay,
                                    double gate, double velocity, const Envelope& envelope)
        {
            // The buffer has the same gate-plus-release length as the additive voices.
            std::vector<float> out((size_t)SampleCountGet(gate + envelope.release));
            // Keep the sidebands that matter (about index + 1 of them) below the limit.
            double indexLimit = std::max(0.0, (PARTIAL_LIMIT / frequency - 1.0) / ratio - 1.0);
            double carrier = 0.0;
            double modulator = 0.0;
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                double beta = std::min(index(t), indexLimit);
                double value = std::sin(2.0 * PI * carrier + beta * std::sin(2.0 * PI * modulator));
                // Zero means no extra decay, so only the envelope shapes the amplitude.
                double amplitude = amplitudeDecay > 0.0 ? std::exp(-t / amplitudeDecay) : 1.0;
                out[i] = (float)(value * amplitude * velocity * envelope.LevelGet(t, gate));
                // Carrier and modulator phases advance separately in cycles and are wrapped to
                // [0,1).
                carrier += frequency / SAMPLE_RATE;
                carrier -= std::floor(carrier);
                modulator += frequency * ratio / SAMPLE_RATE;
                modulator -= std::floor(modulator);
            }
            return out;
        }

        // Three slightly detuned oscillators each sum up to ten harmonics falling as 1/n^1.7. Each
        // oscillator starts at a phase drawn from noise, so every pad note takes three values from
        // the shared source.
        std::vector<float> PadRender(double frequency, double gate, double velocity, NoiseSource& noise)
        {
            const Envelope envelope = {0.35, 0.6, 0.85, 0.7};
            // At 220 Hz these detunes give about -0.88 Hz, 0 and +0.99 Hz, and the oscillators
            // beat slowly against each other.
            const double detunes[3] = {-0.004, 0.0, 0.0045};
            std::vector<float> out((size_t)SampleCountGet(gate + envelope.release));
            double phases[3];
            for (double& phase : phases)
            {
                phase = noise.Unit();
            }
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                double value = 0.0;
                for (int v = 0; v < 3; v++)
                {
                    double f = frequency * (1.0 + detunes[v]);
                    for (int n = 1; n <= 10 && n * f < PARTIAL_LIMIT; n++)
                    {
                        value += std::sin(2.0 * PI * n * phases[v]) / std::pow((double)n, 1.7);
                    }
                    phases[v] += f / SAMPLE_RATE;
                    phases[v] -= std::floor(phases[v]);
                }
                // The 0.33 factor scales the sum of the three oscillators.
                out[i] = (float)(value * 0.33 * velocity * envelope.LevelGet(t, gate));
            }
            return out;
        }

        std::vector<float> PluckRender(double frequency, double gate, double velocity, double brightness)
        {
            // Sustain 1 with a 10 s decay leaves the per-partial decays to shape the note, and the
            // short release just ends it.
            const Envelope envelope = {0.001, 10.0, 1.0, 0.06};
            // The decay is 0.9 s at or below 262 Hz and shrinks with the square root above that.
            // At 524 Hz it is 0.9*sqrt(0.5), about 0.64 s.
            double baseDecay = 0.9 * std::sqrt(std::min(1.0, 262.0 / frequency));
            std::vector<Partial> partials;
            for (int n = 1; n <= 16; n++)
            {
                // Plucked near a fifth of the string: every fifth partial is weak.
                double shape = std::fabs(std::sin(n * PI * 0.21)) / n;
                // Partial n decays with baseDecay/(1+(n-1)(1.2-brightness)). With brightness 0.6,
                // partial 2 uses baseDecay/1.6 and partial 16 uses baseDecay/10.
                partials.push_back({(double)n, shape, baseDecay / (1.0 + (n - 1) * (1.2 - brightness))});
            }
            return AdditiveRender(partials, frequency, gate, velocity * 1.4, envelope, 0.0, 1.0);
        }

        std::vector<float> BrassRender(double frequency, double gate, double velocity)
        {
            const Envelope envelope = {0.02, 0.2, 0.8, 0.05};
            std::vector<float> out((size_t)SampleCountGet(gate + envelope.release));
            double phase = 0.0;
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                // The brightness opens during the attack, then settles a little.
                double open = std::min(1.0, t / 0.05);
                // The cutoff is counted in harmonic numbers. It starts at 1.5, rises to about 8.2
                // at 0.05 s, then settles toward 1.5+4.9 = 6.4.
                double cutoff = 1.5 + 7.0 * open * (0.7 + 0.3 * std::exp(-t / 0.3));
                double value = 0.0;
                for (int n = 1; n <= 14 && n * frequency < PARTIAL_LIMIT; n++)
                {
                    double ratio = n / cutoff;
                    // Harmonics fall as 1/n and pass a fourth-order rolloff, so a harmonic sitting
                    // exactly at the cutoff is halved.
                    value += std::sin(2.0 * PI * n * phase) / n / (1.0 + ratio * ratio * ratio * ratio);
                }
                out[i] = (float)(value * 0.8 * velocity * envelope.LevelGet(t, gate));
                phase += frequency * VibratoGet(t, 5.5, 0.004, 0.2) / SAMPLE_RATE;
                phase -= std::floor(phase);
            }
            return out;
        }

        std::vector<float> FluteRender(double frequency, double gate, double velocity, NoiseSource& noise)
        {
            const Envelope envelope = {0.05, 0.25, 0.8, 0.14};
            std::vector<float> out =
                AdditiveRender({{1.0, 1.0, 0.0}, {2.0, 0.2, 0.0}, {3.0, 0.07, 0.0}}, frequency, gate, velocity,
                               envelope, 0.005, 0.2);
            // A breath of band-passed noise around the note.
            StateVariableFilter breath;
            // The breath is band-passed at twice the note, capped at 4000 Hz with Q 2, and follows
            // the same envelope as the tone.
            breath.Set(std::min(frequency * 2.0, 4000.0), 2.0);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                breath.Process(noise.Bipolar());
                out[i] += (float)(breath.band * 0.08 * velocity * envelope.LevelGet(t, gate));
            }
            return out;
        }
    }

    // Tan prewarping maps the cutoff exactly. Clamping below half the sample rate keeps tan
    // finite, and k = 1/q sets the damping.
    void StateVariableFilter::Set(double cutoff, double q)
    {
        cutoff = std::min(cutoff, 0.49 * SAMPLE_RATE);
        double g = std::tan(PI * cutoff / SAMPLE_RATE);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    // ic1 and ic2 hold the two integrator states between calls, and each call updates low, band
    // and high together. Set must run before Process.
    void StateVariableFilter::Process(double input)
    {
        double v3 = input - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        // These are trapezoidal state updates for the next sample.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        low = v2;
        band = v1;
        high = input - k * v1 - v2;
    }

    // MIDI note 69 is 440 Hz with twelve notes per octave, so note 60 gives about 261.6 Hz.
    double MidiToFrequency(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

    // Dispatches to a voice renderer. A type outside the switch yields a single silent sample.
    std::vector<float> VoiceRender(VoiceType type, double frequency, double gate, double velocity, NoiseSource& noise)
    {
        switch (type)
        {
        case VOICE_SQUARE:
        {
            std::vector<Partial> partials;
            // Odd harmonics 1 to 15 with amplitudes 0.75/n^1.15 give a softened square.
            for (int n = 1; n <= 15; n += 2)
            {
                partials.push_back({(double)n, 0.75 / std::pow((double)n, 1.15), 0.0});
            }
            return AdditiveRender(partials, frequency, gate, velocity, {0.004, 0.12, 0.55, 0.07}, 0.004, 0.15);
        }
        case VOICE_FLUTE:
            return FluteRender(frequency, gate, velocity, noise);
        case VOICE_MARIMBA:
            // The inharmonic partials at 3.93 and 9.2 times the fundamental die within tens of
            // milliseconds, leaving the fundamental.
            return AdditiveRender({{1.0, 1.0, 0.5}, {3.93, 0.3, 0.09}, {9.2, 0.08, 0.025}}, frequency, gate, velocity,
                                  {0.0015, 10.0, 1.0, 0.05}, 0.0, 1.0);
        case VOICE_BELL:
            // A modulator ratio of 3.5 gives inharmonic sidebands. The index decays from 2.85
            // toward 0.25 with a 0.22 s time constant.
            return FmRender(
                frequency, 3.5, [](double t) { return 2.6 * std::exp(-t / 0.22) + 0.25; }, 0.9, gate, velocity * 0.8,
                {0.002, 10.0, 1.0, 0.4});
        case VOICE_EPIANO:
        {
            std::vector<float> body = FmRender(
                frequency, 1.0, [](double t) { return 1.6 * std::exp(-t / 0.3) + 0.2; }, 1.4, gate, velocity * 0.8,
                {0.003, 10.0, 1.0, 0.15});
            // The tine at seven times the note is added only below the partial limit. It rises
            // over 1 ms and decays with a 12 ms time constant.
            if (7.0 * frequency < PARTIAL_LIMIT)
            {
                for (size_t i = 0; i < body.size(); i++)
                {
                    double t = (double)i / SAMPLE_RATE;
                    double tine = std::sin(2.0 * PI * 7.0 * frequency * t) * std::exp(-t / 0.012);
                    body[i] += (float)(0.12 * velocity * tine * std::min(1.0, t / 0.001));
                }
            }
            return body;
        }
        case VOICE_PAD:
            return PadRender(frequency, gate, velocity, noise);
        case VOICE_PLUCK:
            return PluckRender(frequency, gate, velocity, 0.6);
        case VOICE_BASS:
            return AdditiveRender({{1.0, 1.0, 0.0}, {2.0, 0.35, 0.0}, {3.0, 0.12, 0.0}, {4.0, 0.15, 0.05},
                                   {5.0, 0.08, 0.04}},
                                  frequency, gate, velocity, {0.006, 0.25, 0.7, 0.06}, 0.0, 1.0);
        case VOICE_TUBA:
        {
            std::vector<Partial> partials;
            for (int n = 1; n <= 8; n++)
            {
                // The fundamental does not decay, while upper partials decay faster with n: 0.18 s
                // for n = 2 and about 0.026 s for n = 8.
                partials.push_back({(double)n, 0.9 / std::pow((double)n, 1.3), n == 1 ? 0.0 : 0.18 / (n - 1)});
            }
            return AdditiveRender(partials, frequency, gate, velocity, {0.012, 0.1, 0.5, 0.05}, 0.0, 1.0);
        }
        case VOICE_ORGAN:
        {
            std::vector<float> out =
                AdditiveRender({{1.0, 0.6, 0.0}, {2.0, 0.35, 0.0}, {3.0, 0.2, 0.0}, {4.0, 0.12, 0.0}, {6.0, 0.06, 0.0}},
                               frequency, gate, velocity, {0.03, 0.3, 0.9, 0.12}, 0.0, 1.0);
            for (size_t i = 0; i < out.size(); i++)
            {
                // A ±15% tremolo at 5.5 Hz is counted from the first sample of the note.
                out[i] *= (float)(1.0 + 0.15 * std::sin(2.0 * PI * 5.5 * i / SAMPLE_RATE));
            }
            return out;
        }
        case VOICE_WOBBLE:
            // The index swings between 0.3 and 1.9 five times a second.
            return FmRender(
                frequency, 1.0, [](double t) { return 1.1 - 0.8 * std::cos(2.0 * PI * 5.0 * t); }, 0.0, gate,
                velocity * 0.8, {0.01, 0.15, 0.7, 0.08});
        case VOICE_BRASS:
            return BrassRender(frequency, gate, velocity);
        }
        return std::vector<float>(1, 0.0f);
    }

    // Each drum has a fixed length. Velocity is applied after the hit is synthesized, and then the
    // tail is faded out.
    std::vector<float> DrumRender(DrumType type, double velocity, NoiseSource& noise)
    {
        std::vector<float> out;
        StateVariableFilter filter;
        switch (type)
        {
        case DRUM_KICK:
        {
            out.resize((size_t)SampleCountGet(0.4));
            double phase = 0.0;
            filter.Set(1500.0, 0.7);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                // The pitch falls from 143 Hz at the start toward 48 Hz with a 35 ms time
                // constant.
                double f = 48.0 + 95.0 * std::exp(-t / 0.035);
                filter.Process(noise.Bipolar());
                // Low-passed noise adds a click that dies within a few milliseconds.
                double value = std::sin(2.0 * PI * phase) * std::exp(-t / 0.22) + 0.3 * filter.low * std::exp(-t / 0.004);
                // A 2 ms ramp starts the hit at zero. The other drums use similar short ramps.
                out[i] = (float)(value * std::min(1.0, t / 0.002));
                phase += f / SAMPLE_RATE;
                phase -= std::floor(phase);
            }
            break;
        }
        case DRUM_SNARE:
        {
            out.resize((size_t)SampleCountGet(0.3));
            filter.Set(1900.0, 0.8);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                filter.Process(noise.Bipolar());
                double tone = 0.5 * std::sin(2.0 * PI * 190.0 * t) * std::exp(-t / 0.05);
                out[i] = (float)((tone + 1.3 * filter.band * std::exp(-t / 0.11)) * std::min(1.0, t / 0.001));
            }
            break;
        }
        case DRUM_HAT:
        case DRUM_OPEN_HAT:
        {
            // Closed and open hats differ only in decay and length.
            double decay = type == DRUM_HAT ? 0.028 : 0.15;
            out.resize((size_t)SampleCountGet(type == DRUM_HAT ? 0.12 : 0.4));
            filter.Set(6500.0, 0.9);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                filter.Process(noise.Bipolar());
                out[i] = (float)(0.8 * filter.high * std::exp(-t / decay) * std::min(1.0, t / 0.001));
            }
            break;
        }
        case DRUM_SHAKER:
        {
            out.resize((size_t)SampleCountGet(0.15));
            filter.Set(4500.0, 1.2);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                filter.Process(noise.Bipolar());
                double envelope = std::min(1.0, t / 0.012) * std::exp(-t / 0.045);
                out[i] = (float)(1.2 * filter.band * envelope);
            }
            break;
        }
        case DRUM_WOODBLOCK:
        {
            out.resize((size_t)SampleCountGet(0.15));
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                double value = std::sin(2.0 * PI * 1050.0 * t) * std::exp(-t / 0.035) +
                               0.5 * std::sin(2.0 * PI * 2650.0 * t) * std::exp(-t / 0.015);
                out[i] = (float)(0.8 * value * std::min(1.0, t / 0.0008));
            }
            break;
        }
        case DRUM_CLAP:
        {
            out.resize((size_t)SampleCountGet(0.3));
            filter.Set(1200.0, 1.4);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                filter.Process(noise.Bipolar());
                double envelope = 0.0;
                // Three 4 ms bursts start at 0, 9 and 18 ms, followed by an 80 ms tail from 20 ms.
                for (int burst = 0; burst < 3; burst++)
                {
                    double start = 0.009 * burst;
                    if (t >= start)
                    {
                        envelope += std::exp(-(t - start) / 0.004);
                    }
                }
                if (t >= 0.02)
                {
                    envelope += 0.6 * std::exp(-(t - 0.02) / 0.08);
                }
                out[i] = (float)(1.5 * filter.band * envelope * std::min(1.0, t / 0.0008));
            }
            break;
        }
        case DRUM_RIM:
        {
            out.resize((size_t)SampleCountGet(0.08));
            filter.Set(3000.0, 2.0);
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                filter.Process(noise.Bipolar());
                double value = std::sin(2.0 * PI * 1700.0 * t) * std::exp(-t / 0.012) + filter.band * std::exp(-t / 0.008);
                out[i] = (float)(0.7 * value * std::min(1.0, t / 0.0005));
            }
            break;
        }
        case DRUM_DROP:
        {
            out.resize((size_t)SampleCountGet(0.12));
            // Each drop draws one random pitch factor, 0.8 + 0.5 times noise.Unit(). The frequency
            // glides from 700 up toward 1600 times that factor.
            double pitch = 0.8 + 0.5 * noise.Unit();
            double phase = 0.0;
            for (size_t i = 0; i < out.size(); i++)
            {
                double t = (double)i / SAMPLE_RATE;
                double f = pitch * (700.0 + 900.0 * (1.0 - std::exp(-t / 0.02)));
                out[i] = (float)(0.7 * std::sin(2.0 * PI * phase) * std::exp(-t / 0.03) * std::min(1.0, t / 0.002));
                phase += f / SAMPLE_RATE;
                phase -= std::floor(phase);
            }
            break;
        }
        }
        for (float& sample : out)
        {
            sample *= (float)velocity;
        }
        // The fade-out covers a quarter of the hit or SAMPLE_RATE/100 samples (10 ms), whichever
        // is shorter, so the last sample is zero.
        EdgesFade(out, 0, std::min((int)out.size() / 4, SAMPLE_RATE / 100));
        return out;
    }

    // Applies half-cosine fades at both ends, each clamped to the buffer length. A fade length of
    // zero leaves that end untouched.
    void EdgesFade(std::vector<float>& samples, int fadeInSamples, int fadeOutSamples)
    {
        int count = (int)samples.size();
        fadeInSamples = std::min(fadeInSamples, count);
        fadeOutSamples = std::min(fadeOutSamples, count);
        for (int i = 0; i < fadeInSamples; i++)
        {
            // The first faded sample is multiplied by zero.
            samples[(size_t)i] *= (float)(0.5 * (1.0 - std::cos(PI * i / fadeInSamples)));
        }
        for (int i = 0; i < fadeOutSamples; i++)
        {
            // The last sample is exactly zero.
            double remaining = (double)(fadeOutSamples - 1 - i) / fadeOutSamples;
            // The remaining fraction runs from (n-1)/n down to 0. For n = 4 the factors are about
            // 0.854, 0.5, 0.146 and 0.
            samples[(size_t)(count - fadeOutSamples + i)] *= (float)(0.5 * (1.0 - std::cos(PI * remaining)));
        }
    }
}
