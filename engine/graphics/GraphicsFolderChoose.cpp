/*
 * Chooses the graphics folder whose listed size best matches a wanted resolution, comparing aspect
 * ratio first, with a tolerance, and then area. Each array entry is parsed as two positive ints;
 * entries that fail are skipped, and the first valid one always becomes the current best. With no
 * valid entry at all, the default size and the plain "Graphics" folder are returned.
 */
#include "graphics/GraphicsFolderChoose.h"

#include <cmath>

#include "core/StringUtility.h"
#include "data/JSONValue.h"
#include "data/Point2I.h"
#include "data/ValueTextParse.h"

namespace Ambrel
{
    namespace
    {
        // Aspect differences closer than this count as a tie, and the area test decides.
        const float GRAPHICS_FOLDER_ASPECT_TOLERANCE = 0.01f;

        float AspectGet(int x, int y)
        {
            // A zero height gives aspect 0 instead of dividing by zero.
            return (y != 0) ? (float)x / (float)y : 0.0f;
        }
    }

    void GraphicsFolderChoose(const Point2I& wantedSize, const JSONValue* availableSizes, Point2I* chosenSizeOut, char* folderOut, int folderOutSize, char* commonFolderOut, int commonFolderOutSize, const Point2I& defaultSize)
    {
        float targetAspect = AspectGet(wantedSize.x, wantedSize.y);
        // Computed in double because the product of two ints can overflow int.
        double targetArea = (double)wantedSize.x * (double)wantedSize.y;
        bool found = false;
        Point2I best(0, 0);
        float bestAspectDifference = 0.0f;
        double bestAreaDifference = 0.0;
        int count = ((availableSizes != nullptr) && availableSizes->ArrayCheck()) ? availableSizes->SizeGet() : 0;
        for (int i = 0; i < count; i++)
        {
            const JSONValue* element = availableSizes->ArrayGet(i);
            const char* text = element ? element->StringGet() : nullptr;
            int size[2];
            // A size without area has no aspect either: not a size.
            if ((text == nullptr) || !ValueTextIntsParse(text, size, 2) || (size[0] <= 0) || (size[1] <= 0))
            {
                continue;
            }
            float aspectDifference = std::fabs(AspectGet(size[0], size[1]) - targetAspect);
            double areaDifference = std::fabs((double)size[0] * (double)size[1] - targetArea);
            bool better;
            if (!found)
            {
                better = true;
            }
            else if (std::fabs(aspectDifference - bestAspectDifference) >= GRAPHICS_FOLDER_ASPECT_TOLERANCE)
            {
                better = aspectDifference < bestAspectDifference;
            }
            else
            {
                // Because better needs a strict less-than, an equal area keeps the earlier entry.
                better = areaDifference < bestAreaDifference;
            }
            if (better)
            {
                found = true;
                best = Point2I(size[0], size[1]);
                bestAspectDifference = aspectDifference;
                bestAreaDifference = areaDifference;
            }
        }

        if (found)
        {
            if (chosenSizeOut != nullptr)
            {
                *chosenSizeOut = best;
            }
            if ((folderOut != nullptr) && (folderOutSize > 0))
            {
                StringPrintf(folderOut, folderOutSize, "Graphics/%dx%d", best.x, best.y);
            }
            if ((commonFolderOut != nullptr) && (commonFolderOutSize > 0))
            {
                StringCopy(commonFolderOut, "Graphics/Common", commonFolderOutSize);
            }
        }
        else
        {
            if (chosenSizeOut != nullptr)
            {
                *chosenSizeOut = defaultSize;
            }
            if ((folderOut != nullptr) && (folderOutSize > 0))
            {
                StringCopy(folderOut, "Graphics", folderOutSize);
            }
            if ((commonFolderOut != nullptr) && (commonFolderOutSize > 0))
            {
                // Emptied so the caller gets no secondary path when nothing was chosen.
                commonFolderOut[0] = 0;
            }
        }
    }
}
