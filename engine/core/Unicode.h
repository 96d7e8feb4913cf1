#pragma once

// Conversions between UTF-8, UTF-16 (two-byte units, char16_t), Modified
// UTF-8 and code points. Every size is a byte count that includes the
// terminator. Character functions return the bytes read or written, or -1;
// failures are reported as warnings.

namespace Ambrel
{
    int UTF8CharacterToUnicode(unsigned int* dest, const char* _src);
    int UTF16CharacterToUnicode(unsigned int* dest, const char16_t* _src);
    int ModifiedUTF8CharacterToUnicode(unsigned int* dest, const char* _src);
    int UnicodeCharacterToUTF8(char* dest, unsigned int number, int destSizeBytes);
    int UnicodeCharacterToUTF16(char16_t* dest, unsigned int number, int destSizeBytes);
    int UnicodeCharacterToModifiedUTF8(char* dest, unsigned int number, int destSizeBytes);

    bool UTF8ToUTF16(char16_t* dest, const char* src, int destSizeBytes);
    bool UTF16ToUTF8(char* dest, const char16_t* src, int destSizeBytes);
    int UTF8ToUTF16Size(const char* string);
    int UTF16ToUTF8Size(const char16_t* string);

    // New strings on heapId (free with WideStringFree / StringFree), or null.
    char16_t* UTF8ToUTF16Allocate(const char* string, int heapId);
    char* UTF16ToUTF8Allocate(const char16_t* string, int heapId);

    // Number of characters, or -1 for a null or malformed string.
    int UTF8Length(const char* string);

    // Counted sources (srcSizeBytes bytes, a null inside ends the text early).
    bool UTF8ToModifiedUTF8(char* dest, const char* src, int destSizeBytes, int srcSizeBytes);
    bool ModifiedUTF8ToUTF8(char* dest, const char* src, int destSizeBytes, int srcSizeBytes);
    int UTF8ToModifiedUTF8Size(const char* string, int srcSizeBytes);
    int ModifiedUTF8ToUTF8Size(const char* string, int srcSizeBytes);

    // Cuts text at the first character that is malformed or would leave no
    // room for the terminator within bufferSize; false (with a warning) when
    // it cut anything.
    bool UTF8Truncate(char* text, int bufferSize);

    // Tokenizer over single-byte (ASCII) delimiters. Copies the next token
    // into token and returns the position after it, or null when no token is
    // left. ok is set false when the token had to be cut.
    const char* UTF8Strtok(const char* nextListPosition, const char* delimiters, char* token, int tokenBufferSize, bool* ok);
}
