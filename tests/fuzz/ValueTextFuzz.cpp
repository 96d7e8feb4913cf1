// The value texts of data files: points "x|y", boxes, colours and the number
// lists under them.

#include <string>

#include "FuzzSupport.h"
#include "data/Box2F.h"
#include "data/Box3F.h"
#include "data/ColorRGBA8.h"
#include "data/Point2F.h"
#include "data/Point2I.h"
#include "data/Point3F.h"
#include "data/ValueTextParse.h"

using namespace Ambrel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text((const char*)data, size);  // up to the first zero byte
    const char* c = text.c_str();
    Point2F point2F;
    point2F.Parse(c);
    Point2I point2I;
    point2I.Parse(c);
    Point3F point3F;
    point3F.Parse(c);
    Box2F box2F;
    box2F.Parse(c);
    Box3F box3F;
    box3F.Parse(c);
    ColorRGBA8 colour;
    colour.Parse(c);
    for (int count = 1; count <= 6; count++)
    {
        float floats[6];
        int ints[6];
        ValueTextFloatsParse(c, floats, count);
        ValueTextIntsParse(c, ints, count);
        ValueTextDecimalsParse(c, ints, count, 0, 255);
        ValueTextDecimalsParse(c, ints, count, -2147483647 - 1, 2147483647);
    }
    return 0;
}
