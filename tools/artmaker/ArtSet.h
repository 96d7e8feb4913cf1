#pragma once

// Everything the tool draws, kept in memory until it is written: the sprite
// resource files (one sheet each) and the plain images, by their names in
// the graphics folder ("Sprites/Brick", "Backgrounds/..." are not used: the
// game asks for "drelm", "Cursor" and so on at the top of the folder).

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "SpriteSheet.h"

namespace ArtMaker
{
    // Art is drawn at a quarter of the game's resolution and written four
    // times larger.
    constexpr int SCALE = 4;

    class ArtSet
    {
    public:
        SpriteSheet& SheetAdd(const std::string& name, int cellWidth, int cellHeight, int columns);
        // canvas at its final size
        void ImageAdd(const std::string& name, const Canvas& canvas);
        // A data file written as it is: name with its extension
        // ("Effects/Fountain.json").
        void TextAdd(const std::string& name, const std::string& text);

        const SpriteSheet* SheetGet(const std::string& name) const;
        const Canvas* ImageGet(const std::string& name) const;
        const std::vector<SpriteSheet>& Sheets() const { return sheets; }
        const std::vector<std::pair<std::string, Canvas>>& Images() const { return images; }
        const std::vector<std::pair<std::string, std::string>>& Texts() const { return texts; }

    private:
        std::vector<SpriteSheet> sheets;
        std::vector<std::pair<std::string, Canvas>> images;
        std::vector<std::pair<std::string, std::string>> texts;
    };

    // The drawing passes, one per group of art.
    void BricksMake(ArtSet& art);
    void PlayerMake(ArtSet& art);
    void FlagsMake(ArtSet& art);
    void HudMake(ArtSet& art);
    void MusicMake(ArtSet& art);
    void ItemsMake(ArtSet& art);
    void BackgroundsMake(ArtSet& art);
    void GuiMake(ArtSet& art);
    void AnimatedBackgroundMake(ArtSet& art);
    void ParticleEffectsMake(ArtSet& art);
    // The layer viewer's gallery (written with --gallery, not into data/).
    void GalleryMake(ArtSet& art);

    // Writes every sheet, resource file and image under
    // <dataFolder>/Graphics; false when a file cannot be written.
    bool ArtWrite(const ArtSet& art, const char* dataFolder);
    // Writes a PNG at a plain path (RGB when fully opaque, else RGBA).
    bool PngWrite(const Canvas& canvas, const std::string& path);

    // Composes what a player would see: a background, the built-in level
    // with some extra bricks, water, levers and pipes, the player, the HUD,
    // the flags (as with Left Control held) and the open editor palette.
    Canvas MockScreenMake(const ArtSet& art, const std::string& background, bool flags, bool editor, int time);
}
