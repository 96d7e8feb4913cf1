/*
 * Tests FileReferenceCounter, which maps a file name plus file manager to a resource pointer and
 * an int value, and counts the references to each entry. Entries are created with Add and looked
 * up with Get, EntryGet or FindByData. ReferenceRemove and ReferenceRemoveByData drop one
 * reference each; when the last one is dropped, the entry is removed and its resource pointer is
 * returned to the caller.
 */
#include <gtest/gtest.h>

#include "core/Memory.h"
#include "data/FileManagerStdio.h"
#include "data/FileReferenceCounter.h"

using namespace Ambrel;

TEST(FileReferenceCounterTest, CountsReferencesPerNameAndManager)
{
    FileManagerStdio first;
    FileManagerStdio second;
    int resourceA = 1;
    int resourceB = 2;
    int resourceC = 3;
    FileReferenceCounter counter;
    counter.Init(HEAP_DEFAULT);

    {
        // The counter keeps its own copy of the name.
        char name[] = "Graphics/A";
        counter.Add(name, &first, &resourceA, 7);
        name[0] = 'X';
    }
    counter.Add("Graphics/A", &second, &resourceB, 8);  // same name, other manager
    counter.Add("Graphics/C", &first, &resourceC, 9);
    EXPECT_EQ(3, counter.SizeGet());

    // Add gave the entry one reference and these two calls make three, so only the third
    // ReferenceRemove below returns the resource and removes the entry.
    EXPECT_EQ(&resourceA, counter.ReferenceAdd("Graphics/A", &first));
    EXPECT_EQ(&resourceA, counter.ReferenceAdd("Graphics/A", &first));
    EXPECT_EQ(&resourceA, counter.Get("Graphics/A", &first));
    EXPECT_EQ(&resourceB, counter.Get("Graphics/A", &second));
    EXPECT_EQ(nullptr, counter.Get("Graphics/B", &first));
    // ReferenceAdd on an unknown name gives null and creates nothing.
    EXPECT_EQ(nullptr, counter.ReferenceAdd("Graphics/B", &first));
    ASSERT_NE(nullptr, counter.EntryGet("Graphics/A", &second));
    EXPECT_EQ(8, counter.EntryGet("Graphics/A", &second)->value);

    EXPECT_EQ(nullptr, counter.ReferenceRemove("Graphics/A", &first));
    EXPECT_EQ(nullptr, counter.ReferenceRemove("Graphics/A", &first));
    EXPECT_EQ(&resourceA, counter.ReferenceRemove("Graphics/A", &first));
    EXPECT_EQ(nullptr, counter.Get("Graphics/A", &first));
    EXPECT_EQ(nullptr, counter.ReferenceRemove("Graphics/A", &first));

    FileKey key;
    // FindByData fills key with the name and manager of the entry holding that resource.
    EXPECT_TRUE(counter.FindByData(&resourceC, &key));
    EXPECT_STREQ("Graphics/C", key.fileName);
    EXPECT_EQ(&first, key.fileManager);
    EXPECT_FALSE(counter.FindByData(&resourceA, &key));
    // Entry C had one reference, so a single ReferenceRemoveByData removes it and a second finds
    // nothing.
    EXPECT_EQ(&resourceC, counter.ReferenceRemoveByData(&resourceC));
    EXPECT_EQ(nullptr, counter.ReferenceRemoveByData(&resourceC));

    // Deinit forgets the rest (the name copies are freed; the leak check
    // of the test main sees to that).
    EXPECT_EQ(1, counter.SizeGet());
    counter.Deinit();
}
