/*
 * Renders a Song into one looping buffer of float samples. The chord progression, each part's
 * token pattern and each drum string are parsed from text and repeated over `song.bars * 16`
 * steps. Each note or hit is rendered by VoiceRender or DrumRender and added circularly to a dry
 * bus and to echo and reverb send buses, so tails that run past the end land at the start. The
 * echo and reverb then run twice round the loop and are mixed in. The DC offset is removed and the
 * peak is set to -3 dBFS. Any malformed text ends the program through Fail, so no caller ever sees
 * a bad parse.
 */
#include "Song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace SoundMaker
{
    namespace
    {
        const double PEAK_LEVEL = 0.70794578;  // -3 dBFS

        // Prints the song's file name with the problem and exits with status 1. It never returns,
        // so callers go on as if each check passed.
        [[noreturn]] void Fail(const Song& song, const std::string& text)
        {
            std::fprintf(stderr, "soundmaker: %s: %s\n", song.fileName, text.c_str());
            std::exit(1);
        }

        // One space-separated pattern word: the text before any slash, and how many steps it
        // lasts.
        struct Token
        {
            std::string what;
            int steps;
        };

        // Splits the pattern at runs of spaces. "C4/8" gives what "C4" with 8 steps, and "C4"
        // gives defaultSteps. A slash followed by no number makes atoi return 0, which fails like
        // an empty word. A pattern with no words fails too.
        std::vector<Token> Tokenize(const Song& song, const char* pattern, int defaultSteps)
        {
            std::vector<Token> tokens;
            const char* p = pattern;
            while (*p)
            {
                while (*p == ' ')
                {
                    p++;
                }
                if (!*p)
                {
                    break;
                }
                const char* start = p;
                while (*p && *p != ' ')
                {
                    p++;
                }
                std::string text(start, (size_t)(p - start));
                size_t slash = text.find('/');
                Token token;
                token.what = text.substr(0, slash);
                token.steps = slash == std::string::npos ? defaultSteps : std::atoi(text.c_str() + slash + 1);
                if (token.steps <= 0 || token.what.empty())
                {
                    Fail(song, "bad token \"" + text + "\"");
                }
                tokens.push_back(token);
            }
            if (tokens.empty())
            {
                Fail(song, "empty pattern");
            }
            return tokens;
        }

        // Pitch class of "C", "F#", "Bb" at the start of text; advances past it.
        int PitchClassRead(const Song& song, const std::string& text, size_t* position)
        {
            // Semitone above C of each natural letter, indexed from 'A': 'C' - 'A' = 2 picks 0,
            // and 'A' picks 9.
            static const int classes[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
            char letter = text[*position];
            if (letter < 'A' || letter > 'G')
            {
                Fail(song, "bad note \"" + text + "\"");
            }
            int pitch = classes[letter - 'A'];
            (*position)++;
            if (*position < text.size() && text[*position] == '#')
            {
                pitch++;
                (*position)++;
            }
            else if (*position < text.size() && text[*position] == 'b')
            {
                pitch--;
                (*position)++;
            }
            // Adding 12 first keeps "Cb" (0 - 1 = -1) at class 11 instead of a negative remainder.
            return (pitch + 12) % 12;
        }

        int NoteRead(const Song& song, const std::string& text)
        {
            size_t position = 0;
            int pitch = PitchClassRead(song, text, &position);
            if (position >= text.size() || !std::isdigit((unsigned char)text[position]))
            {
                Fail(song, "note without octave \"" + text + "\"");
            }
            // Uses the numbering where C4 is 60: "A4" gives 12 * (4 + 1) + 9 = 69. atoi stops at
            // the first non-digit, so anything after the octave digits is ignored.
            return 12 * (std::atoi(text.c_str() + position) + 1) + pitch;
        }

        // start is in steps from the song's beginning; intervals are semitones above root, and the
        // first is always 0.
        struct Chord
        {
            int start;  // step
            int root;   // pitch class
            std::vector<int> intervals;
        };

        // Each chord word defaults to 16 steps, one bar at 16 steps per bar. The letters after the
        // root pick the interval set.
        std::vector<Chord> ChordsRead(const Song& song, int totalSteps)
        {
            std::vector<Chord> chords;
            int step = 0;
            for (const Token& token : Tokenize(song, song.chords, 16))
            {
                Chord chord;
                chord.start = step;
                size_t position = 0;
                chord.root = PitchClassRead(song, token.what, &position);
                std::string quality = token.what.substr(position);
                if (quality.empty())
                    chord.intervals = {0, 4, 7};
                else if (quality == "m")
                    chord.intervals = {0, 3, 7};
                else if (quality == "7")
                    chord.intervals = {0, 4, 7, 10};
                else if (quality == "maj7")
                    chord.intervals = {0, 4, 7, 11};
                else if (quality == "m7")
                    chord.intervals = {0, 3, 7, 10};
                else if (quality == "sus4")
                    chord.intervals = {0, 5, 7};
                else if (quality == "dim")
                    chord.intervals = {0, 3, 6};
                else if (quality == "add9")
                    chord.intervals = {0, 4, 7, 14};
                else
                    Fail(song, "unknown chord \"" + token.what + "\"");
                chords.push_back(chord);
                step += token.steps;
            }
            // One pass of the progression must fit a whole number of times. For example, four
            // one-bar chords make 64 steps, and an 8-bar song of 128 steps plays them twice.
            if (step <= 0 || totalSteps % step != 0)
            {
                Fail(song, "the chords do not divide the song");
            }
            // Repeat over the whole song.
            size_t count = chords.size();
            // Copies are appended at increasing offsets, so starts stay sorted, which ChordAt's
            // forward scan relies on.
            for (int offset = step; offset < totalSteps; offset += step)
            {
                for (size_t i = 0; i < count; i++)
                {
                    Chord copy = chords[i];
                    copy.start += offset;
                    chords.push_back(copy);
                }
            }
            return chords;
        }

        // Returns the last chord whose start is at or before step, scanning from the front on each
        // call. Before the first chord's start it returns the first chord.
        const Chord& ChordAt(const std::vector<Chord>& chords, int step)
        {
            size_t index = 0;
            while (index + 1 < chords.size() && chords[index + 1].start <= step)
            {
                index++;
            }
            return chords[index];
        }

        // The lowest note of that pitch class at or above baseNote.
        int NoteFromBase(int pitchClass, int baseNote)
        {
            // Drops baseNote to its octave's C, then adds the class. For example, base 45 with
            // class 0 gives 45 - 9 + 0 = 36, which is below the base, so the result is 48.
            int note = baseNote - ((baseNote % 12) + 12) % 12 + pitchClass;
            return note < baseNote ? note + 12 : note;
        }

        // "T" and "F" take the second and third intervals. "S" takes the fourth, or an octave (12)
        // for three-note chords. Anything else must be a whole signed semitone count such as "-5";
        // leftover characters fail.
        int IntervalRead(const Song& song, const Chord& chord, const std::string& what)
        {
            if (what == "T")
                return chord.intervals[1];
            if (what == "F")
                return chord.intervals[2];
            if (what == "S")
                return chord.intervals.size() > 3 ? chord.intervals[3] : 12;
            char* end = nullptr;
            long value = std::strtol(what.c_str(), &end, 10);
            if (!end || *end)
            {
                Fail(song, "bad bass step \"" + what + "\"");
            }
            return (int)value;
        }

        // The notes a token sounds at a step (empty for a rest).
        std::vector<int> NotesGet(const Song& song, const SongPart& part, const Chord& chord, const std::string& what)
        {
            std::vector<int> notes;
            // "r" is a rest in every part kind, so it is checked before the kind.
            if (what == "r")
            {
                return notes;
            }
            switch (part.kind)
            {
            // Stacked notes such as "C4+E4+G4" each go through NoteRead; all of them start at the
            // same step.
            case PART_NOTES:
            {
                size_t start = 0;
                while (start <= what.size())
                {
                    size_t plus = what.find('+', start);
                    std::string one = what.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                    notes.push_back(NoteRead(song, one));
                    if (plus == std::string::npos)
                        break;
                    start = plus + 1;
                }
                break;
            }
            case PART_BASS:
                // The root is placed at or above the part's baseNote, then the interval is added.
                // For example, base 40 with an A chord and "F" gives 45 + 7 = 52.
                notes.push_back(NoteFromBase(chord.root, part.baseNote) + IntervalRead(song, chord, what));
                break;
            case PART_ARP:
            {
                int index = std::atoi(what.c_str());
                int count = (int)chord.intervals.size();
                int root = NoteFromBase(chord.root, part.baseNote);
                // Indexes past the chord wrap round its intervals one octave higher each time: in
                // a triad, index 4 gives intervals[1] + 12.
                notes.push_back(root + chord.intervals[(size_t)(index % count)] + 12 * (index / count));
                break;
            }
            case PART_CHORD:
                if (what != "c")
                {
                    Fail(song, "chord parts strike \"c\" or rest \"r\"");
                }
                for (int interval : chord.intervals)
                {
                    // Voiced within half an octave of the part's note: smooth
                    // movement from chord to chord.
                    int note = NoteFromBase((chord.root + interval) % 12, part.baseNote - 6);
                    notes.push_back(note);
                }
                break;
            }
            return notes;
        }

        void AddCircular(std::vector<float>& buffer, long start, const std::vector<float>& note, double gain)
        {
            long size = (long)buffer.size();
            // Double modulo maps a negative or too-late start into the buffer, and the wrap below
            // carries a note's tail from the end to the start, so the loop seam has no gap.
            long position = ((start % size) + size) % size;
            for (float sample : note)
            {
                buffer[(size_t)position] += (float)(sample * gain);
                if (++position == size)
                {
                    position = 0;
                }
            }
        }

        // Feedback echo with a darkening loop filter, run twice round the
        // loop so its tail from the end is present at the start.
        std::vector<float> EchoCircular(const std::vector<float>& input, int delay, double feedback)
        {
            // Output is only the delayed, filtered signal, with no dry part. The first lap fills
            // the delay line with the loop's end; the second lap overwrites every output sample
            // with that tail present.
            std::vector<float> output(input.size());
            std::vector<double> line((size_t)delay, 0.0);
            size_t position = 0;
            double tone = 0.0;
            for (int lap = 0; lap < 2; lap++)
            {
                for (size_t i = 0; i < input.size(); i++)
                {
                    double delayed = line[position];
                    // One-pole low-pass inside the feedback path, so each repeat is duller than
                    // the one before.
                    tone += 0.45 * (delayed - tone);
                    line[position] = input[i] + feedback * tone;
                    output[i] = (float)tone;
                    if (++position == line.size())
                    {
                        position = 0;
                    }
                }
            }
            return output;
        }

        // A small room: four damped combs into two all-passes, also run
        // twice round the loop.
        std::vector<float> ReverbCircular(const std::vector<float>& input)
        {
            // Delay lengths in samples. Each comb and all-pass keeps its own ring buffer and
            // position, which persist across both laps.
            const int combDelays[4] = {557, 593, 641, 677};
            const int allpassDelays[2] = {277, 219};
            std::vector<double> combs[4];
            size_t combPositions[4] = {0, 0, 0, 0};
            double combFilters[4] = {0, 0, 0, 0};
            std::vector<double> allpasses[2];
            size_t allpassPositions[2] = {0, 0};
            for (int c = 0; c < 4; c++)
                combs[c].assign((size_t)combDelays[c], 0.0);
            for (int a = 0; a < 2; a++)
                allpasses[a].assign((size_t)allpassDelays[a], 0.0);

            std::vector<float> output(input.size());
            for (int lap = 0; lap < 2; lap++)
            {
                for (size_t i = 0; i < input.size(); i++)
                {
                    double x = input[i];
                    double sum = 0.0;
                    for (int c = 0; c < 4; c++)
                    {
                        double y = combs[c][combPositions[c]];
                        // Damping: a low-pass of what leaves the comb, fed back at 0.8 with the
                        // new input.
                        combFilters[c] = y * 0.7 + combFilters[c] * 0.3;
                        combs[c][combPositions[c]] = x + combFilters[c] * 0.8;
                        if (++combPositions[c] == combs[c].size())
                            combPositions[c] = 0;
                        sum += y;
                    }
                    // Averages the four comb outputs before the two all-passes run in series.
                    double y = sum * 0.25;
                    for (int a = 0; a < 2; a++)
                    {
                        double held = allpasses[a][allpassPositions[a]];
                        double out = held - y;
                        // All-pass with coefficient 0.5: outputs the held sample minus the input,
                        // and stores the input plus half the held sample.
                        allpasses[a][allpassPositions[a]] = y + held * 0.5;
                        if (++allpassPositions[a] == allpasses[a].size())
                            allpassPositions[a] = 0;
                        y = out;
                    }
                    output[i] = (float)y;
                }
            }
            return output;
        }

        double AccentGet(int step)
        {
            // With four steps per beat, steps on the beat get 1.0, the other even steps 0.88, and
            // odd steps 0.78.
            if (step % 4 == 0)
                return 1.0;
            return step % 2 == 0 ? 0.88 : 0.78;
        }
    }

    int SongStepSamplesGet(const Song& song)
    {
        // A step is a sixteenth note. At 120 bpm it is SAMPLE_RATE * 60 / 120 / 4 = SAMPLE_RATE /
        // 8 samples, rounded.
        return (int)std::lround(SAMPLE_RATE * 60.0 / song.beatsPerMinute / 4.0);
    }

    std::vector<float> SongRender(const Song& song)
    {
        const int stepSamples = SongStepSamplesGet(song);
        const int totalSteps = song.bars * 16;
        // The length is a whole number of steps, so the loop ends exactly on a step boundary.
        const size_t length = (size_t)totalSteps * (size_t)stepSamples;
        const long swingSamples = std::lround(song.swing * stepSamples);
        std::vector<float> dry(length, 0.0f), echoBus(length, 0.0f), reverbBus(length, 0.0f);
        NoiseSource noise(song.seed);
        std::vector<Chord> chords = ChordsRead(song, totalSteps);

        // Odd steps start later by swing times a step. For example, swing 0.2 with 6000-sample
        // steps delays them by 1200 samples.
        auto StartGet = [&](int step) { return (long)step * stepSamples + (step % 2 ? swingSamples : 0); };
        // The part's level scales all buses, and each send scales it further for its bus. A zero
        // send skips that bus.
        auto Add = [&](long start, const std::vector<float>& note, double level, double echoSend, double reverbSend) {
            AddCircular(dry, start, note, level);
            if (echoSend > 0.0)
                AddCircular(echoBus, start, note, level * echoSend);
            if (reverbSend > 0.0)
                AddCircular(reverbBus, start, note, level * reverbSend);
        };

        for (const SongPart& part : song.parts)
        {
            std::vector<Token> tokens = Tokenize(song, part.pattern, 16);
            int patternSteps = 0;
            for (const Token& token : tokens)
                patternSteps += token.steps;
            if (totalSteps % patternSteps != 0)
            {
                Fail(song, std::string("pattern does not divide the song: ") + part.pattern);
            }
            for (int offset = 0; offset < totalSteps; offset += patternSteps)
            {
                int step = offset;
                for (const Token& token : tokens)
                {
                    const Chord& chord = ChordAt(chords, step);
                    // Gate in seconds. At 120 bpm a step lasts 0.125 s, so a 4-step token at
                    // legato 0.9 is held for 0.45 s.
                    double gate = token.steps * stepSamples * part.legato / SAMPLE_RATE;
                    for (int note : NotesGet(song, part, chord, token.what))
                    {
                        std::vector<float> samples =
                            VoiceRender(part.voice, MidiToFrequency(note), gate, AccentGet(step), noise);
                        Add(StartGet(step), samples, part.level, part.echoSend, part.reverbSend);
                    }
                    step += token.steps;
                }
            }
        }

        for (const DrumLine& line : song.drums)
        {
            // One character per step, repeated. "x..." hits on every fourth step, and its length
            // must divide the song.
            int patternSteps = (int)std::strlen(line.pattern);
            if (patternSteps == 0 || totalSteps % patternSteps != 0)
            {
                Fail(song, std::string("drum pattern does not divide the song: ") + line.pattern);
            }
            for (int step = 0; step < totalSteps; step++)
            {
                char hit = line.pattern[step % patternSteps];
                if (hit == '.')
                    continue;
                if (hit != 'x' && hit != 'o')
                    Fail(song, std::string("bad drum step in ") + line.pattern);
                // 'x' strikes at full strength and 'o' at 0.55. Drums feed only the dry and reverb
                // buses, never the echo.
                std::vector<float> samples = DrumRender(line.drum, hit == 'x' ? 1.0 : 0.55, noise);
                Add(StartGet(step), samples, line.level, 0.0, line.reverbSend);
            }
        }

        std::vector<float> mix = dry;
        if (song.echoLevel > 0.0)
        {
            std::vector<float> echo = EchoCircular(echoBus, song.echoSteps * stepSamples, song.echoFeedback);
            for (size_t i = 0; i < length; i++)
            {
                mix[i] += (float)(song.echoLevel * echo[i]);
                // Part of the echo is sent to the reverb bus, so the reverb has to be rendered
                // after the echo.
                reverbBus[i] += (float)(0.3 * song.echoLevel * echo[i]);
            }
        }
        if (song.reverbLevel > 0.0)
        {
            std::vector<float> reverb = ReverbCircular(reverbBus);
            for (size_t i = 0; i < length; i++)
                mix[i] += (float)(song.reverbLevel * reverb[i]);
        }

        // No DC, then the peak at -3 dBFS.
        double sum = 0.0;
        for (float sample : mix)
            sum += sample;
        // Subtracting the mean from every sample removes the DC offset over the whole loop.
        double mean = sum / (double)length;
        double peak = 0.0;
        for (float& sample : mix)
        {
            sample = (float)(sample - mean);
            peak = std::max(peak, (double)std::fabs(sample));
        }
        // A buffer that is all zero after DC removal has no peak to scale by, so the song fails
        // instead.
        if (peak <= 0.0)
        {
            Fail(song, "silent");
        }
        for (float& sample : mix)
            sample = (float)(sample * PEAK_LEVEL / peak);
        return mix;
    }
}
