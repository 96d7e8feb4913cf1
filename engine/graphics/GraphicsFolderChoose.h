#pragma once

// Picks a resolution folder for the graphics of an application that ships
// art for several sizes. availableSizes is a JSON array of "x|y" strings;
// the size whose aspect ratio is closest to the wanted one wins (aspects
// within 0.01 count as equal, and then the closer area wins). With a winner:
// chosenSizeOut = it, folderOut = "Graphics/<x>x<y>", commonFolderOut =
// "Graphics/Common". Without one (no array, no valid size): defaultSize,
// "Graphics" and "". Outputs without a buffer are skipped. The two folders
// are meant for ScreenParameters::graphicsPath and graphicsPathSecondary.
//     Point2I size;
//     char folder[64], common[64];
//     GraphicsFolderChoose(Point2I(1280, 800), sizes, &size, folder, 64, common, 64, Point2I(1024, 768));

namespace Ambrel
{
    class JSONValue;
    struct Point2I;

    void GraphicsFolderChoose(const Point2I& wantedSize, const JSONValue* availableSizes, Point2I* chosenSizeOut, char* folderOut, int folderOutSize, char* commonFolderOut, int commonFolderOutSize, const Point2I& defaultSize);
}
