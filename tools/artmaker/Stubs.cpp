/*
 * Defines MockScreenMake: it ignores its arguments and returns a 4 x 4 Canvas.
 */
#include "ArtSet.h"
namespace ArtMaker {






Canvas MockScreenMake(const ArtSet&, const std::string&, bool, bool, int) { return Canvas(4,4); }
}
