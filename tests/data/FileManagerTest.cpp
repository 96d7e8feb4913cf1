/*
 * Tests FileManagerStdio against a fresh temporary folder: root handling, opening files and moving
 * within them, loading whole files and UTF-8 text, file and folder operations, copying, folder
 * listings, path-length limits, graphics-path search and persistence-folder setup. Most tests use
 * FileManagerFixture, which sets the manager's root to the temporary folder in SetUp and
 * deinitializes it in TearDown. OutputCapture records the warnings printed while it is alive, so
 * many cases also fix how many warnings a call may print. Graphics-path tests change
 * theGraphicsPathManager and call Reset at the end so the global prefixes are back to their
 * default.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileTestFolder.h"
#include "OutputCapture.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "data/GraphicsPathManager.h"

using namespace Ambrel;

namespace
{
    // A file manager rooted in a fresh temporary folder.
    struct FileManagerFixture : public ::testing::Test
    {
        // The ASSERT stops the test at once if the manager refuses the folder as its root.
        void SetUp() override { ASSERT_TRUE(fileManager.Init(folder.Get().c_str())); }
        void TearDown() override { fileManager.Deinit(); }

        FileTestFolder folder;
        FileManagerStdio fileManager;
    };
}

TEST(FileManagerRootTest, InitAddsOneSlashAndRefusesLongRoots)
{
    struct Case
    {
        std::string root;
        bool success;
        std::string expected;
    };
    // An empty root stays empty. A slash is added only when the root lacks one. A 257-character
    // root plus the added slash is accepted, but 258 characters are refused, and so is a
    // 301-character root that already ends in a slash. A refused root leaves RootGet empty.
    const Case cases[] = {
        {"", true, ""},
        {"Data", true, "Data/"},
        {"Data/", true, "Data/"},
        {std::string(257, 'r'), true, std::string(257, 'r') + "/"},
        {std::string(258, 'r'), false, ""},
        {std::string(300, 'r') + "/", false, ""},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case, so the warning count belongs to that case alone.
        OutputCapture capture;
        FileManagerStdio fileManager;
        EXPECT_EQ(c.success, fileManager.Init(c.root.c_str())) << c.root.size();
        EXPECT_EQ(c.expected, fileManager.RootGet()) << c.root.size();
        // Accepted roots print no warning; each refused root prints exactly one.
        EXPECT_EQ(c.success ? 0 : 1, capture.WarningCountGet()) << c.root.size();
    }
    FileManagerStdio fileManager;
    // A null root is accepted and gives the same empty root as "".
    EXPECT_TRUE(fileManager.Init(nullptr));
    EXPECT_STREQ("", fileManager.RootGet());
}

TEST_F(FileManagerFixture, WriteThenReadBackWithPositions)
{
    // FILE_OPEN_WRITE creates Sub.bin in the root folder.
    File* file = fileManager.Open("Sub.bin", FILE_OPEN_WRITE, HEAP_DEFAULT);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(10, file->Write("0123456789", 10));
    EXPECT_TRUE(file->Flush());
    EXPECT_TRUE(fileManager.Close(file));

    file = fileManager.Open("Sub.bin", FILE_OPEN_READ, HEAP_DEFAULT);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(10, file->SizeGet());
    char buffer[16] = {};
    // The second argument of PositionSet is the origin: 0 counts from the start, 1 from the
    // current position and 2 from the end, as the checks below show.
    EXPECT_TRUE(file->PositionSet(2, 0));
    // ReadAt(buffer, count, offset) reads 3 bytes at offset 7 and gives "789".
    EXPECT_EQ(3, file->ReadAt(buffer, 3, 7));
    EXPECT_EQ(std::string("789"), std::string(buffer, 3));
    EXPECT_EQ(2, file->PositionGet());  // ReadAt keeps the position
    EXPECT_EQ(2, file->Read(buffer, 2));
    EXPECT_EQ(std::string("23"), std::string(buffer, 2));
    // Reading "23" moved the position from 2 to 4, so stepping 1 from the current position gives
    // 5.
    EXPECT_TRUE(file->PositionSet(1, 1));
    EXPECT_EQ(5, file->PositionGet());
    // One byte before the end of the 10-byte file is offset 9, so a 4-byte read returns only the
    // final '9' and reaches the end.
    EXPECT_TRUE(file->PositionSet(-1, 2));
    EXPECT_EQ(1, file->Read(buffer, 4));
    EXPECT_EQ('9', buffer[0]);
    EXPECT_TRUE(file->EndCheck());
    EXPECT_EQ(0, file->Write("x", 1));  // opened for reading only
    EXPECT_TRUE(fileManager.Close(file));

    // Read and write an existing file.
    file = fileManager.Open("Sub.bin", FILE_OPEN_READ_WRITE, HEAP_DEFAULT);
    ASSERT_NE(nullptr, file);
    // Opening for read and write keeps the existing bytes and starts at offset 0, so "ab"
    // overwrites only the first two bytes, giving "ab23456789".
    EXPECT_EQ(2, file->Write("ab", 2));
    EXPECT_TRUE(fileManager.Close(file));
    EXPECT_EQ("ab23456789", folder.Read("Sub.bin"));
}

TEST_F(FileManagerFixture, OpenFailuresWarnAndMakeNoObject)
{
    struct Case
    {
        const char* path;
        int options;
        const char* warning;
    };
    // Options 4, 0 and -1 are rejected. Reading a missing file fails, and read/write on a missing
    // file also fails and is reported as a write failure. Writing fails when the parent folder
    // does not exist.
    const Case cases[] = {
        {"Any.txt", 4, "FileManagerStdio::Open -- invalid options (4) for file \"Any.txt\"\n"},
        {"Any.txt", 0, "FileManagerStdio::Open -- invalid options (0) for file \"Any.txt\"\n"},
        {"Any.txt", -1, "FileManagerStdio::Open -- invalid options (-1) for file \"Any.txt\"\n"},
        {"Missing.txt", FILE_OPEN_READ, "FileManagerStdio::Open -- Unable to open file for reading: \""},
        {"Missing.txt", FILE_OPEN_READ_WRITE, "FileManagerStdio::Open -- Unable to open file for writing: \""},
        {"NoFolder/New.txt", FILE_OPEN_WRITE, "FileManagerStdio::Open -- Unable to open file for writing: \""},
    };
    for (const Case& c : cases)
    {
        OutputCapture capture;
        EXPECT_EQ(nullptr, fileManager.Open(c.path, c.options, HEAP_DEFAULT)) << c.path << " " << c.options;
        EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
        // Each failure prints exactly one warning, not one per failed step.
        EXPECT_EQ(1, capture.WarningCountGet());
    }
    // The invalid options leave no file behind either.
    EXPECT_FALSE(fileManager.ExistsCheck("Any.txt"));
}

TEST_F(FileManagerFixture, PathsThatDoNotFitFailQuietlyWithoutOverrun)
{
    // Root (folder + "/") plus path must fit 261 bytes with the terminator.
    std::string root = fileManager.RootGet();
    // With root being folder + "/", fits makes root plus path 260 bytes, which is the most that
    // fits 261 bytes with the terminator; tooLong is one byte longer. For example, a 40-byte root
    // gives a 220-byte fits and a 221-byte tooLong.
    std::string fits(260 - root.size(), 'f');
    std::string tooLong(261 - root.size(), 't');
    folder.Write(fits, "data");
    // The 260-byte path still works for a file check and a load, so the limit is not off by one.
    ASSERT_TRUE(fileManager.FileCheck(fits.c_str()));
    int size = 0;
    void* buffer = fileManager.Load(fits.c_str(), &size, 4, HEAP_DEFAULT, 0);
    EXPECT_NE(nullptr, buffer);
    fileManager.LoadFree(buffer);

    OutputCapture capture;
    const char* path = tooLong.c_str();
    // Each call below refuses the over-long path by returning null, false or 0, and none of them
    // prints a warning, as the count after them checks.
    EXPECT_EQ(nullptr, fileManager.Open(path, FILE_OPEN_WRITE, HEAP_DEFAULT));
    EXPECT_FALSE(fileManager.ExistsCheck(path));
    EXPECT_FALSE(fileManager.FileCheck(path));
    EXPECT_FALSE(fileManager.FolderCheck(path));
    EXPECT_FALSE(fileManager.FolderCreate(path));
    EXPECT_FALSE(fileManager.FileDelete(path));
    // FileRename takes the new name first, so this tries to rename fits to the over-long name.
    EXPECT_FALSE(fileManager.FileRename(path, fits.c_str()));
    EXPECT_FALSE(fileManager.FileCopy(path, fits.c_str(), HEAP_DEFAULT));
    EXPECT_EQ(0, fileManager.ModificationTimeGet(path));
    EXPECT_EQ(nullptr, fileManager.Load(path, &size, 4, HEAP_DEFAULT, 0));
    EXPECT_EQ(nullptr, fileManager.TextLoad(path, &size));
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
    EXPECT_TRUE(fileManager.FileCheck(fits.c_str()));  // the rename did not happen

    // Folder listing reports the over-long path.
    EXPECT_EQ(nullptr, fileManager.FolderContentsGet(path, HEAP_DEFAULT));
    EXPECT_TRUE(capture.WarningContains("FileManagerStdio::FolderContentsGet -- path is too long or otherwise invalid: "));

    // A found graphics path that does not fit the caller's buffer is no hit.
    folder.Write("Graphics/x", "1");
    char small[8];
    // The found path is longer than the 8 bytes of small, so it counts as no hit; with a null
    // buffer and size 0 the same search succeeds.
    EXPECT_FALSE(fileManager.GraphicsPathFind("x", small, sizeof(small)));
    EXPECT_TRUE(fileManager.GraphicsPathFind("x", nullptr, 0));
}

TEST_F(FileManagerFixture, LoadReadsWholeFilesAndRefusesEmptyOnes)
{
    folder.Write("Data.bin", std::string("\x01\x02\x03\x04\x05", 5));
    folder.Write("Empty.bin", "");

    int size = -1;
    // Requests 16-byte alignment and 3 extra bytes after the data; size still reports the file's 5
    // bytes, while the buffer holds 8.
    unsigned char* buffer = (unsigned char*)fileManager.Load("Data.bin", &size, 16, HEAP_DEFAULT, 3);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(5, size);
    EXPECT_EQ(0, (uintptr_t)buffer % 16);
    EXPECT_EQ(0, memcmp(buffer, "\x01\x02\x03\x04\x05", 5));
    buffer[7] = 1;  // the extra bytes are usable
    fileManager.LoadFree(buffer);

    // This overload takes an allocator directly, so the buffer is freed through that allocator
    // instead of LoadFree.
    buffer = (unsigned char*)fileManager.Load("Data.bin", &size, allocatorTable[HEAP_TEMP], 0);
    ASSERT_NE(nullptr, buffer);
    allocatorTable[HEAP_TEMP]->Free(buffer);

    size = -1;
    // An empty file gives null and leaves size unchanged at -1.
    EXPECT_EQ(nullptr, fileManager.Load("Empty.bin", &size, 4, HEAP_DEFAULT, 0));
    EXPECT_EQ(-1, size);
    EXPECT_EQ(nullptr, fileManager.TextLoad("Empty.bin", &size));
    // The empty file was closed: it can be removed and made again.
    EXPECT_TRUE(fileManager.FileDelete("Empty.bin"));
}

TEST_F(FileManagerFixture, TextLoadCutsAtTheFirstMalformedSequence)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // Valid UTF-8 with 2-, 3- and 4-byte sequences loads unchanged. Otherwise the text ends just
    // before the first bad sequence: an invalid lead byte, a lead byte followed by a
    // non-continuation byte, a sequence cut off by the end of the file, or a continuation byte
    // with no lead byte, which leaves an empty string.
    const Case cases[] = {
        {"valid", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!"},
        {"bad lead byte at 10", "0123456789\xFFrest", "0123456789"},
        {"bad continuation", "0123456789\xC3(rest", "0123456789"},
        {"cut sequence at the end", "0123456789\xE2\x82", "0123456789"},
        {"lone continuation first", "\x80" "abc", ""},
    };
    for (const Case& c : cases)
    {
        OutputCapture capture;
        folder.Write("Text.txt", c.bytes);
        int size = -1;
        char* text = fileManager.TextLoad("Text.txt", &size);
        ASSERT_NE(nullptr, text) << c.name;
        EXPECT_EQ(c.text, std::string(text)) << c.name;
        EXPECT_EQ((int)c.bytes.size(), size) << c.name;  // the file size, not the text's
        // A case is valid when truncation removed nothing; such a case must print no warning, and
        // any other case exactly one.
        bool valid = c.text == c.bytes;
        EXPECT_EQ(valid ? 0 : 1, capture.WarningCountGet()) << c.name << capture.WarningsGet();
        if (!valid)
        {
            EXPECT_TRUE(capture.WarningContains("UTF8Truncate -- truncation occurred.")) << capture.WarningsGet();
        }
        fileManager.TextFree(text);
    }
}

TEST_F(FileManagerFixture, FileAndFolderOperations)
{
    folder.Write("A.txt", "alpha");
    EXPECT_TRUE(fileManager.ExistsCheck("A.txt"));
    EXPECT_TRUE(fileManager.FileCheck("A.txt"));
    EXPECT_FALSE(fileManager.FolderCheck("A.txt"));
    EXPECT_GT(fileManager.ModificationTimeGet("A.txt"), 1500000000);
    // A missing file has modification time 0.
    EXPECT_EQ(0, fileManager.ModificationTimeGet("Missing.txt"));

    EXPECT_TRUE(fileManager.FolderCreate("Sub"));
    EXPECT_FALSE(fileManager.FolderCreate("Missing/Sub"));  // one level only
    EXPECT_TRUE(fileManager.FolderCheck("Sub"));
    EXPECT_TRUE(fileManager.ExistsCheck("Sub"));
    EXPECT_FALSE(fileManager.FileCheck("Sub"));

    // FileRename takes the new name first and the old name second, so this moves A.txt into Sub as
    // B.txt.
    EXPECT_TRUE(fileManager.FileRename("Sub/B.txt", "A.txt"));
    EXPECT_FALSE(fileManager.ExistsCheck("A.txt"));
    EXPECT_EQ("alpha", folder.Read("Sub/B.txt"));
    EXPECT_FALSE(fileManager.FolderDelete("Sub"));  // not empty
    EXPECT_FALSE(fileManager.FileDelete("Sub"));    // a folder is no file
    // FolderRename also takes the new name first.
    EXPECT_TRUE(fileManager.FolderRename("Renamed", "Sub"));
    EXPECT_TRUE(fileManager.FileDelete("Renamed/B.txt"));
    // Deleting a file that is already gone fails.
    EXPECT_FALSE(fileManager.FileDelete("Renamed/B.txt"));
    EXPECT_TRUE(fileManager.FolderDelete("Renamed"));
    EXPECT_FALSE(fileManager.ExistsCheck("Renamed"));
}

TEST_F(FileManagerFixture, FileCopyCopiesInChunks)
{
    // 20000 bytes of varying values, so a copy that lost, repeated or reordered any piece would
    // not compare equal.
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
    {
        bytes.push_back((char)(i * 7 + i / 251));
    }
    folder.Write("Source.bin", bytes);
    EXPECT_TRUE(fileManager.FileCopy("Copy.bin", "Source.bin", HEAP_DEFAULT));
    EXPECT_EQ(bytes, folder.Read("Copy.bin"));

    folder.Write("Empty.bin", "");
    // An empty source still produces an empty copy, whereas Load refuses empty files.
    EXPECT_TRUE(fileManager.FileCopy("EmptyCopy.bin", "Empty.bin", HEAP_DEFAULT));
    EXPECT_TRUE(fileManager.FileCheck("EmptyCopy.bin"));

    OutputCapture capture;
    EXPECT_FALSE(fileManager.FileCopy("Copy2.bin", "Missing.bin", HEAP_DEFAULT));
    EXPECT_FALSE(fileManager.FileCopy("NoFolder/Copy.bin", "Source.bin", HEAP_DEFAULT));
    // A missing source and a missing destination folder each print one warning.
    EXPECT_EQ(2, capture.WarningCountGet());
}

TEST_F(FileManagerFixture, FolderContentsListsEntriesButNotDots)
{
    // An empty path lists the root itself; while it is empty this gives an empty table, not null.
    Table<char*>* contents = fileManager.FolderContentsGet("", HEAP_DEFAULT);
    ASSERT_NE(nullptr, contents);
    EXPECT_EQ(0, contents->SizeGet());
    fileManager.FolderContentsFree(contents);

    folder.Write("One.txt", "1");
    folder.Write("Sub/Two.txt", "2");
    folder.Write("Sub/Deeper/Three.txt", "3");
    contents = fileManager.FolderContentsGet("Sub", HEAP_DEFAULT);
    ASSERT_NE(nullptr, contents);
    std::vector<std::string> names;
    // Only the direct entries of Sub are listed, files and folders alike, without "." and "..".
    // Their order is not fixed, hence the sort.
    for (int i = 0; i < contents->SizeGet(); ++i)
    {
        names.push_back((*contents)[i]);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Deeper", "Two.txt"}), names);
    fileManager.FolderContentsFree(contents);
    // Freeing a null listing is allowed.
    fileManager.FolderContentsFree(nullptr);

    OutputCapture capture;
    // A missing folder, a file and a null path each give null.
    EXPECT_EQ(nullptr, fileManager.FolderContentsGet("Missing", HEAP_DEFAULT));
    EXPECT_EQ(nullptr, fileManager.FolderContentsGet("One.txt", HEAP_DEFAULT));
    EXPECT_EQ(nullptr, fileManager.FolderContentsGet(nullptr, HEAP_DEFAULT));
}

TEST_F(FileManagerFixture, FolderContentsRefusesAbsolutePathsPastTheLimit)
{
    // Existing folders whose absolute paths are 257 to 260 bytes long: the
    // listing pattern fits only the first; the last does not even fit the
    // file manager's path.
    const std::string root = folder.Get() + "/";
    struct Case
    {
        size_t length;
        bool listed;
        const char* warning;
    };
    const Case cases[] = {
        {257, true, nullptr},
        {258, false, "FileManagerStdio::FolderContentsGet -- path is too long: "},
        {259, false, "FileManagerStdio::FolderContentsGet -- path is too long: "},
        {260, false, "FileManagerStdio::FolderContentsGet -- path is too long or otherwise invalid: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        // "d/ddd...d": two levels, so no name passes the system's name limit.
        std::string relative = "d" + std::to_string(c.length) + "/";
        // relative is "d<length>/" followed by enough 'd's to make root + relative exactly length
        // bytes. For example, a 30-byte root and length 257 give "d257/" plus 222 'd's.
        relative += std::string(c.length - root.size() - relative.size(), 'd');
        ASSERT_EQ(c.length, (root + relative).size());
        folder.Write(relative + "/f", "1");
        OutputCapture capture;
        Table<char*>* contents = fileManager.FolderContentsGet(relative.c_str(), HEAP_DEFAULT);
        EXPECT_EQ(c.listed, contents != nullptr);
        fileManager.FolderContentsFree(contents);
        if (c.warning)
        {
            EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
            // At 260 only the generic warning is expected, so only the shorter refusals are
            // checked for the absolute path in the message.
            if (c.length < 260)
            {
                EXPECT_TRUE(capture.WarningContains((root + relative).c_str())) << "names the absolute path";
            }
        }
        else
        {
            EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
        }
    }
}

TEST_F(FileManagerFixture, GraphicsPathSearchTakesTheFirstPrefix)
{
    folder.Write("Graphics/1024x768/Both.png", "first");
    folder.Write("Graphics/Common/Both.png", "second");
    folder.Write("Graphics/Common/Only.png", "common");
    // Prefix 0 is searched before prefix 1, so Both.png resolves to the 1024x768 copy, while
    // Only.png exists only under Common and is found there.
    theGraphicsPathManager.Set(0, "Graphics/1024x768");
    theGraphicsPathManager.Set(1, "Graphics/Common");
    EXPECT_EQ(2, theGraphicsPathManager.CountGet());

    char path[261];
    EXPECT_TRUE(fileManager.GraphicsPathFind("Both.png", path, sizeof(path)));
    EXPECT_STREQ("Graphics/1024x768/Both.png", path);
    EXPECT_TRUE(fileManager.GraphicsPathFind("Only.png", path, sizeof(path)));
    EXPECT_STREQ("Graphics/Common/Only.png", path);
    EXPECT_FALSE(fileManager.GraphicsPathFind("None.png", nullptr, 0));

    int size = 0;
    // GraphicsPathLoad also writes the path where the file was found into path, and the first
    // prefix wins here too.
    char* data = (char*)fileManager.GraphicsPathLoad("Both.png", &size, 4, HEAP_DEFAULT, HEAP_TEMP, path, sizeof(path));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("first", std::string(data, size));
    fileManager.LoadFree(data);
    // With the allocator overload, the data is freed through that allocator; a null allocator
    // gives null.
    data = (char*)fileManager.GraphicsPathLoad("Only.png", &size, allocatorDefault, HEAP_TEMP, nullptr, 0);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("common", std::string(data, size));
    allocatorDefault->Free(data);
    EXPECT_EQ(nullptr, fileManager.GraphicsPathLoad("Only.png", &size, (Allocator*)nullptr, HEAP_TEMP, nullptr, 0));

    File* file = fileManager.GraphicsPathOpen("Only.png", FILE_OPEN_READ, HEAP_DEFAULT, path, sizeof(path));
    ASSERT_NE(nullptr, file);
    EXPECT_STREQ("Graphics/Common/Only.png", path);
    EXPECT_TRUE(fileManager.Close(file));
    {
        OutputCapture capture;
        EXPECT_EQ(nullptr, fileManager.GraphicsPathOpen("None.png", FILE_OPEN_READ, HEAP_DEFAULT, nullptr, 0));
        EXPECT_TRUE(capture.WarningContains("FileManager::GraphicsPathOpen -- Unable to open file for reading: \"None.png\"\n"));
    }

    // Too many entries warn; an entry that does not fit is never searched as
    // the root folder.
    {
        OutputCapture capture;
        // Index 3 is past the maximum of 3 entries, so it warns and leaves the count at 2.
        theGraphicsPathManager.Set(3, "Graphics/Extra");
        EXPECT_TRUE(capture.WarningContains("GraphicsPathManager::Set -- pathIndex (3) is too high.  GRAPHICS_PATHS_COUNT_MAX: 3\n"));
        EXPECT_EQ(2, theGraphicsPathManager.CountGet());
    }
    folder.Write("Root.png", "root");
    // A 300-character prefix does not fit and is stored as an empty string, yet Root.png in the
    // root folder is still not found through it.
    theGraphicsPathManager.Set(0, std::string(300, 'g').c_str());
    EXPECT_STREQ("", theGraphicsPathManager.Get(0));
    EXPECT_FALSE(fileManager.GraphicsPathFind("Root.png", nullptr, 0));
    // Get returns null for an index at or past the count.
    EXPECT_EQ(nullptr, theGraphicsPathManager.Get(2));
    // Reset leaves the single default prefix "Graphics/", so the global state is back to its
    // default for later tests.
    theGraphicsPathManager.Reset();
    EXPECT_STREQ("Graphics/", theGraphicsPathManager.Get(0));
    EXPECT_EQ(1, theGraphicsPathManager.CountGet());
}

TEST(PersistenceFileManagerTest, CreatesTheFoldersAndBecomesTheDefault)
{
    FileTestFolder folder;
    std::string rootPath = folder.Get("User/share");  // missing with its parent
    FileManagerStdio persistence;
    // Both the missing root folder and its missing parent are created; the true flag makes this
    // manager theFileManagerPersistence.
    EXPECT_TRUE(PersistenceFileManagerInit(&persistence, rootPath.c_str(), "Company", "Game", true));
    EXPECT_EQ(&persistence, theFileManagerPersistence);
    // The root becomes rootPath/Company/Game/ with one trailing slash.
    EXPECT_EQ(rootPath + "/Company/Game/", persistence.RootGet());
    File* log = persistence.Open("Log.txt", FILE_OPEN_WRITE, HEAP_DEFAULT);
    ASSERT_NE(nullptr, log);
    EXPECT_TRUE(persistence.Close(log));
    EXPECT_TRUE(std::filesystem::exists(folder.Get("User/share/Company/Game/Log.txt")));

    // Again with existing folders: fine.
    FileManagerStdio again;
    // With false, the second manager succeeds but does not replace the current default.
    EXPECT_TRUE(PersistenceFileManagerInit(&again, rootPath.c_str(), "Company", "Game", false));
    EXPECT_EQ(&persistence, theFileManagerPersistence);

    // A file in the way of the parent folder.
    folder.Write("User/share/Blocked", "file");
    OutputCapture capture;
    FileManagerStdio failed;
    // A file named Blocked sits where the company folder would go, so creating it fails. The
    // default pointer is cleared and the failed manager's root stays empty.
    EXPECT_FALSE(PersistenceFileManagerInit(&failed, rootPath.c_str(), "Blocked", "Game", true));
    EXPECT_EQ(nullptr, theFileManagerPersistence);
    EXPECT_TRUE(capture.WarningContains("FileManagerStdio::PersistenceFileManagerInit -- Failed to create the parent of the game's persistence folder: \""));
    EXPECT_STREQ("", failed.RootGet());
}

TEST(PersistenceFileManagerTest, UserFolderComesFromTheDataHome)
{
    FileTestFolder folder;
    const char* previous = getenv("XDG_DATA_HOME");
    // The old value is copied before setenv, because setenv may invalidate the pointer that getenv
    // returned.
    std::string saved = previous ? previous : "";
    // XDG_DATA_HOME is pointed at the test folder, then restored or removed afterwards, so the
    // process environment is unchanged for later tests.
    setenv("XDG_DATA_HOME", folder.Get().c_str(), 1);
    FileManagerStdio persistence;
    EXPECT_TRUE(PersistenceFileManagerUserInit(&persistence, "Company", "Game", false));
    EXPECT_EQ(folder.Get() + "/Company/Game/", persistence.RootGet());
    if (previous)
    {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
    else
    {
        unsetenv("XDG_DATA_HOME");
    }
}
