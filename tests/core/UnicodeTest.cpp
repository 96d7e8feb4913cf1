/*
 * Tests the UTF-8, UTF-16 and Modified UTF-8 code: single-character encoders and decoders that
 * return a byte count or -1 with a warning naming the function, string converters with matching
 * size functions, UTF8Truncate, which shortens a buffer to whole characters, and UTF8Strtok. Sizes
 * are in bytes and include the terminator, and failed conversions leave a terminated prefix.
 * Warnings are checked through OutputCapture, often by their exact text.
 */
#include "core/Memory.h"
#include "core/Unicode.h"

#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Ambrel;

TEST(UnicodeTest, TruncateKeepsRoomForTerminator)
{
    struct Case
    {
        const char* text;
        int bufferSize;
        bool whole;
        const char* expected;
    };
    // bufferSize includes the terminator, so a character is kept only when its last byte lies
    // before index bufferSize - 1, and four bytes need a size of 5; malformed bytes end the text
    // at the last whole character however much room is left.
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", 5, true, "\xF0\x9F\x98\x80"},  // a 4-byte character needs more than 4 bytes
        {"\xF0\x9F\x98\x80", 4, false, ""},
        {"ab\xC3\xA9", 5, true, "ab\xC3\xA9"},
        {"ab\xC3\xA9", 4, false, "ab"},
        {"abc", 4, true, "abc"},
        {"abcd", 4, false, "abc"},
        {"a\x80z", 16, false, "a"},        // stray continuation byte
        {"a\xE2\x82z", 16, false, "a"},    // continuation byte missing
        {"a\xC3", 16, false, "a"},         // character cut by the terminator
        {"", 1, true, ""},
    };
    for (const Case& row : cases)
    {
        char buffer[32];
        // Bytes past the copied terminator hold 'x', so any result that kept bytes beyond the
        // terminator would fail the string compare.
        memset(buffer, 'x', sizeof(buffer));
        memcpy(buffer, row.text, strlen(row.text) + 1);
        OutputCapture capture;
        EXPECT_EQ(row.whole, UTF8Truncate(buffer, row.bufferSize)) << row.text << " in " << row.bufferSize;
        EXPECT_STREQ(row.expected, buffer);
        // Every shortened text, whether cut for room or for bad bytes, logs the same warning
        // prefix.
        EXPECT_EQ(!row.whole, capture.WarningContains("UTF8Truncate -- truncation occurred.  bufferSize: "));
    }
}

TEST(UnicodeTest, TruncateNeverWritesPastUnterminatedBuffer)
{
    char buffer[8];
    memset(buffer, 'a', sizeof(buffer));
    buffer[7] = '#';
    OutputCapture capture;
    // With size 7 and no terminator among the first 7 bytes, the terminator goes at index 6,
    // inside the limit, so the '#' at index 7 is never touched.
    EXPECT_FALSE(UTF8Truncate(buffer, 7));
    EXPECT_STREQ("aaaaaa", buffer);
    EXPECT_EQ('#', buffer[7]);
}

