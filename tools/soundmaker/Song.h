#pragma once

// A looping tune written as text patterns, and the renderer that turns it
// into one seamless loop.
//
// Time runs in sixteenth-note steps. A pattern is a list of tokens
// "what/steps" separated by spaces and repeats until the song ends (the
// song's length must be a whole number of pattern lengths):
//   - PART_NOTES: "E5/2", chords "C4+E4+G4/8", rests "r/4".
//   - PART_BASS: semitones above the current chord's root ("0/4", "7/2",
//     "12/2", "-5/2"), or the chord's own "T" (third), "F" (fifth), "S"
//     (seventh, else the octave).
//   - PART_ARP: indices into the current chord's tones, wrapping upwards an
//     octave at a time ("0/2 1/2 2/2 3/2").
//   - PART_CHORD: "c/2" strikes the current chord voiced around the part's
//     note, "r/2" rests.
// Chords: "Am7 F/8 G/8" (default 16 steps each); qualities "", "m", "7",
// "maj7", "m7", "sus4", "dim", "add9".
// Drum patterns: one character per step: 'x' full, 'o' soft, '.' nothing.
//
// Rendering is circular: every note and every echo or reverb tail that runs
// past the end of the loop continues at its start, so the last sample flows
// into the first exactly as inside the loop.

#include <cstdint>
#include <vector>

#include "Synth.h"

namespace SoundMaker
{
    enum PartKind
    {
        PART_NOTES,
        PART_BASS,
        PART_ARP,
        PART_CHORD
    };

    struct SongPart
    {
        PartKind kind;
        const char* pattern;
        VoiceType voice;
        int baseNote;       // MIDI note: the bass or arpeggio octave starts here; chords centre on it
        double level;
        double legato;      // held fraction of each note's steps
        double echoSend;
        double reverbSend;
    };

    struct DrumLine
    {
        DrumType drum;
        const char* pattern;
        double level;
        double reverbSend;
    };

    struct Song
    {
        const char* fileName;  // under Sounds/, without ".wav"
        int beatsPerMinute;
        int bars;              // of 16 steps
        double swing;          // delay of every odd step, as a fraction of a step
        const char* chords;
        std::vector<SongPart> parts;
        std::vector<DrumLine> drums;
        int echoSteps;
        double echoFeedback;
        double echoLevel;
        double reverbLevel;
        uint64_t seed;
    };

    // The finished loop at SAMPLE_RATE: no DC, peak at -3 dBFS. Exits the
    // program with a message when a pattern is malformed.
    std::vector<float> SongRender(const Song& song);

    // Samples per step and in the whole loop.
    int SongStepSamplesGet(const Song& song);
}
