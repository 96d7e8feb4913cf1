// The window side of the screen: focus counting and its events, window
// messages, cursor rules and screenshots.

#include "ScreenTestFixture.h"

#include "OutputCapture.h"

#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "graphics/BitmapLoaderPNG.h"
#include "graphics/BitmapManagerDefault.h"
#include "graphics/WindowMessageHandler.h"
#include "input/KeyboardManager.h"
#include "platform/PlatformMessagePump.h"
#include "platform/WindowMessages.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <cstdlib>
#include <filesystem>

using namespace Ambrel;
using ScreenTesting::ScreenFixture;

namespace
{
    // Counts how often each screen event reached it; SetUp registers the three handlers and
    // TearDown removes them, so every test starts from zero.
    struct EventCounter
    {
        int focusGain = 0;
        int focusLose = 0;
        int windowChange = 0;
        void OnFocusGain() { focusGain++; }
        void OnFocusLose() { focusLose++; }
        void OnWindowChange() { windowChange++; }
    };

    // A window message handler that records each menu build and every message passed to it. It
    // consumes only WM_USER and answers 42, so a test can tell its answer from one the screen
    // writes itself.
    class RecordingHandler : public WindowMessageHandler
    {
    public:
        void MenuBuild() override { menuBuilt++; }
        bool MessageHandle(WindowHandle, unsigned int message, WindowWParam, WindowLParam, WindowResult& result) override
        {
            seen++;
            if (message == WM_USER)
            {
                result = 42;
                return true;
            }
            return false;
        }
        int menuBuilt = 0;
        int seen = 0;
    };

    // Sends a message to the screen's own window with a zero lParam. The result starts at -1, so
    // true means the screen both consumed the message and wrote 0 into the result; a consumed
    // message that leaves the result alone still gives false.
    bool Send(unsigned int message, WindowWParam wParam = 0)
    {
        WindowResult result = -1;
        bool consumed = theScreen.WindowMessageHandle(theScreen.WindowGet(), message, wParam, 0, result);
        return consumed && (result == 0);
    }
}

class ScreenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp brings the event manager up, so it has to run before the registrations
        // below.
        ScreenFixture::SetUp();
        theEventManager.Register("OnOSFocusGain", &counter, &EventCounter::OnFocusGain);
        theEventManager.Register("OnOSFocusLose", &counter, &EventCounter::OnFocusLose);
        theEventManager.Register("OnWindowChange", &counter, &EventCounter::OnWindowChange);
    }

    void TearDown() override
    {
        // Unregistering comes before the base TearDown, which takes the event manager down.
        theEventManager.UnregisterAll(&counter);
        ScreenFixture::TearDown();
    }

    EventCounter counter;
};

TEST_F(ScreenTest, StartsWithTheNoticeAndAFocusedGameSizedWindow)
{
    // The capture is made before Start so the notice printed during Init is caught; a plain start
    // must also print no warnings.
    OutputCapture capture;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(capture.OutputContains("MessageBox (Quorl): ")) << capture.AllGet();
    EXPECT_TRUE(theScreen.ActiveCheck());
    EXPECT_EQ(Point2I(1024, 768), theScreen.GameSizeGet());
    EXPECT_EQ(Point2I(1024, 768), theScreen.FrameBufferSizeGet());
    EXPECT_FALSE(theScreen.FullscreenCheck());
    EXPECT_EQ(0, capture.WarningCountGet()) << capture.WarningsGet();
}

