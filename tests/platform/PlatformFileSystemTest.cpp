/*
 * Tests the platform file system calls against paths inside a FileTestFolder. They cover path info
 * for files, folders and missing paths, and folder creation, listing, renaming and deletion. They
 * also check that absolute paths are folded against the current folder and that the persistence
 * root is derived from XDG_DATA_HOME or HOME.
 */
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../data/FileTestFolder.h"
#include "platform/PlatformFileSystem.h"

using namespace Ambrel;

namespace
{
    // Callback for PlatformFolderList: userData must point to a std::vector<std::string>, and each
    // reported entry name is appended to it.
    void NameCollect(const char* name, void* userData)
    {
        ((std::vector<std::string>*)userData)->push_back(name);
    }
}

TEST(PlatformFileSystemTest, PathInfoTellsFilesFromFolders)
{
    FileTestFolder folder;
    folder.Write("File.bin", std::string(1234, 'x'));
    PlatformPathInfo info;
    EXPECT_TRUE(PlatformPathInfoGet(folder.Get("File.bin").c_str(), &info));
    EXPECT_TRUE(info.exists);
    EXPECT_FALSE(info.folder);
    EXPECT_EQ(1234, info.size);
    // The file was just written, so its modification time must lie within five minutes of the wall
    // clock; the margin allows for coarse file timestamps.
    EXPECT_LE(std::llabs((long long)info.modificationTime - (long long)time(nullptr)), 300);
    EXPECT_EQ(info.modificationTime, PlatformModificationTimeGet(folder.Get("File.bin").c_str()));

    EXPECT_TRUE(PlatformPathInfoGet(folder.Get().c_str(), &info));
    EXPECT_TRUE(info.folder);
    // Folders report a size of zero.
    EXPECT_EQ(0, info.size);

    // A missing path returns false but still resets the info, so exists is false and the time is
    // zero.
    EXPECT_FALSE(PlatformPathInfoGet(folder.Get("Missing").c_str(), &info));
    EXPECT_FALSE(info.exists);
    EXPECT_EQ(0, info.modificationTime);
    EXPECT_FALSE(PlatformPathInfoGet(nullptr, &info));
    EXPECT_TRUE(PlatformFolderCheck(""));  // the current folder
}

TEST(PlatformFileSystemTest, FoldersAreCreatedListedRenamedAndRemoved)
{
    FileTestFolder folder;
    std::string deep = folder.Get("a/b/c");
    // The non-recursive call creates only the last component, so it fails while a/b does not exist
    // yet.
    EXPECT_FALSE(PlatformFolderCreate(deep.c_str()));
    // Doubled trailing separators are accepted by the recursive call.
    EXPECT_TRUE(PlatformFolderCreateRecursive((deep + "//").c_str()));
    EXPECT_TRUE(PlatformFolderCheck(deep.c_str()));
    // The recursive call counts an existing folder as success, while the plain call at the next
    // step fails on it.
    EXPECT_TRUE(PlatformFolderCreateRecursive(deep.c_str()));  // already there
    EXPECT_FALSE(PlatformFolderCreate(deep.c_str()));
    folder.Write("File", "x");
    // Creation fails when a component of the path is a regular file.
    EXPECT_FALSE(PlatformFolderCreateRecursive(folder.Get("File/sub").c_str()));

    folder.Write("a/one.txt", "1");
    std::vector<std::string> names;
    // Only bare entry names are reported, in no set order, hence the sort before comparing.
    EXPECT_EQ(PLATFORM_FOLDER_LIST_OK, PlatformFolderList(folder.Get("a").c_str(), NameCollect, &names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"b", "one.txt"}), names);
    EXPECT_EQ(PLATFORM_FOLDER_LIST_NOT_FOUND, PlatformFolderList(folder.Get("missing").c_str(), NameCollect, &names));
    // Listing a file is an error, kept apart from the not-found result.
    EXPECT_EQ(PLATFORM_FOLDER_LIST_ERROR, PlatformFolderList(folder.Get("File").c_str(), NameCollect, &names));

    // Destination comes first and source second: this moves one.txt to two.txt.
    EXPECT_TRUE(PlatformRename(folder.Get("a/two.txt").c_str(), folder.Get("a/one.txt").c_str()));
    EXPECT_FALSE(PlatformFileCheck(folder.Get("a/one.txt").c_str()));
    EXPECT_TRUE(PlatformFileCheck(folder.Get("a/two.txt").c_str()));
    // File deletion refuses a folder.
    EXPECT_FALSE(PlatformFileDelete(folder.Get("a/b").c_str()));
    EXPECT_FALSE(PlatformFolderDelete(folder.Get("a/b").c_str()));  // not empty
    // c is empty, so it can be removed.
    EXPECT_TRUE(PlatformFolderDelete(deep.c_str()));
    EXPECT_TRUE(PlatformFileDelete(folder.Get("a/two.txt").c_str()));
    EXPECT_FALSE(PlatformPathExistsCheck(folder.Get("a/two.txt").c_str()));
}

