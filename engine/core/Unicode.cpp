/*
 * Converts text between UTF-8, UTF-16, Modified UTF-8 and code points, both one character at a
 * time and as whole strings. The decoders in the anonymous namespace take a byte count, so a
 * counted source is never read past its end; the public per-character functions serve
 * zero-terminated strings. Each string conversion runs a decode-then-encode loop:
 * TerminatedConvert for terminated UTF-8 and UTF-16, and CountedConvert for counted UTF-8 and
 * Modified UTF-8. In both loops CharacterEncode writes each character and ends the output on any
 * failure. The Size functions walk the same decoders to get the byte count, terminator included,
 * which ConvertAllocate allocates and passes to the converter, while UTF8Truncate and UTF8Strtok
 * cut UTF-8 text only at character boundaries.
 */
#include "core/Unicode.h"

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        // True for a byte of the form 10xxxxxx; because 0 fails this test, a terminator ends any
        // multi-byte sequence being checked.
        inline bool ContinuationCheck(unsigned char byte)
        {
            return (byte & 0xC0) == 0x80;
        }

        // Length of the UTF-8 character that starts with lead, 0 if lead
        // cannot start one.
        inline int UTF8LeadLengthGet(unsigned char lead)
        {
            // Leads 0x80 to 0xBF (continuation bytes) and 0xF8 to 0xFF fall through to 0; for
            // example, 0xE2 matches 1110xxxx and gives 3.
            if (lead < 0x80)
            {
                return 1;
            }
            if ((lead & 0xE0) == 0xC0)
            {
                return 2;
            }
            if ((lead & 0xF0) == 0xE0)
            {
                return 3;
            }
            if ((lead & 0xF8) == 0xF0)
            {
                return 4;
            }
            return 0;
        }

        // Decodes one UTF-8 character of at most available bytes (a counted
        // source must never be read past its end).
        int UTF8Decode(unsigned int* dest, const unsigned char* src, int available)
        {
            // Returns the bytes consumed, or -1 on a bad lead or continuation byte; dest is
            // written only on success.
            int length = UTF8LeadLengthGet(src[0]);
            if (length == 0)
            {
                WarningPrintf("UTF8CharacterToUnicode -- invalid starting byte of UTF-8 character.\n");
                return -1;
            }
            unsigned int number;
            switch (length)
            {
            case 1:
                *dest = src[0];
                return 1;
            case 2:
                // available is tested before each byte is read, so the || chain stops before
                // touching a byte beyond the count. Example: C3 A9 gives (0x03 << 6) | 0x29 =
                // 0xE9.
                if (available < 2 || !ContinuationCheck(src[1]))
                {
                    WarningPrintf("UTF8CharacterToUnicode -- invalid continuation byte of 2-byte character.\n");
                    return -1;
                }
                *dest = ((src[0] & 0x1Fu) << 6) | (src[1] & 0x3Fu);
                return 2;
            // Example: E2 82 AC gives (0x2 << 12) | (0x02 << 6) | 0x2C = 0x20AC.
            case 3:
                if (available < 2 || !ContinuationCheck(src[1]) || available < 3 || !ContinuationCheck(src[2]))
                {
                    WarningPrintf("UTF8CharacterToUnicode -- invalid continuation byte of 3-byte character.\n");
                    return -1;
                }
                *dest = ((src[0] & 0x0Fu) << 12) | ((src[1] & 0x3Fu) << 6) | (src[2] & 0x3Fu);
                return 3;
            default:
                // Four-byte sequences carry up to 21 bits, so values above 0x10FFFF can come back
                // from here; callers such as UTF8ToUTF16Size and the length functions reject them.
                if (available < 2 || !ContinuationCheck(src[1]) || available < 3 || !ContinuationCheck(src[2]) ||
                    available < 4 || !ContinuationCheck(src[3]))
                {
                    WarningPrintf("UTF8CharacterToUnicode -- invalid continuation byte of 4-byte character.\n");
                    return -1;
                }
                number = ((src[0] & 0x07u) << 18) | ((src[1] & 0x3Fu) << 12) | ((src[2] & 0x3Fu) << 6) | (src[3] & 0x3Fu);
                *dest = number;
                return 4;
            }
        }

        // Modified UTF-8 has no 4-byte form and writes the null character as C0 80, as
        // ModifiedUTF8LengthGet and the encoder below do. So a raw 0 byte, any lead of 0xF0 or
        // above and a stray continuation byte are all rejected here.
        int ModifiedUTF8Decode(unsigned int* dest, const unsigned char* src, int available)
        {
            unsigned char lead = src[0];
            if (lead == 0)
            {
                WarningPrintf("ModifiedUTF8CharacterToUnicode -- Unexpected null character.\n");
                return -1;
            }
            if (lead < 0x80)
            {
                *dest = lead;
                return 1;
            }
            if ((lead & 0xE0) == 0xC0)
            {
                if (available < 2 || !ContinuationCheck(src[1]))
                {
                    WarningPrintf("ModifiedUTF8CharacterToUnicode -- invalid continuation byte of 2-byte character.\n");
                    return -1;
                }
                *dest = ((lead & 0x1Fu) << 6) | (src[1] & 0x3Fu);
                return 2;
            }
            if ((lead & 0xF0) == 0xE0)
            {
                if (available < 2 || !ContinuationCheck(src[1]) || available < 3 || !ContinuationCheck(src[2]))
                {
                    WarningPrintf("ModifiedUTF8CharacterToUnicode -- invalid continuation byte of 3-byte character.\n");
                    return -1;
                }
                *dest = ((lead & 0x0Fu) << 12) | ((src[1] & 0x3Fu) << 6) | (src[2] & 0x3Fu);
                return 3;
            }
            WarningPrintf("ModifiedUTF8CharacterToUnicode -- invalid starting byte of Modified UTF-8 character.\n");
            return -1;
        }

        // Decodes one Modified UTF-8 character, joining a surrogate pair
        // (written as two 3-byte sequences) into its code point.
        int ModifiedUTF8DecodeJoined(unsigned int* dest, const unsigned char* src, int available)
        {
            // A pair is joined only when a decoded high surrogate (0xD800 to 0xDBFF) is followed
            // by ED and a second byte of 0xB0 to 0xBF, that is, an encoded low surrogate. Anything
            // else, including a lone surrogate, comes back as the plain 3-byte value. Example: ED
            // A0 BD ED B8 80 is 0xD83D, then low 0xDE00, giving 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            int read = ModifiedUTF8Decode(dest, src, available);
            if (read == 3 && *dest >= 0xD800 && *dest <= 0xDBFF && available >= 6 && src[3] == 0xED && (src[4] & 0xF0) == 0xB0 &&
                ContinuationCheck(src[5]))
            {
                // The low surrogate's top bits are fixed by the 0xB0 test, so only its lower ten
                // bits come from src[4] and src[5].
                unsigned int low = 0xDC00u | ((src[4] & 0x0Fu) << 6) | (src[5] & 0x3Fu);
                *dest = 0x10000u + ((*dest - 0xD800u) << 10) + (low - 0xDC00u);
                return 6;
            }
            return read;
        }

        // Encoded length of a code point in Modified UTF-8; 0 when invalid.
        int ModifiedUTF8LengthGet(unsigned int number)
        {
            // Zero takes the two-byte form C0 80, so the encoded text never holds a 0 byte before
            // its terminator.
            if (number == 0)
            {
                return 2;
            }
            if (number < 0x80)
            {
                return 1;
            }
            if (number < 0x800)
            {
                return 2;
            }
            if (number < 0x10000)
            {
                return 3;
            }
            // Code points above 0xFFFF are written as a surrogate pair of two 3-byte sequences,
            // hence 6.
            if (number <= 0x10FFFF)
            {
                return 6;
            }
            return 0;
        }

        // Standard UTF-8 lengths by code-point range; values above 0x10FFFF give 0, which each
        // caller here treats as cannot-encode.
        int UTF8EncodedLengthGet(unsigned int number)
        {
            if (number < 0x80)
            {
                return 1;
            }
            if (number < 0x800)
            {
                return 2;
            }
            if (number < 0x10000)
            {
                return 3;
            }
            if (number <= 0x10FFFF)
            {
                return 4;
            }
            return 0;
        }
    }

    int UTF8CharacterToUnicode(unsigned int* dest, const char* _src)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(_src);
        if (dest == nullptr || _src == nullptr)
        {
            return -1;
        }
        // The continuation check stops at a null byte, so no more than the
        // string's own bytes are read.
        return UTF8Decode(dest, (const unsigned char*)_src, 4);
    }

    int UTF16CharacterToUnicode(unsigned int* dest, const char16_t* _src)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(_src);
        if (dest == nullptr || _src == nullptr)
        {
            return -1;
        }
        // Units outside 0xD800 to 0xDFFF stand alone. The return is in bytes (2 or 4), not units,
        // so callers halve it to advance.
        unsigned int first = _src[0];
        if (first < 0xD800 || first > 0xDFFF)
        {
            *dest = first;
            return 2;
        }
        // The second unit is read only when the first is a surrogate; a terminator there fails the
        // low-surrogate range test, so reading stops at the string's end.
        unsigned int second = _src[1];
        if (second < 0xDC00 || second > 0xDFFF)
        {
            WarningPrintf("UTF16CharacterToUnicode -- invalid low surrogate.\n");
            return -1;
        }
        *dest = 0x10000u + (first - 0xD800u) * 1024u + (second - 0xDC00u);
        // Example: D83D DE00 gives 0x10000 + 0x3D * 1024 + 0x200 = 0x1F600.
        return 4;
    }

    int ModifiedUTF8CharacterToUnicode(unsigned int* dest, const char* _src)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(_src);
        if (dest == nullptr || _src == nullptr)
        {
            return -1;
        }
        // Three is the longest sequence this decoder accepts, and surrogate pairs are not joined
        // here, so each half comes back on its own.
        return ModifiedUTF8Decode(dest, (const unsigned char*)_src, 3);
    }

    int UnicodeCharacterToUTF8(char* dest, unsigned int number, int destSizeBytes)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(destSizeBytes);
        if (dest == nullptr)
        {
            return -1;
        }
        // Returns the bytes written; nothing is written when the value is out of range or
        // destSizeBytes is too small.
        int length = UTF8EncodedLengthGet(number);
        if (length == 0)
        {
            WarningPrintf("UnicodeCharacterToUTF8 -- invalid Unicode character number: %d.\n", (int)number);
            return -1;
        }
        if (destSizeBytes < length)
        {
            WarningPrintf("UnicodeCharacterToUTF8 -- not enough room for %d-byte character.\n", length);
            return -1;
        }
        unsigned char* out = (unsigned char*)dest;
        switch (length)
        {
        case 1:
            out[0] = (unsigned char)number;
            break;
        case 2:
            out[0] = (unsigned char)(0xC0 | (number >> 6));
            out[1] = (unsigned char)(0x80 | (number & 0x3F));
            break;
        case 3:
            // Example: 0x20AC gives 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82 AC.
            out[0] = (unsigned char)(0xE0 | (number >> 12));
            out[1] = (unsigned char)(0x80 | ((number >> 6) & 0x3F));
            out[2] = (unsigned char)(0x80 | (number & 0x3F));
            break;
        default:
            // number is at most 0x10FFFF here, so number >> 18 fits in the lead's three low bits.
            out[0] = (unsigned char)(0xF0 | (number >> 18));
            out[1] = (unsigned char)(0x80 | ((number >> 12) & 0x3F));
            out[2] = (unsigned char)(0x80 | ((number >> 6) & 0x3F));
            out[3] = (unsigned char)(0x80 | (number & 0x3F));
            break;
        }
        return length;
    }

    int UnicodeCharacterToUTF16(char16_t* dest, unsigned int number, int destSizeBytes)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(destSizeBytes);
        if (dest == nullptr)
        {
            return -1;
        }
        // Lone surrogates and values above 0x10FFFF have no UTF-16 form.
        if ((number >= 0xD800 && number <= 0xDFFF) || number > 0x10FFFF)
        {
            WarningPrintf("UnicodeCharacterToUTF16 -- invalid Unicode character number: %d.\n", (int)number);
            return -1;
        }
        if (number < 0x10000)
        {
            if (destSizeBytes < 2)
            {
                WarningPrintf("UnicodeCharacterToUTF16 -- Not enough room for 2-byte character.\n");
                return -1;
            }
            dest[0] = (char16_t)number;
            return 2;
        }
        if (destSizeBytes < 4)
        {
            WarningPrintf("UnicodeCharacterToUTF16 -- Not enough room for 4-byte character.\n");
            return -1;
        }
        // Example: 0x1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        // number & 0x3FF equals the low ten bits of number - 0x10000, because subtracting 0x10000
        // leaves those bits unchanged.
        dest[0] = (char16_t)(0xD800 + ((number - 0x10000) >> 10));
        dest[1] = (char16_t)(0xDC00 + (number & 0x3FF));
        return 4;
    }

    int UnicodeCharacterToModifiedUTF8(char* dest, unsigned int number, int destSizeBytes)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(destSizeBytes);
        if (dest == nullptr)
        {
            return -1;
        }
        int length = ModifiedUTF8LengthGet(number);
        if (length == 0)
        {
            WarningPrintf("UnicodeCharacterToModifiedUTF8 -- invalid Unicode character number: %d.\n", (int)number);
            return -1;
        }
        if (destSizeBytes < length)
        {
            WarningPrintf("UnicodeCharacterToModifiedUTF8 -- not enough room for %d-byte character.\n", length);
            return -1;
        }
        unsigned char* out = (unsigned char*)dest;
        if (length == 6)
        {
            // The pair is written directly in Modified UTF-8. The high surrogate is ED, then 0xA0
            // plus the top four bits of number - 0x10000 (taken as (number >> 16) - 1), then bits
            // 10 to 15. The low surrogate is ED, then 0xB0 plus bits 6 to 9, then bits 0 to 5.
            // Example: 0x1F600 gives ED A0 BD ED B8 80.
            out[0] = 0xED;
            out[1] = (unsigned char)(0xA0 | (((number >> 16) - 1) & 0x0F));
            out[2] = (unsigned char)(0x80 | ((number >> 10) & 0x3F));
            out[3] = 0xED;
            out[4] = (unsigned char)(0xB0 | ((number >> 6) & 0x0F));
            out[5] = (unsigned char)(0x80 | (number & 0x3F));
            return 6;
        }
        // The length-2 branch also covers zero, giving C0 80.
        if (length == 1)
        {
            out[0] = (unsigned char)number;
        }
        else if (length == 2)
        {
            out[0] = (unsigned char)(0xC0 | (number >> 6));
            out[1] = (unsigned char)(0x80 | (number & 0x3F));
        }
        else
        {
            out[0] = (unsigned char)(0xE0 | (number >> 12));
            out[1] = (unsigned char)(0x80 | ((number >> 6) & 0x3F));
            out[2] = (unsigned char)(0x80 | (number & 0x3F));
        }
        return length;
    }

    namespace
    {
        // Warning texts for one string conversion: problem is used for characters that cannot be
        // decoded or encoded, truncation for running out of room.
        struct ConversionTexts
        {
            const char* problem;
            const char* truncation;
        };

        // Writes one decoded character that needs the given room (0: it
        // could not be decoded or cannot be encoded): the count written, or
        // -1 after ending the output and warning.
        template<class DestChar>
        int CharacterEncode(DestChar* out, unsigned int number, int needed, int room, int (*encode)(DestChar*, unsigned int, int),
                            const ConversionTexts& texts)
        {
            // The first check that fails picks the warning; encode is called only once room is at
            // least needed.
            const char* failure = nullptr;
            int written = -1;
            if (needed == 0)
                failure = texts.problem;
            else if (room < needed)
                failure = texts.truncation;
            else if ((written = encode(out, number, room)) < 0)
                failure = texts.problem;
            // On failure the output is ended at the current position, so dest always holds a
            // terminated prefix of the converted text.
            if (failure)
            {
                *out = 0;
                WarningPrintf("%s", failure);
                return -1;
            }
            return written;
        }

        // The loop shared by the conversions of zero-terminated strings
        // between UTF-8 and UTF-16. Sizes, and the counts that decode and
        // encode return, are in bytes.
        template<class SrcChar, class DestChar>
        bool TerminatedConvert(DestChar* dest, const SrcChar* src, int destSizeBytes, int (*decode)(unsigned int*, const SrcChar*),
                               int (*encode)(DestChar*, unsigned int, int), const ConversionTexts& texts)
        {
            // unit is the size of one destination character; it is both the terminator's size and
            // the room asked for per character.
            const int unit = (int)sizeof(DestChar);
            if (dest == nullptr || destSizeBytes < unit)
            {
                return false;
            }
            if (src == nullptr)
            {
                dest[0] = 0;
                return false;
            }
            // The terminator's unit is held back from room, so the final *out = 0 always fits.
            // Example: destSizeBytes 6 for UTF-16 leaves room 4, enough for two characters below
            // 0x10000.
            int room = destSizeBytes - unit;
            DestChar* out = dest;
            for (;;)
            {
                unsigned int number = 0;
                int read = decode(&number, src);
                // The terminator counts only after a successful decode; number starts at 0, so
                // without the read test a failed decode would end the loop as success.
                if (read >= 0 && number == 0)
                {
                    *out = 0;
                    return true;
                }
                // Only one unit is asked for. A character needing two UTF-16 units, or a longer
                // UTF-8 form, with too little room therefore fails inside encode and is reported
                // with the problem text, not the truncation text. A failed decode asks for 0,
                // which also reports a problem.
                int written = CharacterEncode(out, number, read >= 0 ? unit : 0, room, encode, texts);
                if (written < 0)
                    return false;
                // decode returns bytes, so dividing by the source character size gives the units
                // to step: one per byte for UTF-8, one per two bytes for UTF-16.
                src += read / (int)sizeof(SrcChar);
                out += written / unit;
                room -= written;
            }
        }

        // The loop shared by the conversions of counted strings between
        // UTF-8 and Modified UTF-8. lengthGet gives the encoded length of a
        // character, 0 when it cannot be encoded.
        bool CountedConvert(char* dest, const char* src, int destSizeBytes, int srcSizeBytes, int (*decode)(unsigned int*, const unsigned char*, int),
                            int (*lengthGet)(unsigned int), int (*encode)(char*, unsigned int, int), const ConversionTexts& texts)
        {
            if (dest == nullptr || destSizeBytes < 1)
            {
                return false;
            }
            // A null or negative-sized source still leaves dest terminated and empty.
            if (src == nullptr || srcSizeBytes < 0)
            {
                dest[0] = 0;
                WarningPrintf("%s", texts.problem);
                return false;
            }
            const unsigned char* in = (const unsigned char*)src;
            int available = srcSizeBytes;
            // One byte is kept back for the terminator.
            int room = destSizeBytes - 1;
            char* out = dest;
            // decode never consumes more than available, so the loop ends exactly at the counted
            // end.
            while (available > 0)
            {
                unsigned int number = 0;
                int read = decode(&number, in, available);
                // lengthGet gives the exact bytes the matching encoder writes, so running out of
                // room here is reported as truncation, and a failed decode asks for 0 and reports
                // a problem.
                int written = CharacterEncode(out, number, read < 0 ? 0 : lengthGet(number), room, encode, texts);
                if (written < 0)
                    return false;
                in += read;
                available -= read;
                out += written;
                room -= written;
            }
            *out = 0;
            return true;
        }

        // The size in bytes, terminator included, of a counted string
        // converted; -1 with a warning when it cannot be.
        int CountedSizeGet(const char* string, int srcSizeBytes, int (*decode)(unsigned int*, const unsigned char*, int), int (*lengthGet)(unsigned int),
                           const char* nullMessage, const char* decodeMessage, const char* encodeMessage)
        {
            if (string == nullptr || srcSizeBytes < 0)
            {
                WarningPrintf("%s", nullMessage);
                return -1;
            }
            const unsigned char* in = (const unsigned char*)string;
            int available = srcSizeBytes;
            // Starts at 1 for the terminator. Example: UTF-8 "A" followed by U+1F600 (5 bytes)
            // gives 1 + 1 + 6 = 8 bytes of Modified UTF-8.
            int size = 1;
            while (available > 0)
            {
                unsigned int number;
                int read = decode(&number, in, available);
                if (read < 0)
                {
                    WarningPrintf("%s", decodeMessage);
                    return -1;
                }
                int length = lengthGet(number);
                if (length == 0)
                {
                    WarningPrintf("%s", encodeMessage);
                    return -1;
                }
                size += length;
                in += read;
                available -= read;
            }
            return size;
        }

        // A converted copy in memory of its own, sized first.
        template<class SrcChar, class DestChar>
        DestChar* ConvertAllocate(const SrcChar* string, int heapId, int (*sizeGet)(const SrcChar*), bool (*convert)(DestChar*, const SrcChar*, int))
        {
            // The size, terminator included, is passed on as destSizeBytes, so the converter gets
            // exactly the room the text needs; a negative size has already been warned about and
            // means no allocation.
            int size = sizeGet(string);
            if (size < 0)
            {
                return nullptr;
            }
            DestChar* result = (DestChar*)MemoryAllocateLogged((size_t)size, heapId, 4, __FILE__, __LINE__);
            if (result == nullptr)
            {
                return nullptr;
            }
            // If conversion still fails, the block is freed, so the caller gets either a complete
            // string or null.
            if (!convert(result, string, size))
            {
                MemoryFree(result);
                return nullptr;
            }
            return result;
        }

        // Each text starts with the name of the public function that uses it.
        const ConversionTexts utf8ToUTF16Texts = {"UTF8ToUTF16 -- Problem occurred while converting string.\n",
                                                  "UTF8ToUTF16 -- Truncation occurred while converting string.\n"};
        const ConversionTexts utf16ToUTF8Texts = {"UTF16ToUTF8 -- Problem occurred while converting string.\n",
                                                  "UTF16ToUTF8 -- Truncation occurred while converting string.\n"};
        const ConversionTexts utf8ToModifiedUTF8Texts = {"UTF8ToModifiedUTF8 -- Problem occurred while converting string.\n",
                                                         "UTF8ToModifiedUTF8 -- Truncation occurred while converting string.\n"};
        const ConversionTexts modifiedUTF8ToUTF8Texts = {"ModifiedUTF8ToUTF8 -- Problem occurred while converting string.\n",
                                                         "ModifiedUTF8ToUTF8 -- Truncation occurred while converting string.\n"};
    }

    bool UTF8ToUTF16(char16_t* dest, const char* src, int destSizeBytes)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(src);
        AMBREL_ASSERT(destSizeBytes >= 2);
        return TerminatedConvert(dest, src, destSizeBytes, &UTF8CharacterToUnicode, &UnicodeCharacterToUTF16, utf8ToUTF16Texts);
    }

    bool UTF16ToUTF8(char* dest, const char16_t* src, int destSizeBytes)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(src);
        AMBREL_ASSERT(destSizeBytes);
        return TerminatedConvert(dest, src, destSizeBytes, &UTF16CharacterToUnicode, &UnicodeCharacterToUTF8, utf16ToUTF8Texts);
    }

    int UTF8ToUTF16Size(const char* string)
    {
        if (string != nullptr)
        {
            // Starts at 2 for the UTF-16 terminator unit. Example: "é€" adds 2 + 2, for a total of
            // 6.
            int size = 2;
            for (;;)
            {
                unsigned int number;
                int read = UTF8CharacterToUnicode(&number, string);
                if (read < 0)
                {
                    break;
                }
                if (number == 0)
                {
                    return size;
                }
                // Rejects the same values UnicodeCharacterToUTF16 rejects, so a size computed here
                // matches what UTF8ToUTF16 can write.
                if ((number >= 0xD800 && number <= 0xDFFF) || number > 0x10FFFF)
                {
                    break;
                }
                // Code points above 0xFFFF take a surrogate pair, four bytes.
                size += number < 0x10000 ? 2 : 4;
                string += read;
            }
        }
        WarningPrintf("UTF8ToUTF16Size -- Problem encountered for string.\n");
        return -1;
    }

    int UTF16ToUTF8Size(const char16_t* string)
    {
        if (string != nullptr)
        {
            // Starts at 1 for the UTF-8 terminator byte.
            int size = 1;
            for (;;)
            {
                unsigned int number;
                int read = UTF16CharacterToUnicode(&number, string);
                if (read < 0)
                {
                    break;
                }
                if (number == 0)
                {
                    return size;
                }
                // A pair that starts with a low surrogate decodes past the
                // Unicode range: no UTF-8 for it.
                int length = UTF8EncodedLengthGet(number);
                if (length == 0)
                {
                    break;
                }
                size += length;
                // read is in bytes; halving it steps over one or two char16_t units.
                string += read / 2;
            }
        }
        WarningPrintf("UTF16ToUTF8Size -- Problem encountered for string.\n");
        return -1;
    }

    char16_t* UTF8ToUTF16Allocate(const char* string, int heapId)
    {
        return ConvertAllocate(string, heapId, &UTF8ToUTF16Size, &UTF8ToUTF16);
    }

    char* UTF16ToUTF8Allocate(const char16_t* string, int heapId)
    {
        return ConvertAllocate(string, heapId, &UTF16ToUTF8Size, &UTF16ToUTF8);
    }

    // Counts code points, not bytes: "é€" gives 2.
    int UTF8Length(const char* string)
    {
        if (string == nullptr)
        {
            return -1;
        }
        int length = 0;
        for (;;)
        {
            unsigned int number;
            // A malformed character anywhere makes the whole count -1, not a partial count.
            int read = UTF8CharacterToUnicode(&number, string);
            if (read < 0)
            {
                return -1;
            }
            if (number == 0)
            {
                return length;
            }
            length++;
            string += read;
        }
    }

    bool UTF8ToModifiedUTF8(char* dest, const char* src, int destSizeBytes, int srcSizeBytes)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(src);
        AMBREL_ASSERT(destSizeBytes);
        // Code points above 0xFFFF come out as six bytes, and zero as C0 80.
        return CountedConvert(dest, src, destSizeBytes, srcSizeBytes, &UTF8Decode, &ModifiedUTF8LengthGet, &UnicodeCharacterToModifiedUTF8, utf8ToModifiedUTF8Texts);
    }

    bool ModifiedUTF8ToUTF8(char* dest, const char* src, int destSizeBytes, int srcSizeBytes)
    {
        AMBREL_ASSERT(dest);
        AMBREL_ASSERT(src);
        AMBREL_ASSERT(destSizeBytes);
        // Surrogate pairs in the source are joined into one code point first, so each pair becomes
        // a single 4-byte UTF-8 character.
        return CountedConvert(dest, src, destSizeBytes, srcSizeBytes, &ModifiedUTF8DecodeJoined, &UTF8EncodedLengthGet, &UnicodeCharacterToUTF8, modifiedUTF8ToUTF8Texts);
    }

    int UTF8ToModifiedUTF8Size(const char* string, int srcSizeBytes)
    {
        // The three texts cover, in order, a null or negative-sized source, a character that
        // cannot be decoded and one that cannot be encoded.
        return CountedSizeGet(string, srcSizeBytes, &UTF8Decode, &ModifiedUTF8LengthGet, "UTF8ToModifiedUTF8Size -- Problem encountered for string.\n",
                              "UTF8ToModifiedUTF8Size -- Problem while decoding UTF-8.\n",
                              "UTF8ToModifiedUTF8Size -- Problem encountered while encoding Modified UTF-8.\n");
    }

    int ModifiedUTF8ToUTF8Size(const char* string, int srcSizeBytes)
    {
        return CountedSizeGet(string, srcSizeBytes, &ModifiedUTF8DecodeJoined, &UTF8EncodedLengthGet, "ModifiedUTF8ToUTF8Size -- Problem encountered for string.\n",
                              "ModifiedUTF8ToUTF8Size -- Problem encountered while decoding Modified UTF-8.\n",
                              "ModifiedUTF8ToUTF8Size -- Problem encountered while encoding UTF-8.\n");
    }

    bool UTF8Truncate(char* text, int bufferSize)
    {
        AMBREL_ASSERT(text);
        AMBREL_ASSERT(bufferSize);
        if (text == nullptr || bufferSize <= 0)
        {
            return false;
        }
        const unsigned char* bytes = (const unsigned char*)text;
        int position = 0;
        // ones and highs put 0x01 and 0x80 in every byte, for per-byte tests on eight bytes at
        // once.
        const uint64_t ones = 0x0101010101010101ull;
        const uint64_t highs = 0x8080808080808080ull;
        for (;;)
        {
            // Eight bytes at a time while all eight and the terminator after
            // them fit: ASCII (none of it the terminator), or ASCII and whole
            // two-byte characters (accented Latin, Greek, Cyrillic...).
            while (bufferSize - position > 8)
            {
                uint64_t eight;
                memcpy(&eight, bytes + position, sizeof(eight));
                // zeros flags the high bit of each 0 byte: subtracting 1 sets that bit only in
                // bytes that were 0 or above 0x80, and ~eight removes the latter. The lowest 0
                // byte is always flagged exactly.
                uint64_t zeros = (eight - ones) & ~eight & highs;
                // stops flags every byte that is not non-zero ASCII; when none is flagged, all
                // eight can stay as they are.
                uint64_t stops = (eight & highs) | zeros;
                if (stops == 0)
                {
                    position += 8;
                    continue;
                }
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
                // Per byte, in its top bit: 10xxxxxx (continuation),
                // 110xxxxx (lead of two) and 111xxxxx (lead of more). The
                // byte after a byte is the next one up.
                uint64_t continuations = eight & ~(eight << 1) & highs;
                uint64_t leadsOfTwo = eight & (eight << 1) & ~(eight << 2) & highs;
                uint64_t leadsOfMore = eight & (eight << 1) & (eight << 2) & highs;
                // The word passes whole when it has no terminator and no lead of three or four
                // bytes, each lead of two is directly followed by a continuation, and each
                // continuation directly follows one. The shift by 8 moves each flag to the next
                // byte up. The last byte also must not be a lead whose continuation lies in the
                // next word. Example: 63 61 66 C3 A9 61 62 78 passes.
                if ((zeros == 0) && (leadsOfMore == 0) && (continuations == (leadsOfTwo << 8)) && ((leadsOfTwo >> 56) == 0))
                {
                    position += 8;
                    continue;
                }
                // Else straight to the first byte that stops the ASCII run
                // (the lowest flagged byte always does; a borrow only flags
                // bytes above a zero).
                position += __builtin_ctzll(stops) / 8;
#endif
                // Without the little-endian path, any flagged word ends the fast loop at its first
                // byte, and the byte loop below finds the stop from there.
                break;
            }
            // Then one at a time up to the next byte that is not ASCII (or
            // the terminator, or the end of the room).
            while ((bytes[position] != 0) && (bytes[position] < 0x80) && (bufferSize - position > 1))
            {
                position++;
            }
            unsigned char lead = bytes[position];
            // Reaching the terminator means everything before it fit, so nothing was cut.
            if (lead == 0)
            {
                return true;
            }
            // When the byte loop stopped for room, lead is an ASCII byte at bufferSize - 1; its
            // length of 1 leaves no room, so the text is cut there.
            int length = UTF8LeadLengthGet(lead);
            // The character fits only if the terminator still fits after it.
            bool valid = length > 0 && bufferSize - position > length;
            // Each continuation byte is checked in turn, and all of them lie within bufferSize; a
            // 0 byte fails, so the check never runs past the string's end.
            for (int index = 1; valid && index < length; index++)
            {
                valid = ContinuationCheck(bytes[position + index]);
            }
            // The cut falls at the start of the offending character, so only whole characters
            // remain. Example: bufferSize 5 and "ab€" (61 62 E2 82 AC): at position 2, 5 - 2 is
            // not greater than 3, so text becomes "ab" and false is returned.
            if (!valid)
            {
                text[position] = 0;
                WarningPrintf("UTF8Truncate -- truncation occurred.  bufferSize: %d\n", bufferSize);
                return false;
            }
            position += length;
        }
    }

    const char* UTF8Strtok(const char* nextListPosition, const char* delimiters, char* token, int tokenBufferSize, bool* ok)
    {
        // ok is set true first, so every return path leaves it meaningful when it is given.
        if (ok != nullptr)
        {
            *ok = true;
        }
        AMBREL_ASSERT(nextListPosition);
        AMBREL_ASSERT(delimiters);
        AMBREL_ASSERT(token);
        AMBREL_ASSERT(tokenBufferSize);
        if (token == nullptr || tokenBufferSize <= 0)
        {
            if (ok != nullptr)
            {
                *ok = false;
            }
            return nullptr;
        }
        // token is emptied before the remaining checks, so it is empty on every later null return.
        token[0] = 0;
        if (nextListPosition == nullptr || delimiters == nullptr)
        {
            if (ok != nullptr)
            {
                *ok = false;
            }
            return nullptr;
        }
        AMBREL_ASSERT(*delimiters);

        // Matches single bytes only; the delimiter string's own terminator is never compared.
        auto delimiterCheck = [delimiters](char character) {
            for (const char* delimiter = delimiters; *delimiter != 0; delimiter++)
            {
                if (*delimiter == character)
                {
                    return true;
                }
            }
            return false;
        };

        // Example: "  ab,cd" with delimiters " ," gives token "ab" and returns the position of
        // ','.
        const char* tokenStartPosition = nextListPosition;
        // Leading delimiters are skipped; when only delimiters remain, null is returned with token
        // empty and ok still true.
        while (*tokenStartPosition != 0 && delimiterCheck(*tokenStartPosition))
        {
            tokenStartPosition++;
        }
        if (*tokenStartPosition == 0)
        {
            return nullptr;
        }
        const char* tokenEndPosition = tokenStartPosition;
        // The token runs to the next delimiter or the terminator; tokenEndPosition, returned
        // below, points at that byte, so the next call starts by skipping it.
        while (*tokenEndPosition != 0 && !delimiterCheck(*tokenEndPosition))
        {
            tokenEndPosition++;
        }
        AMBREL_ASSERT((size_t)tokenEndPosition > (size_t)tokenStartPosition);

        size_t length = (size_t)(tokenEndPosition - tokenStartPosition);
        // At most tokenBufferSize - 1 bytes are copied, keeping room for the terminator.
        if (length > (size_t)tokenBufferSize - 1)
        {
            length = (size_t)tokenBufferSize - 1;
        }
        for (size_t index = 0; index < length; index++)
        {
            token[index] = tokenStartPosition[index];
        }
        token[length] = 0;
        bool whole = length == (size_t)(tokenEndPosition - tokenStartPosition);
        // Cutting by bytes may split a multi-byte character, and UTF8Truncate then drops that
        // partial character. Either cut sets ok false, but the return still points past the whole
        // token, so the cut-off remainder is skipped rather than returned by the next call.
        if (!UTF8Truncate(token, tokenBufferSize) || !whole)
        {
            WarningPrintf("UTF8Strtok -- truncation occurred.\n   tokenBufferSize: %d\n   delimiters: %s\n", tokenBufferSize, delimiters);
            if (ok != nullptr)
            {
                *ok = false;
            }
        }
        return tokenEndPosition;
    }
}
