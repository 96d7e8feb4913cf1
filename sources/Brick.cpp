/*
 * Maps each brick kind to its animation, solidity, water state and open sides through a table
 * indexed by kind, plus a second range 105..115 for water-filled pipes, which are pipe kinds 5..15
 * plus KIND_FILLED_OFFSET. KindSet derives solid, filled and openSides from the kind, so writing
 * kind directly leaves them unchanged. Each brick loads its own break and indestructible sounds,
 * and only when the sound manager is initialized.
 */
#include "Brick.h"

#include "data/FileManager.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"

namespace Ambrel
{
    namespace
    {
        const char* const spriteResource = "Sprites/Brick";

        struct KindRecord
        {
            const char* animation;
            bool solid;
            bool filled;
            // Bit mask of SIDE_RIGHT 1, SIDE_TOP 2, SIDE_LEFT 4 and SIDE_BOTTOM 8 through which
            // water passes: Pipe_Hor's 5 is right and left, Air's 7 is every side but the bottom.
            int openSides;
        };

        const KindRecord kindRecords[] = {
            {"Air", false, false, 7},
            {"1Hit", true, false, 0},
            {"2Hit", true, false, 0},
            {"3Hit", true, false, 0},
            {"Indestructable", true, false, 0},
            {"Pipe_Hor", true, false, 5},
            {"Pipe_Ver", true, false, 10},
            {"Pipe_Cross", true, false, 15},
            {"Pipe_UL", true, false, 9},
            {"Pipe_UR", true, false, 12},
            {"Pipe_BL", true, false, 3},
            {"Pipe_BR", true, false, 6},
            {"Pipe_TR", true, false, 11},
            {"Pipe_TU", true, false, 7},
            {"Pipe_TL", true, false, 14},
            {"Pipe_TD", true, false, 13},
            {"Water", false, true, 15},
            {"Lever_Up", false, false, 0},
            {"Lever_Down", false, false, 0},
        };
        const int kindRecordCount = (int)(sizeof(kindRecords) / sizeof(kindRecords[0]));

        // The water-filled pipes, kinds 105..115.
        const char* const filledAnimations[] = {
            "Pipe_HorF", "Pipe_VerF", "Pipe_CrossF", "Pipe_ULF", "Pipe_URF", "Pipe_BLF",
            "Pipe_BRF", "Pipe_TRF", "Pipe_TUF", "Pipe_TLF", "Pipe_TDF",
        };
        // filledAnimations[kind - 105] pairs each entry with pipe kind kind - 100, e.g. 105
        // Pipe_HorF fills kind 5 Pipe_Hor.
        const int filledFirst = 105;
        const int filledLast = 115;

        Sound* SoundLoad(const char* name)
        {
            if (!theSoundManager.InitializedCheck())
                return nullptr;
            return theSoundManager.Load(name, theFileManager);
        }

        // Takes the pointer by reference and nulls it, so a second Deinit, such as the
        // destructor's after an explicit one, unloads nothing twice.
        void SoundRelease(Sound*& sound)
        {
            if (sound)
                theSoundManager.Unload(sound);
            sound = nullptr;
        }
    }

    Brick::Brick()
        : breakSound(nullptr), indestructibleSound(nullptr), x(0.0f), y(0.0f), kind(0), solid(false),
          filled(false), openSides(7)
    {
    }

    Brick::~Brick()
    {
        Deinit();
    }

    void Brick::Init(float xNew, float yNew)
    {
        breakSound = SoundLoad("Sounds/Break");
        indestructibleSound = SoundLoad("Sounds/Indestructable");
        sprite.Init(spriteResource, "Air");
        PositionSet(xNew, yNew);
        kind = 0;
        solid = false;
        filled = false;
        openSides = 7;
    }

    void Brick::Deinit()
    {
        SoundRelease(breakSound);
        SoundRelease(indestructibleSound);
        sprite.Deinit();
    }

    const char* Brick::AnimationNameGet(int kind)
    {
        if ((kind >= 0) && (kind < kindRecordCount))
            return kindRecords[kind].animation;
        if ((kind >= filledFirst) && (kind <= filledLast))
            return filledAnimations[kind - filledFirst];
        return "Missing";
    }

    void Brick::KindSet(int kindNew)
    {
        // Negative kinds become air; any other value is kept even when no record matches, and its
        // animation then falls back to "Missing".
        if (kindNew < 0)
            kindNew = 0;
        kind = kindNew;
        if (kind < kindRecordCount)
        {
            const KindRecord& record = kindRecords[kind];
            solid = record.solid;
            filled = record.filled;
            openSides = record.openSides;
        }
        else if ((kind >= filledFirst) && (kind <= filledLast))
        {
            // Filled pipes take their open sides from the matching unfilled record: 107 reads
            // kindRecords[7], Pipe_Cross, giving 15.
            solid = true;
            filled = true;
            openSides = kindRecords[kind - KIND_FILLED_OFFSET].openSides;
        }
        else
        {
            // Unknown kinds show "Missing" and keep their water.
            solid = false;
            openSides = 0;
        }
        sprite.AnimationSet(AnimationNameGet(kind));
    }

    void Brick::HitSoundPlay()
    {
        // Kinds 0 to 3 play breakSound; every higher kind, pipes, water and levers included, plays
        // the indestructible sound.
        Sound* sound = (kind > 3) ? indestructibleSound : breakSound;
        if (sound)
            sound->Play(false, 0, 100);
    }

    void Brick::Draw()
    {
        sprite.PositionSet(Point2F(x, y));
        sprite.Draw();
    }

    void Brick::PositionSet(float xNew, float yNew)
    {
        x = xNew;
        y = yNew;
        sprite.PositionSet(Point2F(x, y));
    }

    void Brick::ScaleSet(float scale)
    {
        sprite.ScaleSet(Point2F(scale, scale));
    }
}