TEST_F(ScreenTest, FocusIsCountedAndAnnouncedOnce)
{
    ASSERT_TRUE(Start());
    // A started screen begins with a focus count of one.
    ASSERT_EQ(1, theScreen.OSFocusCountGet());

    // Lost twice: inactive after the first loss, announced once.
    EXPECT_TRUE(Send(WM_KILLFOCUS));
    EXPECT_FALSE(theScreen.ActiveCheck());
    EXPECT_TRUE(Send(WM_KILLFOCUS));
    // Both losses are consumed, yet OnOSFocusLose fires only on the change from active to
    // inactive.
    EXPECT_EQ(1, counter.focusLose);

    // ... so it needs gaining twice, and the gain is announced once.
    EXPECT_TRUE(Send(WM_SETFOCUS));
    // Each gain undoes one loss: after two losses, one gain still leaves the screen inactive and
    // announces nothing.
    EXPECT_FALSE(theScreen.ActiveCheck());
    EXPECT_EQ(0, counter.focusGain);
    EXPECT_TRUE(Send(WM_SETFOCUS));
    EXPECT_TRUE(theScreen.ActiveCheck());
    EXPECT_EQ(1, counter.focusGain);

    // A second gain without a loss between sends nothing.
    EXPECT_TRUE(Send(WM_SETFOCUS));
    EXPECT_EQ(1, counter.focusGain);
    EXPECT_EQ(1, counter.focusLose);
}

TEST_F(ScreenTest, FocusMessagesAreConsumedEvenBeforeInit)
{
    // Without Start the window handle is null; focus messages are still consumed with result 0,
    // but no focus event is sent.
    WindowResult result = -1;
    EXPECT_TRUE(theScreen.WindowMessageHandle(nullptr, WM_SETFOCUS, 0, 0, result));
    EXPECT_EQ(0, result);
    EXPECT_TRUE(theScreen.WindowMessageHandle(nullptr, WM_KILLFOCUS, 0, 0, result));
    EXPECT_EQ(0, counter.focusGain + counter.focusLose);
}

TEST_F(ScreenTest, ScreenSaverIsHeldOffAndOtherMessagesGoToHandlers)
{
    ASSERT_TRUE(Start());
    // SC_SCREENSAVE and SC_MONITORPOWER are consumed with result 0, which keeps the screen saver
    // and monitor power-down from starting.
    EXPECT_TRUE(Send(WM_SYSCOMMAND, SC_SCREENSAVE));
    EXPECT_TRUE(Send(WM_SYSCOMMAND, SC_MONITORPOWER));

    WindowResult result = 0;
    // Other system commands are not consumed; no handler is registered yet, so this message is not
    // in the handler's count below.
    EXPECT_FALSE(theScreen.WindowMessageHandle(theScreen.WindowGet(), WM_SYSCOMMAND, SC_MINIMIZE, 0, result));
    RecordingHandler handler;
    theScreen.MenuAdd(&handler);
    // The count stays at one: adding the handler built its menu once, and adding null builds
    // nothing more.
    theScreen.MenuAdd(nullptr);
    EXPECT_EQ(1, handler.menuBuilt);
    // WM_MOUSEMOVE reaches the handler, which declines it, so the screen reports it unconsumed.
    EXPECT_FALSE(theScreen.WindowMessageHandle(theScreen.WindowGet(), WM_MOUSEMOVE, 0, 0, result));
    // The handler consumes WM_USER, and its result 42 comes back through the screen unchanged.
    EXPECT_TRUE(theScreen.WindowMessageHandle(theScreen.WindowGet(), WM_USER, 0, 0, result));
    EXPECT_EQ(42, result);
    // Two messages were seen: the mouse move and WM_USER.
    EXPECT_EQ(2, handler.seen);
    // Focus messages never reach the handlers.
    EXPECT_TRUE(Send(WM_KILLFOCUS));
    EXPECT_EQ(2, handler.seen);
}

TEST_F(ScreenTest, CursorIsHiddenOnlyWhileFocusedAndInside)
{
    ScreenParameters parameters;
    parameters.cursorClipMode = 2;
    ASSERT_TRUE(Start(parameters));
    // Inside the focused window the cursor is hidden and clipped; moving it out shows it again,
    // and moving back in hides it.
    theScreen.CursorInsideSet(true);
    EXPECT_FALSE(theScreen.CursorShownCheck());
    EXPECT_TRUE(theScreen.CursorClippedCheck());
    theScreen.CursorInsideSet(false);
    EXPECT_TRUE(theScreen.CursorShownCheck());
    theScreen.CursorInsideSet(true);
    EXPECT_FALSE(theScreen.CursorShownCheck());

    // Losing the focus frees and shows the cursor.
    Send(WM_KILLFOCUS);
    EXPECT_TRUE(theScreen.CursorShownCheck());
    EXPECT_FALSE(theScreen.CursorClippedCheck());
}

