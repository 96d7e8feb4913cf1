#pragma once

// One sprite resource file in the making: frames (already at their final
// size) are packed row by row into a sheet of equal cells, and every
// animation names its cells through "ImageSequence", so a whole resource file
// needs one JSON text and one sheet image.

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace ArtMaker
{
    class SpriteSheet
    {
    public:
        // name is the resource name ("Sprites/Brick"); the sheet image gets
        // the same name, so it is written next to the JSON file.
        SpriteSheet(const std::string& name, int cellWidth, int cellHeight, int columns);

        // Adds a frame (cropped or padded to the cell at its top-left);
        // returns its 1-based cell number.
        int FrameAdd(const Canvas& frame);
        // origin: a name ("Center") or a point "x|y".
        void AnimationAdd(const std::string& animation, const std::vector<int>& cells, int frameDuration,
                          const char* playType = "Loop", const char* origin = "Center");

        // An animation that shows one image of its own (written as
        // "animation": {"Filename": "image"}), for pictures too big for the
        // cells.
        void ImageAnimationAdd(const std::string& animation, const std::string& image);

        const std::string& Name() const { return name; }
        // Sheets of one resource file: a sheet given a resource name writes
        // its animations into that file (with the other sheets of the same
        // resource) instead of a file of its own name, so one resource file
        // can hold frames of different sizes.
        void ResourceSet(const std::string& resourceNew) { resource = resourceNew; }
        const std::string& ResourceGet() const { return resource.empty() ? name : resource; }
        Canvas SheetBuild() const;
        std::string JsonBuild() const;
        // The animation entries alone, one per line, each ending with ",\n"
        // except the last, which ends with "\n".
        std::string JsonEntriesBuild() const;

        // For previews: the frame of an animation at a time in milliseconds.
        const Canvas* FrameGet(const std::string& animation, int time = 0) const;
        // The point of the frame placed at the sprite position.
        void OriginGet(const std::string& animation, int& x, int& y) const;
        bool AnimationHas(const std::string& animation) const;
        std::vector<std::string> AnimationNames() const;

    private:
        struct Animation
        {
            std::string name;
            std::vector<int> cells;
            int frameDuration;
            std::string playType;
            std::string origin;
        };
        const Animation* AnimationFind(const std::string& animation) const;

        std::string name;
        std::string resource;
        int cellWidth, cellHeight, columns;
        std::vector<Canvas> frames;
        std::vector<Animation> animations;
        std::vector<std::pair<std::string, std::string>> imageAnimations;
    };
}
