/*
 * Gives the abstract loader interface an out-of-line virtual destructor.
 */
#include "graphics/BitmapLoader.h"

namespace Ambrel
{
    BitmapLoader::~BitmapLoader()
    {
    }
}
