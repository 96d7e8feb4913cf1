/*
 * Tests the bounded string helpers: formatting, copying and appending into fixed buffers, which
 * return false and log a warning when they cut text, plus their null-argument paths, heap
 * duplication and byte-order comparison. Warnings are read through OutputCapture, and the expected
 * messages show that a cut result is passed on to UTF8Truncate so no multi-byte character is left
 * split.
 */
#include "core/Assert.h"
#include "core/Memory.h"
#include "core/QuorlString.h"
#include "core/StringUtility.h"

#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

using namespace Ambrel;

namespace
{
    // Only a variadic wrapper can build the va_list QuorlVsnprintf needs, so this one passes an
    // empty argument list with a null format to reach that path.
    bool FormatWithoutFormat(char* buffer, int bufferSize, ...)
    {
        va_list arguments;
        va_start(arguments, bufferSize);
        bool result = QuorlVsnprintf(buffer, bufferSize, nullptr, arguments);
        va_end(arguments);
        return result;
    }
}

TEST(StringUtilityTest, PrintfCutsAtCharacterBoundary)
{
    char buffer[4];
    // The capture starts before the call so both warnings from the cut are recorded.
    OutputCapture capture;
    // The third byte starts "é": two bytes and the terminator are left.
    EXPECT_FALSE(StringPrintf(buffer, sizeof(buffer), "%s", "ab\xC3\xA9"));
    EXPECT_STREQ("ab", buffer);
    EXPECT_TRUE(capture.WarningContains("QuorlVsnprintf -- truncation or error occurred\n   bufferSize: 4\n   format: %s\n"));
    // The formatter first keeps 3 bytes, which ends on the lone lead byte 0xC3, and UTF8Truncate
    // then drops that byte and logs its own warning.
    EXPECT_TRUE(capture.WarningContains("UTF8Truncate -- truncation occurred.  bufferSize: 4\n"));

    capture.Clear();
    EXPECT_TRUE(StringPrintf(buffer, sizeof(buffer), "%d%c", 12, 'x'));
    EXPECT_STREQ("12x", buffer);
    // Three characters plus the terminator fill the 4 bytes exactly, which counts as a fit with no
    // warning.
    EXPECT_EQ(0, capture.WarningCountGet());
}

TEST(StringUtilityTest, BoundedCopyAndAppend)
{
    struct Case
    {
        const char* start;
        const char* source;
        bool append;
        bool result;
        const char* expected;
    };
    // Every call gets size 6, so at most 5 bytes of text stay; a multi-byte character that
    // straddles that limit loses its leading bytes too, so "abc" plus "d" and a 3-byte character
    // keeps just "abcd".
    const Case cases[] = {
        {"", "abc", false, true, "abc"},
        {"", "abcdef", false, false, "abcde"},
        {"", "abcd\xC3\xA9", false, false, "abcd"},
        {"ab", "cd", true, true, "abcd"},
        {"ab", "cdefgh", true, false, "abcde"},
        {"abc", "d\xE2\x82\xAC", true, false, "abcd"},
    };
    for (const Case& row : cases)
    {
        // Two guard bytes lie past the size of 6 given to the calls; buffer[6] must still hold '#'
        // afterwards, showing nothing was written beyond the limit.
        char buffer[6 + 2];
        memset(buffer, '#', sizeof(buffer));
        strcpy(buffer, row.start);
        OutputCapture capture;
        bool result = row.append ? StringAppend(buffer, row.source, 6) : StringCopy(buffer, row.source, 6);
        EXPECT_EQ(row.result, result) << row.source;
        EXPECT_STREQ(row.expected, buffer);
        EXPECT_EQ('#', buffer[6]);
        // A warning is logged exactly when the call reports a cut, and never on success.
        EXPECT_EQ(!row.result, capture.WarningCountGet() > 0);
    }
}