TEST(PlatformFileSystemTest, AbsolutePathsAreFoldedAndBounded)
{
    char current[4096];
    // Every relative case below depends on the current folder, so the test stops if it cannot be
    // read.
    ASSERT_TRUE(PlatformCurrentFolderGet(current, sizeof(current)));
    std::string cwd = current;
    struct Case
    {
        std::string path;
        std::string expected;
    };
    // Dot segments and repeated or trailing slashes fold away, and ".." stops at the root. A
    // relative path is joined to the current folder, with a root of "/" special-cased so "x/y"
    // gives "/x/y" rather than "//x/y".
    const Case cases[] = {
        {"/a/b/../c/./d//", "/a/c/d"},
        {"/..", "/"},
        {"/", "/"},
        {"x/y", (cwd == "/" ? "" : cwd) + "/x/y"},
        {".", cwd},
    };
    for (const Case& c : cases)
    {
        char buffer[4096];
        EXPECT_TRUE(PlatformAbsolutePathGet(buffer, sizeof(buffer), c.path.c_str())) << c.path;
        EXPECT_EQ(c.expected, buffer) << c.path;
    }
    char small[4];
    // "/abcdef" needs 8 bytes with its terminator, so a 4-byte buffer fails and is left holding an
    // empty string.
    EXPECT_FALSE(PlatformAbsolutePathGet(small, sizeof(small), "/abcdef"));
    EXPECT_STREQ("", small);
    // One byte holds only the terminator, so no folder name can fit.
    EXPECT_FALSE(PlatformCurrentFolderGet(small, 1));
}

TEST(PlatformFileSystemTest, PersistenceRootFollowsTheDataHome)
{
    const char* dataHome = getenv("XDG_DATA_HOME");
    const char* home = getenv("HOME");
    std::string savedDataHome = dataHome ? dataHome : "";
    std::string savedHome = home ? home : "";
    char buffer[512];

    // The trailing slash is trimmed from the result.
    setenv("XDG_DATA_HOME", "/data/home/", 1);
    EXPECT_TRUE(PlatformPersistenceRootGet(buffer, sizeof(buffer)));
    EXPECT_STREQ("/data/home", buffer);

    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    setenv("HOME", "/home/player", 1);
    EXPECT_TRUE(PlatformPersistenceRootGet(buffer, sizeof(buffer)));
    EXPECT_STREQ("/home/player/.local/share", buffer);
    // "/home/player/.local/share" needs 26 bytes, more than the 10 given.
    EXPECT_FALSE(PlatformPersistenceRootGet(buffer, 10));

    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // With neither variable set, there is no root to derive.
    EXPECT_FALSE(PlatformPersistenceRootGet(buffer, sizeof(buffer)));

    // The variables were unset above, so one that was absent at the start stays absent.
    if (dataHome)
        setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
}
