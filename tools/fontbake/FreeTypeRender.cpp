/*
 * Opens a face with FreeType, sets one pixel size, and renders each code point of the set into a
 * BakeGlyph of white pixels whose alpha is the coverage, keeping FreeType's bearings and a rounded
 * advance. Characters for which BlankCheck holds become map entries to a space, ones for which
 * InvisibleCheck holds become glyphs without pixels, and ones the face lacks go to the missing
 * list. Once every glyph has loaded, the space advance, a one-pixel character spacing and the line
 * spacing are taken from the face. The face and library are released on every return path.
 */
#include "FreeTypeRender.h"

#include <ft2build.h>
#include FT_FREETYPE_H


namespace FontBake
{
    namespace
    {
        // FreeType's own text for an error code.
        std::string ErrorText(FT_Error code)
        {
            // FT_Error_String gives null when FreeType is built without error strings, so the
            // numeric code is used then.
            const char* text = FT_Error_String(code);
            return text ? text : "FreeType error " + std::to_string((int)code);
        }

        // Rounds a 26.6 fixed-point value (64ths of a pixel) to the nearest whole pixel: 600
        // (9.375 px) gives 632 >> 6 = 9, and 608 (9.5 px) gives 640 >> 6 = 10.
        int PixelsFrom26Dot6(FT_Pos value)
        {
            return (int)((value + 32) >> 6);
        }

        // The rendered bitmap as white with the coverage as alpha; false for
        // pixel modes other than one bit and eight bits per pixel.
        bool GlyphPixelsGet(const FT_Bitmap& bitmap, Pixmap* out)
        {
            int w = (int)bitmap.width, h = (int)bitmap.rows;
            *out = Pixmap(w, h);
            // A zero-sized bitmap yields an empty pixmap and counts as success, before the pixel
            // mode is checked.
            if (w == 0 || h == 0)
                return true;
            if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
                return false;
            // Rows are pitch bytes apart in either flow; the sign only tells which end of the
            // buffer holds the top row.
            int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
            // Scales coverage to 0..255: with the usual 256 grays, levels is 255 and values pass
            // unchanged; a bitmap reporting one gray or fewer falls back to 255.
            int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
            for (int y = 0; y < h; y++)
            {
                // An upward flow keeps the bottom row first in memory.
                const unsigned char* row = bitmap.buffer + (size_t)(bitmap.pitch < 0 ? h - 1 - y : y) * pitch;
                for (int x = 0; x < w; x++)
                {
                    int alpha;
                    // Mono packs eight pixels per byte with the leftmost in the high bit: x = 10
                    // reads byte 1 with mask 0x80 >> 2 = 0x20.
                    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                        alpha = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    else
                        alpha = row[x] * 255 / levels;
                    // Uncovered pixels keep the new pixmap's transparent black.
                    if (alpha)
                        out->Set(x, y, Rgba(255, 255, 255, alpha));
                }
            }
            return true;
        }
    }

    bool FreeTypeRender(const std::string& fontPath, const CharacterSet& characters, const RenderOptions& options,
                        BakeFont* font, std::vector<uint32_t>* missing, std::string* error)
    {
        FT_Library library = nullptr;
        FT_Error code = FT_Init_FreeType(&library);
        if (code)
        {
            *error = "cannot start FreeType: " + ErrorText(code);
            return false;
        }
        FT_Face face = nullptr;
        code = FT_New_Face(library, fontPath.c_str(), options.faceIndex, &face);
        if (code)
        {
            *error = "cannot open the font " + fontPath + ": " + ErrorText(code);
            FT_Done_FreeType(library);
            return false;
        }
        // A width of 0 makes FreeType use the height for both. A face holding only fixed bitmap
        // sizes can fail here, so the message lists the heights it has.
        code = FT_Set_Pixel_Sizes(face, 0, (FT_UInt)options.pixelSize);
        if (code)
        {
            *error = "the font has no size of " + std::to_string(options.pixelSize) + " pixels";
            if (face->num_fixed_sizes > 0)
            {
                *error += " (it holds bitmaps of";
                for (int i = 0; i < face->num_fixed_sizes; i++)
                    *error += " " + std::to_string((int)face->available_sizes[i].height);
                *error += ")";
            }
            FT_Done_Face(face);
            FT_Done_FreeType(library);
            return false;
        }

        // FT_LOAD_RENDER leaves a bitmap in the slot after each load; the target chooses hinting
        // for one-bit output or light hinting for grayscale.
        FT_Int32 loadFlags = FT_LOAD_RENDER | (options.monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
        *font = BakeFont();
        missing->clear();
        bool ok = true;
        for (uint32_t c : characters.CodePoints())
        {
            // These get no glyph; the map sends each of them to ' '.
            if (BlankCheck(c))
            {
                font->mapSource.push_back(c);
                font->mapDestination.push_back(' ');
                continue;
            }
            BakeGlyph glyph;
            glyph.codePoint = c;
            // Kept as a glyph with only its code point set, without asking the face.
            if (InvisibleCheck(c))
            {
                font->glyphs.push_back(glyph);
                continue;
            }
            FT_UInt index = FT_Get_Char_Index(face, c);
            // Glyph index 0 is FreeType's missing glyph, so these characters are listed instead of
            // drawn as its box.
            if (index == 0)
            {
                missing->push_back(c);
                continue;
            }
            code = FT_Load_Glyph(face, index, loadFlags);
            // One failed load stops the whole font; the break still reaches the cleanup after the
            // loop.
            if (code)
            {
                *error = "cannot render " + CodePointName(c) + ": " + ErrorText(code);
                ok = false;
                break;
            }
            FT_GlyphSlot slot = face->glyph;
            if (!GlyphPixelsGet(slot->bitmap, &glyph.pixels))
            {
                *error = "the font renders in a pixel mode other than one or eight bits per pixel";
                ok = false;
                break;
            }
            // bitmap_left is the distance from the pen to the bitmap's left edge and bitmap_top
            // from the baseline up to its top row, both whole pixels; the advance is 26.6 and is
            // rounded.
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.advance = PixelsFrom26Dot6(slot->advance.x);
            font->glyphs.push_back(glyph);
        }

        if (ok)
        {
            // Fallback when the face has no space glyph or it fails to load: a third of the pixel
            // size, so 16 gives 5.
            int spaceAdvance = options.pixelSize / 3;
            FT_UInt space = FT_Get_Char_Index(face, ' ');
            if (space && !FT_Load_Glyph(face, space, options.monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT))
                spaceAdvance = PixelsFrom26Dot6(face->glyph->advance.x);
            font->spaceAdvance = spaceAdvance;
            font->characterSpacing = 1;
            // The size's height metric is the baseline-to-baseline distance, in 26.6.
            font->lineSpacing = PixelsFrom26Dot6(face->size->metrics.height);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return ok;
    }
}
