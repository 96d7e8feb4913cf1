/*
 * RandomRequiredResourceFiles is not involved here: RequiredResourceFiles builds a fresh list on
 * each call, expanding families of names in loops, while the plain image and background names are
 * fixed arrays that callers iterate directly.
 */
#pragma once

// What the game loads from data/Graphics: the sprite resource files with
// the animations it asks for, and its plain images. Shared by the data check
// (tests/data/ArtDataTest.cpp) and the loading test on a real window
// (tests/graphics/ArtDataLoadTest.cpp).

#include <string>
#include <vector>

namespace ArtData
{
    // name is a path under data/Graphics without its .json extension, and each entry in animations
    // must be a key in that file's top-level object.
    struct ResourceFile
    {
        const char* name;
        std::vector<std::string> animations;
    };

    inline std::vector<ResourceFile> RequiredResourceFiles()
    {
        std::vector<std::string> brick = {"Air", "1Hit", "2Hit", "3Hit", "Indestructable", "Water", "Lever_Up", "Lever_Down", "Missing"};
        // Each pipe piece needs two animations, its plain name and the same name with "F"
        // appended, adding 22 to the 9 listed above for 31 in all.
        for (const char* pipe : {"Pipe_Hor", "Pipe_Ver", "Pipe_Cross", "Pipe_UL", "Pipe_UR", "Pipe_BL", "Pipe_BR", "Pipe_TR", "Pipe_TU", "Pipe_TL", "Pipe_TD"})
        {
            brick.push_back(pipe);
            brick.push_back(std::string(pipe) + "F");
        }
        std::vector<std::string> flag = {"Empty", "Local", "Missing"};
        // Channels start at 2, giving Channel_2 through Channel_16, 15 names after the three
        // listed.
        for (int channel = 2; channel <= 16; channel++)
            flag.push_back("Channel_" + std::to_string(channel));
        std::vector<std::string> score;
        for (int digit = 0; digit <= 9; digit++)
            score.push_back(std::to_string(digit));
        return {
            {"Sprites/Brick", brick},
            {"Sprites/Player", {"Idle", "Walk", "Slide"}},
            {"Sprites/Flag", flag},
            {"Sprites/Score", score},
            {"Sprites/Music", {"Basic", "Ossik", "Gummark", "Vorrins", "Ninja", "Rallo", "Tavik"}},
            {"Sprites/Ball", {"Ball", "Skull", "Pelloo", "Morph", "Bird", "Basketball", "Tavik"}},
            {"Sprites/Powerup", {"Blank", "Points", "Multi", "Laser", "Large", "Glue"}},
            {"Sprites/PaddlePower", {"Laser"}},
        };
    }


    // Names carry no .png extension and are looked up directly under the graphics folder.
    const char* const requiredImages[] = {"game_start", "num_5", "Editor", "Cursor"};
    const char* const requiredBackgrounds[] = {"drelm", "skeleton", "fountain", "zorvin", "moon", "space", "tavik"};
}