TEST_F(ScreenTest, CursorClipModeThreeConfinesOnlyInFullScreen)
{
    ASSERT_TRUE(Start());  // default mode 3, windowed
    // Moving the cursor out and back in gives mode 3 its chance to clip; in a window it still does
    // not.
    theScreen.CursorInsideSet(false);
    theScreen.CursorInsideSet(true);
    EXPECT_FALSE(theScreen.CursorClippedCheck());
}

TEST_F(ScreenTest, SizeChangesRebuildTheProjectionAndAnnounceIt)
{
    ASSERT_TRUE(Start());
    // SizeSet resizes the frame buffer to the new client size and sends OnWindowChange once.
    theScreen.SizeSet(Point2I(800, 600));
    EXPECT_EQ(1, counter.windowChange);
    EXPECT_EQ(Point2I(800, 600), theScreen.FrameBufferSizeGet());

    // Game area stretched over the 800x600 client: the game's centre lands in
    // the centre pixel.
    FrameStart();
    // The box at (512, 384) of size 512 x 384 is the bottom-right quarter of the 1024 x 768 game
    // area. Scaled by 800/1024 and 600/768 it covers pixels 400..799 by 300..599, so (400, 300)
    // and (799, 599) are white and (399, 299) stays black.
    theScreen.RectangleDraw(Box2F(512.0f, 384.0f, 512.0f, 384.0f), ColorRGBA8(255, 255, 255, 255), 0.0f, nullptr);
    FrameRead();
    EXPECT_TRUE(Near(400, 300, 255, 255, 255));
    EXPECT_TRUE(Near(399, 299, 0, 0, 0));
    EXPECT_TRUE(Near(799, 599, 255, 255, 255));
}

TEST_F(ScreenTest, PreparedAreaInAWindowSizesTheWindowToIt)
{
    ScreenParameters parameters;
    // A prepared area from x -100, 1224 wide: the 1024-unit game area plus 100 units on each side,
    // 768 high.
    parameters.preparedArea[0] = -100;
    parameters.preparedArea[1] = 0;
    parameters.preparedArea[2] = 1224;
    parameters.preparedArea[3] = 768;
    ASSERT_TRUE(Start(parameters));
    // Until it is shown, the window keeps the game size; the prepared area is only stored.
    EXPECT_EQ(Point2I(1024, 768), theScreen.FrameBufferSizeGet());
    ScreenOpenGL::Area prepared = theScreen.PreparedAreaGet();
    EXPECT_EQ(-100, prepared.x);
    EXPECT_EQ(1224, prepared.width);

    // Showing the prepared area in a window widens the frame buffer to 1224 and makes it the
    // visible area, announced with one OnWindowChange.
    theScreen.PreparedAreaShowWindowedSet(true);
    EXPECT_EQ(1, counter.windowChange);
    EXPECT_EQ(Point2I(1224, 768), theScreen.FrameBufferSizeGet());
    ScreenOpenGL::Area visible = theScreen.VisibleAreaGet();
    EXPECT_EQ(-100, visible.x);
    EXPECT_EQ(1224, visible.width);
    // Game unit -100 is now the first column.
    FrameStart();
    // A one-unit strip at game x -100 fills column 0 in red while column 1 stays black, so one
    // game unit maps to one pixel.
    theScreen.RectangleDraw(Box2F(-100.0f, 0.0f, 1.0f, 768.0f), ColorRGBA8(255, 0, 0, 255), 0.0f, nullptr);
    FrameRead();
    EXPECT_TRUE(Near(0, 10, 255, 0, 0));
    EXPECT_TRUE(Near(1, 10, 0, 0, 0));

    // Setting the same value again changes nothing.
    theScreen.PreparedAreaShowWindowedSet(true);
    EXPECT_EQ(1, counter.windowChange);
}

