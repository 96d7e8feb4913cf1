/*
 * Packs frames into one grid image and writes the JSON entries that name them. FrameAdd keeps a
 * cell-sized copy of each frame and returns the 1-based number that AnimationAdd's cell lists
 * refer to. SheetBuild lays the frames out row by row, JsonEntriesBuild writes the whole-image
 * animations before the celled ones, and FrameGet and OriginGet read the same tables for previews.
 */
#include "SpriteSheet.h"

#include <cstdio>
#include <cstdlib>

namespace ArtMaker
{
    SpriteSheet::SpriteSheet(const std::string& nameNew, int cellWidthNew, int cellHeightNew, int columnsNew)
        : name(nameNew), cellWidth(cellWidthNew), cellHeight(cellHeightNew), columns(columnsNew)
    {
    }

    int SpriteSheet::FrameAdd(const Canvas& frame)
    {
        // Copying into a fresh cell crops larger frames and leaves smaller ones padded with the
        // new canvas's untouched pixels at the right and bottom, so every stored frame has the
        // cell size.
        Canvas cell(cellWidth, cellHeight);
        cell.Copy(frame, 0, 0, cellWidth, cellHeight, 0, 0);
        frames.push_back(cell);
        // The size after the push is the new frame's 1-based number: the first frame gets 1.
        return (int)frames.size();
    }

    void SpriteSheet::AnimationAdd(const std::string& animation, const std::vector<int>& cells, int frameDuration,
                                   const char* playType, const char* origin)
    {
        animations.push_back(Animation{animation, cells, frameDuration, playType, origin});
    }

    void SpriteSheet::ImageAnimationAdd(const std::string& animation, const std::string& image)
    {
        imageAnimations.emplace_back(animation, image);
    }

    Canvas SpriteSheet::SheetBuild() const
    {
        int count = (int)frames.size();
        // A sheet with fewer frames than columns is only as wide as it needs: 3 frames in 6
        // columns give a 3-cell-wide image, while 8 frames give 6 wide and 2 rows. With no frames,
        // both counts are 0.
        int cols = count < columns ? count : columns;
        int rows = (count + columns - 1) / columns;
        Canvas sheet(cols * cellWidth, rows * cellHeight);
        for (int i = 0; i < count; i++)
            sheet.Copy(frames[i], 0, 0, cellWidth, cellHeight, (i % columns) * cellWidth, (i / columns) * cellHeight);
        return sheet;
    }

    std::string SpriteSheet::JsonBuild() const
    {
        return "{\n" + JsonEntriesBuild() + "}\n";
    }

    std::string SpriteSheet::JsonEntriesBuild() const
    {
        // Whole-image animations first, in the object form so that every
        // entry ends with "}" like the others.
        std::string out;
        for (size_t i = 0; i < imageAnimations.size(); i++)
        {
            out += "    \"" + imageAnimations[i].first + "\": {\"Filename\": \"" + imageAnimations[i].second + "\"}";
            // The last image entry still takes a comma when celled animations follow it.
            out += (i + 1 < imageAnimations.size() || !animations.empty()) ? ",\n" : "\n";
        }
        char buffer[256];
        for (size_t a = 0; a < animations.size(); a++)
        {
            const Animation& anim = animations[a];
            std::snprintf(buffer, sizeof(buffer), "    \"%s\": {\"Filename\": \"%s\", \"FrameSize\": \"%d|%d\", \"ImageSequence\": [",
                          anim.name.c_str(), name.c_str(), cellWidth, cellHeight);
            out += buffer;
            for (size_t i = 0; i < anim.cells.size(); i++)
            {
                std::snprintf(buffer, sizeof(buffer), "%s%d", i ? ", " : "", anim.cells[i]);
                out += buffer;
            }
            out += "]";
            // A single-cell animation gets no FrameDuration, and the Loop play type is left out.
            if (anim.cells.size() > 1)
            {
                std::snprintf(buffer, sizeof(buffer), ", \"FrameDuration\": %d", anim.frameDuration);
                out += buffer;
            }
            if (anim.playType != "Loop")
                out += ", \"PlayType\": \"" + anim.playType + "\"";
            out += ", \"Origin\": \"" + anim.origin + "\"}";
            out += (a + 1 < animations.size()) ? ",\n" : "\n";
        }
        return out;
    }

    const SpriteSheet::Animation* SpriteSheet::AnimationFind(const std::string& animation) const
    {
        for (const Animation& anim : animations)
            if (anim.name == animation)
                return &anim;
        return nullptr;
    }

    bool SpriteSheet::AnimationHas(const std::string& animation) const
    {
        return AnimationFind(animation) != nullptr;
    }

    std::vector<std::string> SpriteSheet::AnimationNames() const
    {
        std::vector<std::string> names;
        for (const Animation& anim : animations)
            names.push_back(anim.name);
        return names;
    }

    const Canvas* SpriteSheet::FrameGet(const std::string& animation, int time) const
    {
        const Animation* anim = AnimationFind(animation);
        if (!anim || anim->cells.empty())
            return nullptr;
        // A duration of zero or less falls back to 33 ms. For example, with 100 ms and 3 cells,
        // time 250 gives index 2, which wraps back to 0 at 300.
        int duration = anim->frameDuration > 0 ? anim->frameDuration : 33;
        int index = (time / duration) % (int)anim->cells.size();
        // Cell numbers are 1-based, and a number with no stored frame yields null.
        int cell = anim->cells[index] - 1;
        return (cell >= 0 && cell < (int)frames.size()) ? &frames[cell] : nullptr;
    }

    void SpriteSheet::OriginGet(const std::string& animation, int& x, int& y) const
    {
        // Any origin that is not an "x|y" point, such as "TopLeft", leaves the cell centre. For
        // example, "12|30" sets x to 12 and y to 30.
        x = cellWidth / 2;
        y = cellHeight / 2;
        const Animation* anim = AnimationFind(animation);
        if (anim && anim->origin != "Center")
        {
            size_t bar = anim->origin.find('|');
            if (bar != std::string::npos)
            {
                x = std::atoi(anim->origin.c_str());
                y = std::atoi(anim->origin.c_str() + bar + 1);
            }
        }
    }
}
