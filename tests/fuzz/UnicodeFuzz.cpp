// The Unicode conversions on arbitrary bytes, each output in a buffer of
// exactly the size it is given (so a write or read past it is caught): the
// sizes the sizing functions report must be enough for their conversions.
// The first byte picks the small buffer sizes; the rest is the text.

#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "core/Unicode.h"

using namespace Ambrel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const int small = data[0];
    const char* bytes = (const char*)data + 1;
    const int count = (int)size - 1;
    std::vector<char> text(bytes, bytes + count);
    text.push_back(0);
    const char* utf8 = text.data();

    // UTF-8 to UTF-16 and back.
    int wideSize = UTF8ToUTF16Size(utf8);
    if (wideSize > 0)
    {
        std::vector<char16_t> wide((size_t)wideSize / 2);
        if (!UTF8ToUTF16(wide.data(), utf8, wideSize))
            __builtin_trap();  // sized, yet it did not fit
        int narrowSize = UTF16ToUTF8Size(wide.data());
        if (narrowSize > 0)
        {
            std::vector<char> narrow((size_t)narrowSize);
            if (!UTF16ToUTF8(narrow.data(), wide.data(), narrowSize))
                __builtin_trap();
        }
    }
    {
        std::vector<char16_t> wide((size_t)(small % 32) + 1);
        UTF8ToUTF16(wide.data(), utf8, (int)wide.size() * 2);
    }
    char16_t* allocatedWide = UTF8ToUTF16Allocate(utf8, HEAP_DEFAULT);
    WideStringFree(&allocatedWide);
    UTF8Length(utf8);

    // The bytes as UTF-16 units.
    std::vector<char16_t> units((size_t)count / 2 + 1);
    memcpy(units.data(), bytes, (size_t)(count / 2) * 2);
    units.back() = 0;
    int narrowSize = UTF16ToUTF8Size(units.data());
    if (narrowSize > 0)
    {
        std::vector<char> narrow((size_t)narrowSize);
        if (!UTF16ToUTF8(narrow.data(), units.data(), narrowSize))
            __builtin_trap();
    }
    {
        std::vector<char> narrow((size_t)(small % 64) + 1);
        UTF16ToUTF8(narrow.data(), units.data(), (int)narrow.size());
    }
    char* allocatedNarrow = UTF16ToUTF8Allocate(units.data(), HEAP_DEFAULT);
    StringFree(&allocatedNarrow);

    // Counted sources, without a terminator after them (a null source is a
    // caller's mistake the conversions check for: never one here).
    std::vector<char> counted(bytes, bytes + count);
    counted.reserve(1);
    int modifiedSize = UTF8ToModifiedUTF8Size(counted.data(), count);
    if (modifiedSize > 0)
    {
        std::vector<char> modified((size_t)modifiedSize);
        if (!UTF8ToModifiedUTF8(modified.data(), counted.data(), modifiedSize, count))
            __builtin_trap();
    }
    int plainSize = ModifiedUTF8ToUTF8Size(counted.data(), count);
    if (plainSize > 0)
    {
        std::vector<char> plain((size_t)plainSize);
        if (!ModifiedUTF8ToUTF8(plain.data(), counted.data(), plainSize, count))
            __builtin_trap();
    }
    {
        std::vector<char> out((size_t)(small % 48) + 1);
        UTF8ToModifiedUTF8(out.data(), counted.data(), (int)out.size(), count);
        ModifiedUTF8ToUTF8(out.data(), counted.data(), (int)out.size(), count);
    }

    // Cutting and splitting.
    {
        std::vector<char> cut(text);
        UTF8Truncate(cut.data(), (int)((size_t)small % cut.size()) + 1);
    }
    {
        std::vector<char> token((size_t)(small % 16) + 1);
        const char* position = utf8;
        bool ok = true;
        for (int tokens = 0; position && tokens < 4096; tokens++)
            position = UTF8Strtok(position, " ,|", token.data(), (int)token.size(), &ok);
    }

    // Single characters, encoded into buffers of every small size.
    unsigned int number = 0;
    UTF8CharacterToUnicode(&number, utf8);
    ModifiedUTF8CharacterToUnicode(&number, utf8);
    UTF16CharacterToUnicode(&number, units.data());
    for (int room = 1; room <= 6; room++)
    {
        std::vector<char> out((size_t)room);
        std::vector<char16_t> outWide((size_t)(room + 1) / 2);
        UnicodeCharacterToUTF8(out.data(), number, room);
        UnicodeCharacterToModifiedUTF8(out.data(), number, room);
        UnicodeCharacterToUTF16(outWide.data(), number, (int)outWide.size() * 2);
    }
    return 0;
}