TEST_F(ScreenTest, FullScreenWithoutAModeIsIgnored)
{
    ScreenParameters parameters;
    parameters.fixedScreen = true;
    ASSERT_TRUE(Start(parameters));
    ASSERT_FALSE(theScreen.DisplayModeFoundCheck());
    // With no display mode found, FullscreenSet(true) leaves the screen windowed and sends no
    // OnWindowChange.
    theScreen.FullscreenSet(true);
    EXPECT_FALSE(theScreen.FullscreenCheck());
    EXPECT_EQ(0, counter.windowChange);
}

TEST_F(ScreenTest, ScreenshotsTakeTheFirstUnusedSnapName)
{
    // The folder name mixes the test seed and rand so it differs between runs. remove_all clears
    // any leftover folder, since create_directories returns false for a folder that already
    // exists.
    std::filesystem::path folderPath = std::filesystem::temp_directory_path() / ("ambrel_screenshot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(std::rand()));
    std::filesystem::remove_all(folderPath);
    ASSERT_TRUE(std::filesystem::create_directories(folderPath));
    // folderText owns the characters that folder points to, so it must outlive every use of folder
    // below.
    std::string folderText = folderPath.string();
    const char* folder = folderText.c_str();
    FileManagerStdio files;
    ASSERT_TRUE(files.Init(folder));

    ASSERT_TRUE(Start());
    FrameStart();
    theScreen.RectangleDraw(Box2F(0.0f, 0.0f, 10.0f, 5.0f), ColorRGBA8(255, 128, 0, 255), 0.0f, nullptr);

    // Snap0000 is taken already.
    std::string taken = std::string(folder) + "/Snap0000.png";
    // An empty Snap0000.png marks that name as taken before any screenshot is saved.
    FILE* placeholder = fopen(taken.c_str(), "wb");
    ASSERT_NE(nullptr, placeholder);
    fclose(placeholder);
    // The two nameless screenshots take the first free numbers, Snap0001 and Snap0002, and a given
    // name is saved as named.png. All three are taken before FrameEnd, from the frame drawn above.
    theScreen.ScreenshotSave(nullptr, &files);
    theScreen.ScreenshotSave(nullptr, &files);
    theScreen.ScreenshotSave("named", &files);
    theScreen.FrameEnd();
    EXPECT_TRUE(files.ExistsCheck("Snap0001.png"));
    EXPECT_TRUE(files.ExistsCheck("Snap0002.png"));
    EXPECT_TRUE(files.ExistsCheck("named.png"));

    // The file holds the frame.
    File* file = files.Open("Snap0001.png", FILE_OPEN_READ, 0);
    ASSERT_NE(nullptr, file);
    BitmapLoaderPNG loader;
    Bitmap* bitmap = loader.Load(file, allocatorDefault, 0, 1);
    files.Close(file);
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(1024, bitmap->WidthGet());
    EXPECT_EQ(768, bitmap->HeightGet());
    int pixelSize = bitmap->PixelSizeGet();
    const uint8_t* first = bitmap->DataGet();
    // The first pixel lies in the 10 x 5 orange rectangle at the top left.
    EXPECT_EQ(255, first[0]);
    EXPECT_EQ(128, first[1]);
    EXPECT_EQ(0, first[2]);
    // Byte offset of row 5, column 10 of the 1024-wide image, (5 * 1024 + 10) * pixelSize: the
    // first pixel below and right of the rectangle, so its red is 0. pixelSize is read from the
    // bitmap rather than assumed.
    const uint8_t* outside = bitmap->DataGet() + (size_t)(5 * 1024 + 10) * (size_t)pixelSize;
    EXPECT_EQ(0, outside[0]);
    theBitmapManager.Unload(bitmap);

    // The placeholder is deleted along with the three screenshots before the folder itself is
    // removed.
    for (const char* name : { "Snap0000.png", "Snap0001.png", "Snap0002.png", "named.png" })
    {
        files.FileDelete(name);
    }
    files.Deinit();
    std::filesystem::remove_all(folderPath);
}

namespace
{
    // Queues key messages, pumps them and takes the keyboard snapshot, as one
    // frame of the main loop would.
    void KeysFrame(std::initializer_list<std::pair<int, bool>> keys)
    {
        for (const auto& key : keys)
        {
            // Each pair is (virtual key, down): down posts WM_KEYDOWN to the screen's window,
            // otherwise WM_KEYUP.
            PlatformMessagePost(theScreen.WindowGet(), key.second ? WM_KEYDOWN : WM_KEYUP, (WindowWParam)key.first, 0);
        }
        WindowMessage message;
        // Pumps until the queue is empty; WM_QUIT stops the pump and leaves any later messages
        // queued.
        while (PlatformMessagePeek(&message, PM_REMOVE))
        {
            if (message.message == WM_QUIT)
            {
                break;
            }
            PlatformMessageTranslate(&message);
            PlatformMessageDispatch(&message);
        }
        // The keyboard snapshot is taken only after every message of the frame has been
        // dispatched, so the next screen Update sees them together.
        theKeyboardManager.Update(true);
    }
}

TEST_F(ScreenTest, HotKeysTakeScreenshotsAndToggleFullScreen)
{
    // The hot-key screenshot goes to theFileManagerPersistence, so a temporary folder is swapped
    // in and the previous manager is restored at the end.
    std::filesystem::path folderPath = std::filesystem::temp_directory_path() / ("ambrel_hotkeys_" + std::to_string(std::rand()));
    std::filesystem::remove_all(folderPath);
    ASSERT_TRUE(std::filesystem::create_directories(folderPath));
    FileManagerStdio persistence;
    ASSERT_TRUE(persistence.Init(folderPath.string().c_str()));
    FileManager* persistencePrevious = theFileManagerPersistence;
    theFileManagerPersistence = &persistence;
    ASSERT_TRUE(theKeyboardManager.Init());
    ASSERT_TRUE(Start());

    // F9 went down: one screenshot; held, no second one.
    KeysFrame({ { VK_F9, true } });
    // Update acts on the key snapshot taken by KeysFrame; F9 going down saves Snap0000 in the
    // persistence folder.
    theScreen.Update();
    // An empty frame leaves F9 held, and a held key saves no second screenshot.
    KeysFrame({});
    theScreen.Update();
    EXPECT_TRUE(persistence.ExistsCheck("Snap0000.png"));
    EXPECT_FALSE(persistence.ExistsCheck("Snap0001.png"));

    // Enter without Alt does nothing; Alt+Enter toggles full screen.
    KeysFrame({ { VK_F9, false }, { VK_RETURN, true } });
    theScreen.Update();
    EXPECT_FALSE(theScreen.FullscreenCheck());
    // The toggle is checked only when a display mode exists, since without one a full screen
    // request is ignored.
    if (theScreen.DisplayModeFoundCheck())
    {
        // Alt goes down in one frame and Enter in the next, with no Update between, so the screen
        // sees Enter pressed while Alt is held.
        KeysFrame({ { VK_RETURN, false }, { VK_LMENU, true } });
        KeysFrame({ { VK_RETURN, true } });
        theScreen.Update();
        EXPECT_TRUE(theScreen.FullscreenCheck());
        EXPECT_EQ(1, counter.windowChange);
        // Enter must be released and pressed again with Alt still held to toggle back. The window
        // then returns to the 1024 x 768 game size, and a second OnWindowChange is sent.
        KeysFrame({ { VK_RETURN, false } });
        theScreen.Update();
        KeysFrame({ { VK_RETURN, true } });
        theScreen.Update();
        EXPECT_FALSE(theScreen.FullscreenCheck());
        EXPECT_EQ(2, counter.windowChange);
        EXPECT_EQ(Point2I(1024, 768), theScreen.FrameBufferSizeGet());
    }
    // Releases Enter and Alt before the keyboard manager is taken down.
    KeysFrame({ { VK_RETURN, false }, { VK_LMENU, false } });

    theKeyboardManager.Deinit();
    // Restores the global persistence manager before the screenshot and the folder are deleted.
    theFileManagerPersistence = persistencePrevious;
    persistence.FileDelete("Snap0000.png");
    persistence.Deinit();
    std::filesystem::remove_all(folderPath);
}