TEST(StringUtilityTest, NullAndUnterminatedArguments)
{
    OutputCapture capture;
    char buffer[6];
    // Assertions of the pointer arguments report but the calls stay safe.
    int assertionCount = 0;
    // Only a lambda without captures converts to the plain function pointer AssertionHandlerSet
    // takes, so the counter is reached through a static pointer instead.
    static int* counter;
    counter = &assertionCount;
    // The handler is global, so the previous one is kept and put back at the end for the tests
    // that follow.
    AssertionHandler previous = AssertionHandlerSet([](const char*, const char*, int) { (*counter)++; });

    strcpy(buffer, "xy");
    EXPECT_FALSE(QuorlStrncpy(buffer, nullptr, sizeof(buffer)));
    // A null source still leaves the destination empty and terminated.
    EXPECT_STREQ("", buffer);
    EXPECT_TRUE(capture.WarningContains("QuorlStrncpy -- truncation or error occurred\n   destinationSize: 6\n"));

    strcpy(buffer, "xyz");
    EXPECT_FALSE(QuorlStrncat(buffer, nullptr, 3));
    // With a destination size of 3 the existing "xyz" no longer fits with its terminator and is
    // cut to "xy", even though nothing is appended.
    EXPECT_STREQ("xy", buffer);

    memset(buffer, 'z', sizeof(buffer));
    EXPECT_FALSE(QuorlStrncat(buffer, "a", sizeof(buffer)));
    // With no terminator inside the 6 bytes, the last byte becomes the terminator, leaving five
    // 'z' and appending nothing.
    EXPECT_STREQ("zzzzz", buffer);
    EXPECT_TRUE(capture.WarningContains("QuorlStrncat -- destination was not null-terminated.  truncating\n   destinationSize: 6\n"));

    strcpy(buffer, "xy");
    EXPECT_FALSE(FormatWithoutFormat(buffer, sizeof(buffer)));
    EXPECT_STREQ("", buffer);

    EXPECT_EQ(3, assertionCount);
    AssertionHandlerSet(previous);
}

TEST(StringUtilityTest, Allocation)
{
    char* copy = StringDuplicate("hello", HEAP_DEFAULT);
    EXPECT_STREQ("hello", copy);
    StringFree(&copy);
    // StringFree sets the caller's pointer to null, so the second call on the same variable passes
    // a null.
    EXPECT_EQ(nullptr, copy);
    StringFree(&copy);
    EXPECT_EQ(nullptr, StringDuplicate(nullptr, HEAP_DEFAULT));

    char* prefix = StringDuplicateN("hello", 3, HEAP_DEFAULT);
    EXPECT_STREQ("hel", prefix);
    StringFree(&prefix);
    char* whole = StringDuplicateN("hi", 10, HEAP_DEFAULT);  // never reads past the terminator
    EXPECT_STREQ("hi", whole);
    StringFree(&whole);

    // The count 4 says how many strings follow; the explicit cast gives the null entry the pointer
    // type varargs expect, and both it and the empty string add nothing.
    char* joined = StringConcatenate(HEAP_DEFAULT, 4, "a", (const char*)nullptr, "bc", "");
    EXPECT_STREQ("abc", joined);
    StringFree(&joined);
    // A count of zero yields null rather than an empty string.
    EXPECT_EQ(nullptr, StringConcatenate(HEAP_DEFAULT, 0));

    char* formatted = QuorlVasprintf(HEAP_DEFAULT, "%s-%d", "x", 42);
    EXPECT_STREQ("x-42", formatted);
    StringFree(&formatted);
    std::string big(5000, 'q');
    // The 5000-byte argument plus the two brackets gives 5002 characters, far longer than the
    // other formatted results.
    char* large = QuorlVasprintf(HEAP_DEFAULT, "<%s>", big.c_str());
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(5002u, strlen(large));
    StringFree(&large);
}

TEST(StringUtilityTest, StringLessIsByteOrder)
{
    // Uppercase letters have lower byte values than lowercase, so "Zebra" sorts first.
    EXPECT_TRUE(StringLess("Zebra", "apple"));
    EXPECT_FALSE(StringLess("apple", "Zebra"));
    EXPECT_FALSE(StringLess("same", "same"));
    EXPECT_TRUE(StringLess("ab", "abc"));
    // Bytes compare as unsigned, so the lead byte 0xC3 ranks above 'a' rather than below it.
    EXPECT_TRUE(StringLess("a", "\xC3\xA9"));
}
