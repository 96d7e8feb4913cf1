// The seven theme tracks. Each is a short loop of whole bars with its own
// key, tempo and instruments:
//   Krambleton      C major, 124 bpm: bouncy chip lead over a plucky bass.
//   Ossik Drom      D minor, 138 bpm, swung: marimba "bones", tuba oom-pah,
//                   woodblock clacks; spooky but playful.
//   Gummark         F major, 120 bpm: bell arpeggios running like water, a
//                   flute, a shaker and falling drops.
//   Vorrins         E dorian, 116 bpm: wobbling FM lead, syncopated pluck bass.
//   Grindle Varoom  A minor, 80 bpm: calm flute and harp under a wide echo.
//   Velk Rallo      G lydian, 96 bpm: airy pad, bells and long echoes.
//   Tavik           B flat major, 84 bpm, swung: laid-back off-beat chords.

#include "Catalog.h"

namespace SoundMaker
{
    // Builds the seven songs from fixed literal data and returns them; nothing is computed. Each
    // Song holds a name, a tempo, a bar count, a value that is nonzero only for the two songs the
    // header calls swung, and a chord list with one name per bar. It also holds the pitched parts,
    // the drum patterns, four trailing numbers and a last value that differs from song to song.
    // Each space-separated group in a melody adds up to 16 length units, the same as the 16
    // characters of a one-bar drum pattern.
    std::vector<Song> ThemesGet()
    {
        std::vector<Song> songs;

        // Eight bars, eight chord names and eight melody groups; for example E5/2 G5/2 C6/4 B5/2
        // G5/2 E5/4 gives 2+2+4+2+2+4 = 16, so the melody spans 8 × 16 = 128 units. Melody parts
        // spell absolute pitches and carry 0 in the slot where bass, chord and arp parts carry a
        // number such as 36.
        songs.push_back(Song{
            "Krambleton", 124, 8, 0.0, "C Am F G C Am Dm G",
            {
                {PART_NOTES,
                 "E5/2 G5/2 C6/4 B5/2 G5/2 E5/4  A5/4 G5/2 E5/2 C5/4 r/4  "
                 "F5/2 A5/2 C6/4 A5/2 F5/2 A5/4  G5/6 F5/2 E5/2 D5/2 B4/4  "
                 "E5/2 G5/2 C6/4 D6/2 C6/2 G5/4  A5/2 C6/2 E6/4 D6/2 C6/2 A5/4  "
                 "F5/2 A5/2 D6/4 C6/2 A5/2 F5/4  G5/2 A5/2 B5/2 D6/2 G5/6 r/2",
                 VOICE_SQUARE, 0, 0.30, 0.85, 0.25, 0.2},
                {PART_BASS, "0/3 0/1 12/2 0/2 F/2 0/2 12/2 F/2", VOICE_BASS, 36, 0.5, 0.7, 0.0, 0.05},
                {PART_CHORD, "r/2 c/2 r/2 c/2 r/2 c/2 r/2 c/2", VOICE_PLUCK, 64, 0.10, 0.6, 0.0, 0.2},
            },
            {
                {DRUM_KICK, "x.......x.x.....", 0.8, 0.0},
                {DRUM_SNARE, "....x.......x...", 0.4, 0.2},
                {DRUM_HAT, "x.o.x.o.x.o.x.oo", 0.22, 0.0},
            },
            3, 0.3, 0.5, 0.35, 0x4b72616d});

        // The 0.12 here and the 0.18 in Tavik are the only nonzero values in the fourth slot, and
        // they belong to the two songs listed as swung. The bass pattern 0/4 r/4 -5/4 r/4 fills
        // one 16-unit bar and uses a negative offset.
        songs.push_back(Song{
            "Ossik Drom", 138, 8, 0.12, "Dm Dm Gm A7 Dm Dm Bb A7",
            {
                {PART_NOTES,
                 "D5/2 r/2 F5/2 A5/2 D6/2 r/2 A5/2 r/2  C#6/2 D6/2 A5/2 F5/2 E5/2 F5/2 D5/4  "
                 "G5/2 r/2 Bb5/2 D6/2 G6/2 r/2 D6/2 Bb5/2  A5/2 C#6/2 E6/2 G6/2 F6/2 E6/2 C#6/4  "
                 "D6/2 r/2 A5/2 r/2 F5/2 r/2 D5/2 r/2  F5/2 E5/2 F5/2 A5/2 D6/4 r/4  "
                 "Bb5/2 A5/2 G5/2 F5/2 D5/2 F5/2 Bb5/4  A5/2 G5/2 F5/2 E5/2 C#5/4 A4/4",
                 VOICE_MARIMBA, 0, 0.45, 0.5, 0.2, 0.25},
                {PART_BASS, "0/4 r/4 -5/4 r/4", VOICE_TUBA, 38, 0.55, 0.6, 0.0, 0.05},
                {PART_CHORD, "r/4 c/2 r/2 r/4 c/2 r/2", VOICE_ORGAN, 62, 0.09, 0.8, 0.0, 0.3},
            },
            {
                {DRUM_KICK, "x.......x.......", 0.7, 0.0},
                {DRUM_WOODBLOCK, "....x.......x.x.", 0.3, 0.25},
                {DRUM_HAT, "..o...o...o...o.", 0.2, 0.0},
            },
            3, 0.25, 0.35, 0.3, 0x05511c});

        // The arp pattern sums to only 8 units, half a bar, while the drop pattern has 32
        // characters: ...x.......x.........x.....x.... counts 3+1+7+1+9+1+5+1+4 = 32, so it spans
        // two 16-step bars.
        songs.push_back(Song{
            "Gummark", 120, 8, 0.0, "Fmaj7 C Dm7 Bbmaj7 F Am Bb C",
            {
                {PART_NOTES,
                 "A5/6 G5/2 F5/4 C5/4  E5/6 F5/2 G5/8  F5/6 E5/2 D5/4 A4/4  D5/8 C5/4 D5/4  "
                 "C6/6 A5/2 F5/4 A5/4  E5/6 G5/2 A5/4 C6/4  D6/6 C6/2 Bb5/4 A5/4  G5/12 r/4",
                 VOICE_FLUTE, 0, 0.34, 0.95, 0.15, 0.3},
                {PART_ARP, "0/1 1/1 2/1 3/1 4/1 3/1 2/1 1/1", VOICE_BELL, 65, 0.14, 0.9, 0.3, 0.3},
                {PART_BASS, "0/6 F/2 12/4 F/4", VOICE_BASS, 41, 0.45, 0.9, 0.0, 0.05},
                {PART_CHORD, "c/16", VOICE_PAD, 60, 0.10, 1.0, 0.0, 0.3},
            },
            {
                {DRUM_SHAKER, "xoxoxoxoxoxoxoxo", 0.28, 0.1},
                {DRUM_KICK, "x.........x.....", 0.55, 0.0},
                {DRUM_RIM, "....o.......o...", 0.3, 0.2},
                {DRUM_DROP, "...x.......x.........x.....x....", 0.25, 0.5},
            },
            3, 0.35, 0.45, 0.4, 0x6a77});

        // Melody groups phrase in 3+3+2 units, for example E5/3 G5/3 B5/2 A5/3 G5/3 E5/2 = 16, the
        // same grouping as the kick hits on steps 0, 3 and 6 and as the bass and chord patterns.
        songs.push_back(Song{
            "Vorrins", 116, 8, 0.0, "Em7 A7 Em7 A7 G D C B7",
            {
                {PART_NOTES,
                 "E5/3 G5/3 B5/2 A5/3 G5/3 E5/2  C#6/3 B5/3 A5/2 G5/4 E5/4  "
                 "E5/3 G5/3 B5/2 D6/3 B5/3 A5/2  G5/2 A5/2 E5/4 r/8  "
                 "B5/3 D6/3 G6/2 F#6/3 D6/3 B5/2  A5/3 F#5/3 D5/2 E5/4 F#5/4  "
                 "G5/3 E5/3 C5/2 E5/3 G5/3 C6/2  B5/4 A5/2 F#5/2 D#5/8",
                 VOICE_WOBBLE, 0, 0.3, 0.85, 0.3, 0.2},
                {PART_BASS, "0/3 0/3 12/2 0/3 F/3 12/2", VOICE_PLUCK, 40, 0.5, 0.7, 0.0, 0.05},
                {PART_CHORD, "r/3 c/3 r/2 r/3 c/3 r/2", VOICE_EPIANO, 64, 0.12, 0.5, 0.1, 0.2},
            },
            {
                {DRUM_KICK, "x..x..x...x.....", 0.75, 0.0},
                {DRUM_CLAP, "....x.......x...", 0.4, 0.3},
                {DRUM_HAT, "x.x.x.x.x.x.x.x.", 0.2, 0.0},
                {DRUM_OPEN_HAT, "..............o.", 0.2, 0.1},
            },
            3, 0.3, 0.45, 0.3, 0x2f0e});

        // Four bars, four chord names and four 16-unit melody groups; this song and Tavik are the
        // only ones with 6 rather than 3 in the first trailing slot.
        songs.push_back(Song{
            "Grindle Varoom", 80, 4, 0.0, "Am7 Fmaj7 Cmaj7 Em7",
            {
                {PART_NOTES, "E5/6 D5/2 C5/4 A4/4  C5/8 E5/4 G5/4  G5/6 E5/2 D5/4 E5/4  B4/8 D5/4 r/4", VOICE_FLUTE, 0,
                 0.35, 0.95, 0.35, 0.45},
                {PART_ARP, "0/2 2/2 1/2 3/2 2/2 4/2 3/2 2/2", VOICE_PLUCK, 57, 0.18, 1.0, 0.3, 0.4},
                {PART_CHORD, "c/16", VOICE_PAD, 60, 0.15, 1.0, 0.0, 0.5},
                {PART_BASS, "0/12 F/4", VOICE_BASS, 36, 0.35, 0.95, 0.0, 0.1},
            },
            {
                {DRUM_KICK, "x..........x....", 0.35, 0.0},
                {DRUM_SHAKER, "..o...o...o...o.", 0.2, 0.3},
                {DRUM_RIM, "........o.......", 0.15, 0.4},
            },
            6, 0.4, 0.5, 0.6, 0x6d0011});

        // Six bars: the chord list has six names and the melody six groups, for example D5/6 B4/2
        // F#4/8 = 16. Only two drum parts play here.
        songs.push_back(Song{
            "Velk Rallo", 96, 6, 0.0, "Gmaj7 A Gmaj7 A Em7 D",
            {
                {PART_NOTES,
                 "D5/6 B4/2 F#4/8  E5/6 C#5/2 A4/8  D5/4 F#5/4 E5/2 D5/2 B4/4  "
                 "C#5/6 E5/2 A5/8  G5/6 F#5/2 E5/4 B4/4  A4/8 F#4/4 r/4",
                 VOICE_BELL, 0, 0.3, 0.9, 0.4, 0.5},
                {PART_CHORD, "c/16", VOICE_PAD, 62, 0.2, 1.0, 0.0, 0.5},
                {PART_ARP, "0/2 1/2 2/2 3/2 4/2 3/2 2/2 1/2", VOICE_BELL, 74, 0.1, 0.8, 0.5, 0.5},
                {PART_BASS, "0/16", VOICE_BASS, 31, 0.35, 0.95, 0.0, 0.1},
            },
            {
                {DRUM_KICK, "x...............", 0.35, 0.0},
                {DRUM_HAT, "..o...o...o...o.", 0.14, 0.3},
            },
            3, 0.45, 0.55, 0.7, 0x5bace});

        // Every melody group but the last opens with r/4, for example r/4 D5/2 F5/2 G5/4 F5/4 =
        // 16. The kick and the rim both hit only step 8 of 16.
        songs.push_back(Song{
            "Tavik", 84, 4, 0.18, "Bb Eb Gm F",
            {
                {PART_NOTES,
                 "r/4 D5/2 F5/2 G5/4 F5/4  r/4 Eb5/2 G5/2 Bb5/6 G5/2  r/4 D5/2 F5/2 G5/2 Bb5/2 A5/4  "
                 "C5/6 D5/2 C5/4 A4/4",
                 VOICE_FLUTE, 0, 0.3, 0.9, 0.4, 0.3},
                {PART_CHORD, "r/2 c/2 r/2 c/2 r/2 c/2 r/2 c/2", VOICE_EPIANO, 65, 0.16, 0.55, 0.0, 0.2},
                {PART_BASS, "0/6 0/2 F/4 12/2 F/2", VOICE_BASS, 34, 0.55, 0.85, 0.0, 0.05},
            },
            {
                {DRUM_KICK, "........x.......", 0.7, 0.0},
                {DRUM_RIM, "........x.......", 0.35, 0.3},
                {DRUM_HAT, "x.o.x.o.x.o.x.o.", 0.18, 0.0},
            },
            6, 0.45, 0.55, 0.35, 0x7a71c});

        // The songs come back in the order they were pushed, which is the order of the list in the
        // header.
        return songs;
    }
}
