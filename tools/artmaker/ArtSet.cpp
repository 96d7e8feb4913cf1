/*
 * Keeps the sheets, plain images and data texts in memory in the order they are added, finds them
 * by a linear name search, and writes them all out under <dataFolder>/Graphics. ArtWrite saves
 * each sheet as its own PNG, joins the JSON entries of every sheet that names the same resource
 * into one file, and then writes the images and texts. PngWrite and TextWrite both create the
 * parent folder first and report a failure on stderr, and ArtWrite keeps writing after a failure
 * so that one bad path does not stop the rest.
 */
#include "ArtSet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"

namespace ArtMaker
{
    SpriteSheet& ArtSet::SheetAdd(const std::string& name, int cellWidth, int cellHeight, int columns)
    {
        sheets.emplace_back(name, cellWidth, cellHeight, columns);
        // The returned reference is only good until the next SheetAdd, because emplace_back may
        // move the vector's storage.
        return sheets.back();
    }

    void ArtSet::ImageAdd(const std::string& name, const Canvas& canvas)
    {
        images.emplace_back(name, canvas);
    }

    void ArtSet::TextAdd(const std::string& name, const std::string& text)
    {
        texts.emplace_back(name, text);
    }

    const SpriteSheet* ArtSet::SheetGet(const std::string& name) const
    {
        // With duplicate names the first sheet added wins; nullptr when none matches.
        for (const SpriteSheet& sheet : sheets)
            if (sheet.Name() == name)
                return &sheet;
        return nullptr;
    }

    const Canvas* ArtSet::ImageGet(const std::string& name) const
    {
        // Same rule as SheetGet: first match wins, nullptr when none matches.
        for (const auto& image : images)
            if (image.first == name)
                return &image.second;
        return nullptr;
    }

    namespace
    {
        // Makes the folder a file is about to be written into.
        void FolderMake(const std::string& filePath)
        {
            // A bare file name has an empty parent, and then there is nothing to create.
            std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
            // The error_code overload does not throw; a folder that cannot be made shows up later
            // as a failed open.
            std::error_code error;
            if (!parent.empty())
                std::filesystem::create_directories(parent, error);
        }
    }

    bool PngWrite(const Canvas& canvas, const std::string& path)
    {
        // A single pass decides the format. One pixel with alpha 254 is enough to make the whole
        // file RGBA.
        bool opaque = true;
        for (const Rgba& p : canvas.Pixels())
            opaque = opaque && p.a == 255;
        int format = opaque ? Ambrel::Bitmap::RGB8 : Ambrel::Bitmap::RGBA8;
        Ambrel::Bitmap bitmap;
        if (!bitmap.Init(Ambrel::allocatorDefault, Ambrel::Point2I(canvas.Width(), canvas.Height()), format))
            return false;
        // The bytes are filled in the order Pixels() yields them: three per pixel for RGB8 and
        // four for RGBA8, matching the format chosen above.
        uint8_t* out = bitmap.DataGet();
        for (const Rgba& p : canvas.Pixels())
        {
            // Fully transparent pixels are stored as zero so that the
            // files do not depend on colours nobody sees.
            Rgba q = p.a ? p : Rgba();
            *out++ = q.r;
            *out++ = q.g;
            *out++ = q.b;
            if (!opaque)
                *out++ = q.a;
        }
        FolderMake(path);
        Ambrel::FileManagerStdio files;
        files.Init(nullptr);
        Ambrel::File* file = files.Open(path.c_str(), Ambrel::FILE_OPEN_WRITE, Ambrel::HEAP_TEMP);
        bool saved = false;
        if (file)
        {
            // Close runs even when Save fails, and the file counts as saved only when both
            // succeed.
            saved = Ambrel::theBitmapLoaderPNG.Save(&bitmap, file, Ambrel::HEAP_TEMP);
            saved = files.Close(file) && saved;
        }
        // The manager and the bitmap are released on every path after a successful bitmap Init.
        files.Deinit();
        bitmap.Deinit();
        if (!saved)
            std::fprintf(stderr, "artmaker: cannot write %s\n", path.c_str());
        return saved;
    }

    namespace
    {
        bool TextWrite(const std::string& text, const std::string& path)
        {
            FolderMake(path);
            // Binary mode keeps "\n" as written on every platform, and trunc replaces an older
            // file.
            std::ofstream stream(path, std::ios::binary | std::ios::trunc);
            stream << text;
            stream.close();
            // The check comes after close(), so a failed open, write or final flush is reported.
            if (!stream)
            {
                std::fprintf(stderr, "artmaker: cannot write %s\n", path.c_str());
                return false;
            }
            return true;
        }
    }

    bool ArtWrite(const ArtSet& art, const char* dataFolder)
    {
        // Names may hold subfolders ("Effects/Fountain.json"); FolderMake creates them on each
        // write.
        std::string root = std::string(dataFolder) + "/Graphics/";
        bool ok = true;
        // One JSON text per resource file, in the order the sheets came.
        std::vector<std::pair<std::string, std::string>> resources;
        for (const SpriteSheet& sheet : art.Sheets())
        {
            // The call is placed before "&& ok" so that it still runs after an earlier failure.
            ok = PngWrite(sheet.SheetBuild(), root + sheet.Name() + ".png") && ok;
            std::string entries = sheet.JsonEntriesBuild();
            auto found = std::find_if(resources.begin(), resources.end(),
                                      [&](const auto& r) { return r.first == sheet.ResourceGet(); });
            if (found == resources.end())
                resources.emplace_back(sheet.ResourceGet(), entries);
            else
                found->second += entries;
        }
        for (auto& resource : resources)
        {
            // entries of several sheets: every line but the last ends with a comma
            std::string& text = resource.second;
            // Every "}\n" except the one that ends the text gets a comma, and the search resumes
            // past the inserted comma. For "a}\nb}\n" (size 6) the first match at 1 becomes
            // "a},\nb}\n"; the next match at 5 has 5 + 2 = 7, which is not below the new size 7,
            // so it stays as it is. This expects that "}\n" only closes an entry.
            for (size_t at = text.find("}\n"); at != std::string::npos && at + 2 < text.size(); at = text.find("}\n", at + 3))
                text.replace(at, 2, "},\n");
            ok = TextWrite("{\n" + text + "}\n", root + resource.first + ".json") && ok;
        }
        for (const auto& image : art.Images())
            ok = PngWrite(image.second, root + image.first + ".png") && ok;
        // Text names already carry their extension, so none is added here.
        for (const auto& text : art.Texts())
            ok = TextWrite(text.second, root + text.first) && ok;
        return ok;
    }
}
