/*
 * Sets up a fuzz process and checks parser output: FuzzStart sets the environment, initialises the
 * heaps and installs a handler that prints a failed check and aborts, and FuzzTouch reads bytes
 * into a volatile sum.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "core/Assert.h"
#include "core/Memory.h"

namespace
{
    volatile unsigned int touched = 0;

    void AssertionStop(const char* expression, const char* file, int line)
    {
        std::fprintf(stderr, "Failed check: %s (%s:%d)\n", expression, file, line);
        std::abort();
    }
}

void FuzzStart()
{
    setenv("AMBREL_AUTOMATION", "1", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    Ambrel::theMemory.Init();
    Ambrel::AssertionHandlerSet(AssertionStop);
}

void FuzzTouch(const void* bytes, size_t size)
{
    const unsigned char* cursor = static_cast<const unsigned char*>(bytes);
    unsigned int sum = 0;
    for (size_t index = 0; index < size; index++)
        sum += cursor[index];
    // Adding into the volatile keeps each sum live, so the byte reads stay in the build.
    touched = touched + sum;
}