TEST(UnicodeTest, TruncateAgreesWithACharacterByCharacterCheck)
{
    // Texts pieced together from ASCII, whole characters of two to four
    // bytes and broken ones, at every alignment and with the room cut
    // anywhere: the result and the text left must be what a plain check of
    // one character after another gives.
    const char* const parts[] = {"a", "bc", "defghij", "\xC3\xA9", "\xD0\xB2", "\xC0\x80", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                 "\x80", "\xC3", "\xE2\x82", "\xFF", "\xC3(", " "};
    // Reference rule: take the length from the lead byte's high bits (0xxxxxxx one, 110xxxxx two,
    // 1110xxxx three, 11110xxx four, anything else invalid), require each following byte to be
    // 10xxxxxx, and stop at the first failure, keeping the text before it.
    auto reference = [](std::string text, int bufferSize, bool* whole) {
        size_t position = 0;
        for (;;)
        {
            // At the end of the text, text[size()] is the null character for std::string, so the
            // walk reads 0 there and never reads past the string.
            unsigned char lead = (unsigned char)text[position];
            if (lead == 0)
            {
                *whole = true;
                return text;
            }
            int length = (lead < 0x80) ? 1 : ((lead & 0xE0) == 0xC0) ? 2 : ((lead & 0xF0) == 0xE0) ? 3 : ((lead & 0xF8) == 0xF0) ? 4 : 0;
            // The character plus one terminator must fit: at position 0 a 4-byte character needs
            // bufferSize of at least 5, since 5 - 0 > 4.
            bool valid = (length > 0) && (bufferSize - (int)position > length);
            for (int i = 1; valid && (i < length); i++)
                valid = ((unsigned char)text[position + i] & 0xC0) == 0x80;
            if (!valid)
            {
                *whole = false;
                return text.substr(0, position);
            }
            position += (size_t)length;
        }
    };
    unsigned int seed = 99;
    // A linear congruential step held in the test, so all 4000 rounds are the same on every run;
    // the low 8 bits, the weakest in such a generator, are shifted away.
    auto next = [&seed](unsigned int range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    const int partCount = (int)(sizeof(parts) / sizeof(parts[0]));
    for (int round = 0; round < 4000; ++round)
    {
        // 0 to 7 leading 'x' bytes change the offset at which each later piece begins.
        std::string text(next(8), 'x');  // any alignment
        int pieces = 1 + (int)next(12);
        for (int i = 0; i < pieces; ++i)
        {
            // Mostly valid text, now and then a broken piece.
            int part = (int)next(partCount);
            // Indices 8 and up are the broken pieces; three times in four such a pick is swapped
            // for one of the first eight, so a broken piece turns up about once in nine picks.
            if ((part >= 8) && (next(4) != 0))
                part = (int)next(8);
            text += parts[part];
        }
        // One round in three picks a random room from 1 to size + 1, so the limit can land inside
        // any character; the other rounds give exactly enough room, so only bad bytes can end the
        // text early.
        int bufferSize = (next(3) == 0) ? 1 + (int)next((unsigned int)text.size() + 1) : (int)text.size() + 1;
        // The vector holds exactly the text and its terminator, so the room passed never exceeds
        // the real allocation.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        bool expectedWhole = false;
        std::string expected = reference(text, bufferSize, &expectedWhole);
        OutputCapture capture;
        bool whole = UTF8Truncate(buffer.data(), bufferSize);
        // ASSERT stops at the first failing round, so one fault prints one round rather than
        // thousands.
        ASSERT_EQ(expectedWhole, whole) << "round " << round;
        ASSERT_EQ(expected, std::string(buffer.data())) << "round " << round;
    }
}

TEST(UnicodeTest, CharacterRoundTrips)
{
    // The numbers sit at the edges of each encoded length, the last of one length and the first of
    // the next, up to the highest code point 0x10FFFF.
    const unsigned int numbers[] = {0x01, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    for (unsigned int number : numbers)
    {
        char utf8[8] = {};
        int written = UnicodeCharacterToUTF8(utf8, number, sizeof(utf8));
        ASSERT_GT(written, 0);
        unsigned int decoded = 0;
        EXPECT_EQ(written, UTF8CharacterToUnicode(&decoded, utf8));
        EXPECT_EQ(number, decoded);

        char16_t utf16[4] = {};
        // The room is given in bytes (four char16_t are 8), and the result counts bytes too: 2 for
        // one unit, 4 for a surrogate pair.
        written = UnicodeCharacterToUTF16(utf16, number, sizeof(utf16));
        EXPECT_EQ(number < 0x10000 ? 2 : 4, written);
        decoded = 0;
        EXPECT_EQ(written, UTF16CharacterToUnicode(&decoded, utf16));
        EXPECT_EQ(number, decoded);

        char modified[8] = {};
        written = UnicodeCharacterToModifiedUTF8(modified, number, sizeof(modified));
        // Modified UTF-8 matches UTF-8 below 0x10000 but writes larger numbers as two 3-byte
        // surrogate forms, 6 bytes, and no encoded byte may be zero.
        EXPECT_EQ(number >= 0x10000 ? 6 : (int)strlen(utf8), written);
        EXPECT_EQ(nullptr, memchr(modified, 0, (size_t)written));
    }
}

TEST(UnicodeTest, SurrogatesAndModifiedNull)
{
    const char16_t pair[] = {0xD83D, 0xDE00, 0};
    unsigned int number = 0;
    // The pair combines as 0x10000 + ((0xD83D - 0xD800) << 10) + (0xDE00 - 0xDC00) = 0x10000 +
    // 0xF400 + 0x200 = 0x1F600.
    EXPECT_EQ(4, UTF16CharacterToUnicode(&number, pair));
    EXPECT_EQ(0x1F600u, number);

    char16_t units[2] = {};
    EXPECT_EQ(4, UnicodeCharacterToUTF16(units, 0x1F600, 4));
    EXPECT_EQ(0xD83D, units[0]);
    EXPECT_EQ(0xDE00, units[1]);

    char modified[6] = {};
    // Zero is written as the two bytes 0xC0 0x80, so Modified UTF-8 text never holds a raw null
    // byte.
    EXPECT_EQ(2, UnicodeCharacterToModifiedUTF8(modified, 0, 6));
    EXPECT_EQ('\xC0', modified[0]);
    EXPECT_EQ('\x80', modified[1]);
    EXPECT_EQ(2, ModifiedUTF8CharacterToUnicode(&number, modified));
    EXPECT_EQ(0u, number);

    unsigned char six[6];
    // Each half of the pair gets its own 3-byte form; 0xD83D splits into 1101, 100000 and 111101,
    // giving ED A0 BD.
    EXPECT_EQ(6, UnicodeCharacterToModifiedUTF8((char*)six, 0x1F600, 6));
    const unsigned char expected[6] = {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80};  // the pair D83D DE00
    EXPECT_EQ(0, memcmp(expected, six, 6));

    // Plain UTF-8 decoding accepts the terminator as a one-byte character 0, while the modified
    // decoder rejects it below.
    EXPECT_EQ(1, UTF8CharacterToUnicode(&number, ""));
    EXPECT_EQ(0u, number);
}

// Every malformed input gets -1 and the decoder's or encoder's own message.
TEST(UnicodeTest, InvalidInputs)
{
    struct Case
    {
        const char* name;
        // Each call is wrapped so that every row runs inside its own fresh capture.
        std::function<int()> call;
        const char* message;
    };
    unsigned int number = 0;
    char out[8];
    char16_t wide[4];
    const char16_t badLow[] = {0xD83D, 0x0041, 0};
    const char16_t cutPair[] = {0xD83D, 0};
    // A byte such as '(' (0x28) lacks the 10xxxxxx form and fails as a continuation; rooms for
    // UTF-16 are bytes, so 1 fails even for 0x41 and 3 fails for a pair; bad numbers print in
    // decimal, 0x110000 as 1114112 and 0xD800 as 55296.
    const Case cases[] = {
        {"stray continuation", [&] { return UTF8CharacterToUnicode(&number, "\x80"); },
            "UTF8CharacterToUnicode -- invalid starting byte of UTF-8 character.\n"},
        {"5-byte lead", [&] { return UTF8CharacterToUnicode(&number, "\xF8\x88\x80\x80\x80"); },
            "UTF8CharacterToUnicode -- invalid starting byte of UTF-8 character.\n"},
        {"2-byte", [&] { return UTF8CharacterToUnicode(&number, "\xC3\x28"); },
            "UTF8CharacterToUnicode -- invalid continuation byte of 2-byte character.\n"},
        {"2-byte at end", [&] { return UTF8CharacterToUnicode(&number, "\xC3"); },
            "UTF8CharacterToUnicode -- invalid continuation byte of 2-byte character.\n"},
        {"3-byte", [&] { return UTF8CharacterToUnicode(&number, "\xE2\x82\x28"); },
            "UTF8CharacterToUnicode -- invalid continuation byte of 3-byte character.\n"},
        {"4-byte", [&] { return UTF8CharacterToUnicode(&number, "\xF0\x9F\x28\x80"); },
            "UTF8CharacterToUnicode -- invalid continuation byte of 4-byte character.\n"},
        {"low surrogate", [&] { return UTF16CharacterToUnicode(&number, badLow); },
            "UTF16CharacterToUnicode -- invalid low surrogate.\n"},
        {"pair cut by terminator", [&] { return UTF16CharacterToUnicode(&number, cutPair); },
            "UTF16CharacterToUnicode -- invalid low surrogate.\n"},
        {"modified null", [&] { return ModifiedUTF8CharacterToUnicode(&number, ""); },
            "ModifiedUTF8CharacterToUnicode -- Unexpected null character.\n"},
        {"modified 2-byte", [&] { return ModifiedUTF8CharacterToUnicode(&number, "\xC3\x28"); },
            "ModifiedUTF8CharacterToUnicode -- invalid continuation byte of 2-byte character.\n"},
        {"modified 3-byte", [&] { return ModifiedUTF8CharacterToUnicode(&number, "\xE2\x82"); },
            "ModifiedUTF8CharacterToUnicode -- invalid continuation byte of 3-byte character.\n"},
        {"modified 4-byte lead", [&] { return ModifiedUTF8CharacterToUnicode(&number, "\xF0\x9F\x98\x80"); },
            "ModifiedUTF8CharacterToUnicode -- invalid starting byte of Modified UTF-8 character.\n"},
        {"UTF-8 too large", [&] { return UnicodeCharacterToUTF8(out, 0x110000, 8); },
            "UnicodeCharacterToUTF8 -- invalid Unicode character number: 1114112.\n"},
        {"UTF-8 room", [&] { return UnicodeCharacterToUTF8(out, 0x20AC, 2); },
            "UnicodeCharacterToUTF8 -- not enough room for 3-byte character.\n"},
        {"UTF-16 room 2", [&] { return UnicodeCharacterToUTF16(wide, 0x41, 1); },
            "UnicodeCharacterToUTF16 -- Not enough room for 2-byte character.\n"},
        {"UTF-16 room 4", [&] { return UnicodeCharacterToUTF16(wide, 0x1F600, 3); },
            "UnicodeCharacterToUTF16 -- Not enough room for 4-byte character.\n"},
        {"UTF-16 surrogate value", [&] { return UnicodeCharacterToUTF16(wide, 0xD800, 8); },
            "UnicodeCharacterToUTF16 -- invalid Unicode character number: 55296.\n"},
        {"modified room", [&] { return UnicodeCharacterToModifiedUTF8(out, 0, 1); },
            "UnicodeCharacterToModifiedUTF8 -- not enough room for 2-byte character.\n"},
        {"modified room 6", [&] { return UnicodeCharacterToModifiedUTF8(out, 0x1F600, 5); },
            "UnicodeCharacterToModifiedUTF8 -- not enough room for 6-byte character.\n"},
        {"modified too large", [&] { return UnicodeCharacterToModifiedUTF8(out, 0x110000, 8); },
            "UnicodeCharacterToModifiedUTF8 -- invalid Unicode character number: 1114112.\n"},
    };
    for (const Case& row : cases)
    {
        OutputCapture capture;
        EXPECT_EQ(-1, row.call()) << row.name;
        // Comparing the whole warning text also shows that each failure logs this one message and
        // nothing else.
        EXPECT_EQ(row.message, capture.WarningsGet()) << row.name;
    }
}

TEST(UnicodeTest, StringConversions)
{
    const char* text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // A é € 😀
    // One unit each for the first three characters, a pair for the last, and a two-byte
    // terminator: 2 * 3 + 4 + 2 = 12 bytes.
    EXPECT_EQ(2 + 2 * 3 + 4, UTF8ToUTF16Size(text));
    EXPECT_EQ(2, UTF8ToUTF16Size(""));
    // UTF8Length counts characters, not bytes: these 10 bytes hold 4 characters.
    EXPECT_EQ(4, UTF8Length(text));
    EXPECT_EQ(0, UTF8Length(""));

    char16_t wide[16];
    ASSERT_TRUE(UTF8ToUTF16(wide, text, sizeof(wide)));
    const char16_t expected[] = {0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0};
    EXPECT_EQ(0, memcmp(expected, wide, sizeof(expected)));
    // The UTF-8 size is the 10 text bytes plus the terminator, 11.
    EXPECT_EQ((int)strlen(text) + 1, UTF16ToUTF8Size(wide));

    char back[16];
    ASSERT_TRUE(UTF16ToUTF8(back, wide, sizeof(back)));
    EXPECT_STREQ(text, back);

    char16_t* allocated = UTF8ToUTF16Allocate(text, HEAP_DEFAULT);
    ASSERT_NE(nullptr, allocated);
    char* again = UTF16ToUTF8Allocate(allocated, HEAP_DEFAULT);
    EXPECT_STREQ(text, again);
    MemoryFree(allocated);
    MemoryFree(again);
}

TEST(UnicodeTest, ConversionFailuresLeaveTerminatedPrefix)
{
    {
        // Room for one more unit after "A" and "é": the pair for 😀 does not fit.
        OutputCapture capture;
        char16_t wide[4];
        wide[3] = 0x7777;
        // Only three of the four units are written: the terminator goes right after é and wide[3]
        // keeps 0x7777, so no half of the pair is ever stored.
        EXPECT_FALSE(UTF8ToUTF16(wide, "A\xC3\xA9\xF0\x9F\x98\x80", 8));
        const char16_t expected[] = {0x41, 0xE9, 0};
        EXPECT_EQ(0, memcmp(expected, wide, sizeof(expected)));
        EXPECT_EQ(0x7777, wide[3]);
        // A whole character that cannot fit is reported as a problem, unlike the plain overflow in
        // the next block.
        EXPECT_TRUE(capture.WarningContains("UTF8ToUTF16 -- Problem occurred while converting string.\n"));
    }
    {
        OutputCapture capture;
        char16_t wide[2];
        // 4 bytes hold two units: 'A' fits and the terminator takes the last unit, so running out
        // of room between whole characters logs a truncation, and only that warning.
        EXPECT_FALSE(UTF8ToUTF16(wide, "AB", 4));
        EXPECT_EQ(0x41, wide[0]);
        EXPECT_EQ(0, wide[1]);
        EXPECT_EQ("UTF8ToUTF16 -- Truncation occurred while converting string.\n", capture.WarningsGet());
    }
    {
        OutputCapture capture;
        char16_t wide[8];
        EXPECT_FALSE(UTF8ToUTF16(wide, "ab\xFF", sizeof(wide)));
        EXPECT_EQ(0x61, wide[0]);
        EXPECT_EQ(0x62, wide[1]);
        EXPECT_EQ(0, wide[2]);
        EXPECT_TRUE(capture.WarningContains("UTF8ToUTF16 -- Problem occurred while converting string.\n"));
        // The size and length functions and the allocating converter all fail on the same bad
        // byte, returning -1 or null, and UTF8Length does the same for a null pointer.
        EXPECT_EQ(-1, UTF8ToUTF16Size("ab\xFF"));
        EXPECT_TRUE(capture.WarningContains("UTF8ToUTF16Size -- Problem encountered for string.\n"));
        EXPECT_EQ(-1, UTF8Length("ab\xFF"));
        EXPECT_EQ(-1, UTF8Length(nullptr));
        EXPECT_EQ(nullptr, UTF8ToUTF16Allocate("ab\xFF", HEAP_DEFAULT));
    }
    {
        OutputCapture capture;
        const char16_t wide[] = {0x41, 0x20AC, 0};
        char narrow[3];
        // narrow holds 'A' plus two bytes, too few for the 3-byte encoding of 0x20AC, so the
        // result stops at "A" with a problem warning.
        EXPECT_FALSE(UTF16ToUTF8(narrow, wide, sizeof(narrow)));
        EXPECT_STREQ("A", narrow);
        EXPECT_TRUE(capture.WarningContains("UTF16ToUTF8 -- Problem occurred while converting string.\n"));
        // 0xD800 followed by 'A' is a high surrogate with no low half, so sizing fails and
        // allocation returns null.
        const char16_t broken[] = {0x41, 0xD800, 0x41, 0};
        EXPECT_EQ(-1, UTF16ToUTF8Size(broken));
        EXPECT_EQ(nullptr, UTF16ToUTF8Allocate(broken, HEAP_DEFAULT));
    }
    {
        // A pair that starts with a low surrogate decodes past U+10FFFF:
        // sizing refuses it with its own warning, and converting reports a
        // problem, not a truncation.
        OutputCapture capture;
        const char16_t reversed[] = {0x41, 0xDC00, 0xDC01, 0};
        EXPECT_EQ(-1, UTF16ToUTF8Size(reversed));
        EXPECT_TRUE(capture.WarningContains("UTF16ToUTF8Size -- Problem encountered for string.\n")) << capture.WarningsGet();
        EXPECT_EQ(nullptr, UTF16ToUTF8Allocate(reversed, HEAP_DEFAULT));
        char narrow[16];
        EXPECT_FALSE(UTF16ToUTF8(narrow, reversed, sizeof(narrow)));
        EXPECT_STREQ("A", narrow);
        EXPECT_TRUE(capture.WarningContains("UTF16ToUTF8 -- Problem occurred while converting string.\n"));
        // No "Truncation" text anywhere shows that a failure with plenty of room is not blamed on
        // room.
        EXPECT_FALSE(capture.WarningContains("Truncation"));
    }
}

TEST(UnicodeTest, ModifiedUTF8Strings)
{
    // A counted source with an embedded null and a supplementary character.
    const char source[] = "a\0\xF0\x9F\x98\x80";
    // The count includes the embedded null, so the counted functions read on past it, 6 bytes in
    // all.
    const int sourceSize = 6;
    // 'a' takes 1, the null becomes 2, the 4-byte character becomes two 3-byte halves, 6, and the
    // terminator adds 1, giving 10.
    EXPECT_EQ(1 + 2 + 6 + 1, UTF8ToModifiedUTF8Size(source, sourceSize));
    char modified[16];
    ASSERT_TRUE(UTF8ToModifiedUTF8(modified, source, sizeof(modified), sourceSize));
    const char expected[] = "a\xC0\x80\xED\xA0\xBD\xED\xB8\x80";
    EXPECT_EQ(0, memcmp(expected, modified, sizeof(expected)));

    // 9 is the modified text without its terminator; decoding back gives 6 bytes plus a
    // terminator, 7.
    EXPECT_EQ(sourceSize + 1, ModifiedUTF8ToUTF8Size(modified, 9));
    char back[16];
    ASSERT_TRUE(ModifiedUTF8ToUTF8(back, modified, sizeof(back), 9));
    // Comparing sourceSize + 1 bytes checks that the embedded null came back and that the output
    // ends with a terminator.
    EXPECT_EQ(0, memcmp(source, back, sourceSize + 1));

    OutputCapture capture;
    // Room 5 fits 'a', the 2-byte null and a terminator, 4 bytes, but not the 6-byte character, so
    // the output stops there with a truncation warning.
    EXPECT_FALSE(UTF8ToModifiedUTF8(modified, source, 5, sourceSize));
    EXPECT_EQ(0, memcmp("a\xC0\x80", modified, 4));
    EXPECT_TRUE(capture.WarningContains("UTF8ToModifiedUTF8 -- Truncation occurred while converting string.\n"));
    // A counted source ending inside a character is never read past its end.
    EXPECT_EQ(-1, UTF8ToModifiedUTF8Size("\xC3\xA9", 1));
    EXPECT_TRUE(capture.WarningContains("UTF8ToModifiedUTF8Size -- Problem while decoding UTF-8.\n"));
    // A raw null byte inside counted Modified UTF-8 is invalid, so both converting and sizing such
    // input fail.
    EXPECT_FALSE(ModifiedUTF8ToUTF8(back, "a\0b", sizeof(back), 3));
    EXPECT_TRUE(capture.WarningContains("ModifiedUTF8ToUTF8 -- Problem occurred while converting string.\n"));
    EXPECT_EQ(-1, ModifiedUTF8ToUTF8Size("a\0b", 3));
    EXPECT_TRUE(capture.WarningContains("ModifiedUTF8ToUTF8Size -- Problem encountered while decoding Modified UTF-8.\n"));
}

TEST(UnicodeTest, Strtok)
{
    char token[8];
    bool ok = false;
    std::string tokens;
    const char* position = " ,alpha,, beta ,";
    // Each call returns where scanning resumes, or null once no token is left; runs of delimiters
    // at the start, between tokens and at the end yield no empty tokens.
    while ((position = UTF8Strtok(position, " ,", token, sizeof(token), &ok)) != nullptr)
    {
        EXPECT_TRUE(ok);
        tokens += std::string("[") + token + "]";
    }
    // ok stays true after the final null return, so reaching the end is not reported as a cut.
    EXPECT_TRUE(ok);
    EXPECT_EQ("[alpha][beta]", tokens);

    // Cut inside "é": the partial character goes too.
    OutputCapture capture;
    position = UTF8Strtok("abcdef\xC3\xA9xyz|next", "|", token, sizeof(token), &ok);
    // The token bytes that did not fit, up to the delimiter, are skipped rather than returned as a
    // further token, and the position returned points at the '|'.
    ASSERT_NE(nullptr, position);
    EXPECT_FALSE(ok);
    EXPECT_STREQ("abcdef", token);
    EXPECT_STREQ("|next", position);
    EXPECT_TRUE(capture.WarningContains("UTF8Strtok -- truncation occurred.\n   tokenBufferSize: 8\n   delimiters: |\n"));
}
