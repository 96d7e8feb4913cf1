// Labels, number labels and the button family on a real window with the
// game's fonts and button art: localised texts, the bounce, shrinking to
// fit, drawing and clipping, number formats, counting, button states,
// callbacks and sounds, toggles and radio groups, the Lua events with GUI
// scripting on, and a table of damaged layer files.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ScreenTestFixture.h"
#include "GUI/ButtonWidgetChildSprite.h"
#include "GUI/GUIManager.h"
#include "GUI/IncrementalNumberLabelWidget.h"
#include "GUI/LabelWidget.h"
#include "GUI/LayerWidget.h"
#include "GUI/NumberLabelWidget.h"
#include "GUI/PressButtonWidget.h"
#include "GUI/RadioButtonWidget.h"
#include "GUI/ToggleButtonWidget.h"
#include "core/Allocator.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "data/Language.h"
#include "data/ScriptManager.h"
#include "data/TextManager.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/ImageManagerOpenGL.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteManager.h"
#include "graphics/TextureManagerOpenGL.h"
#include "input/Mouse.h"
#include "input/MouseManager.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"
#include "support/OutputCapture.h"

using namespace Ambrel;

namespace
{
    // These are four 288 x 64 frames of one sheet, chosen by ImageSequence 1 to 4, one per button
    // state. Every layer pushed in these tests gets this table as its Sprites.json.
    const char* const buttonSprites = R"({
        "ButtonUp": {"Filename": "GUI/MainMenu/Buttons", "FrameSize": "288|64", "ImageSequence": [1], "Origin": "TopLeft"},
        "ButtonOver": {"Filename": "GUI/MainMenu/Buttons", "FrameSize": "288|64", "ImageSequence": [2], "Origin": "TopLeft"},
        "ButtonDown": {"Filename": "GUI/MainMenu/Buttons", "FrameSize": "288|64", "ImageSequence": [3], "Origin": "TopLeft"},
        "ButtonDisabled": {"Filename": "GUI/MainMenu/Buttons", "FrameSize": "288|64", "ImageSequence": [4], "Origin": "TopLeft"}
    })";

    // The fixture links the real fonts, main-menu art and sounds from the source tree into a
    // temporary root and adds English and French text tables. It starts the managers up to text,
    // plus the combined mouse. Sound, scripting and the GUI start inside each test, and TearDown
    // shuts down sound and scripts only if their flags were set.
    class GUIWidgetsTest : public ScreenTesting::ScreenFixture
    {
    protected:
        void SetUp() override
        {
            ScreenFixture::SetUp();
            ASSERT_TRUE(Start());
            // The prefix differs from the sprite widget tests' folder, and the process id keeps
            // runs apart.
            folder = std::filesystem::temp_directory_path() / ("ambrel_gui_" + std::to_string(getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder / "Graphics" / "GUI");
            std::filesystem::path data = std::string(AMBREL_SOURCE_DIR) + "/data";
            // The std::filesystem::remove_all in TearDown removes these links without following
            // them, so the source data stays untouched.
            std::filesystem::create_directory_symlink(data / "Graphics" / "Fonts", folder / "Graphics" / "Fonts");
            std::filesystem::create_directory_symlink(data / "Graphics" / "GUI" / "MainMenu", folder / "Graphics" / "GUI" / "MainMenu");
            std::filesystem::create_directory_symlink(data / "Sounds", folder / "Sounds");
            // Both tables hold the same keys, so switching language changes the text of every
            // keyed widget.
            Write("Text/English/Text.json", R"({"Greeting": "Hello", "Play": "Play"})");
            Write("Text/French/Text.json", R"({"Greeting": "Bonjour", "Play": "Jouer"})");
            ASSERT_TRUE(files.Init((folder.string() + "/").c_str()));
            previousFileManager = theFileManager;
            theFileManager = &files;
            ASSERT_TRUE(theTextureManager.Init(0));
            ASSERT_TRUE(theImageManager.Init(0));
            ASSERT_TRUE(theFontManager.Init(0));
            ASSERT_TRUE(theSpriteManager.Init());
            ASSERT_TRUE(theTextManager.Init());
            // The 1024 x 768 mouse area contains every point the tests move to, up to (900, 700).
            Mouse::Area area = {0, 0, 1024, 768};
            theMouseCombined.Init(Point2I(0, 0), area, true);
        }

        void TearDown() override
        {
            theGUIManager.Deinit();
            if (soundStarted)
                theSoundManager.Deinit();
            if (scriptsStarted)
                theScripts.Deinit();
            // English is set back before the text manager stops, so a test that switched to French
            // leaves the language as English for the tests after it.
            LanguageSet(LANGUAGE_ENGLISH);
            theTextManager.Deinit();
            theSpriteManager.Deinit();
            theFontManager.Deinit();
            theImageManager.Deinit();
            theTextureManager.Deinit();
            theFileManager = previousFileManager;
            files.Deinit();
            std::filesystem::remove_all(folder);
            ScreenFixture::TearDown();
        }

        void Write(const std::string& relative, const std::string& text)
        {
            std::filesystem::create_directories((folder / relative).parent_path());
            std::ofstream(folder / relative) << text;
        }

        // When asked, the script manager starts before the GUI manager, and the same flag is
        // passed as the GUI manager's third argument.
        void GUIStart(bool scripting = false)
        {
            if (scripting)
            {
                ASSERT_TRUE(theScripts.Init(HEAP_DEFAULT, theFileManager));
                scriptsStarted = true;
            }
            theGUIManager.Init(false, 5, scripting);
        }

        // soundStarted tells TearDown to deinitialise sound, which it does only for tests that
        // called this.
        void SoundStart()
        {
            ASSERT_TRUE(theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]));
            soundStarted = true;
        }

        // A layer with the button art as its sprite resource file.
        bool Push(const std::string& layer, const std::string& json)
        {
            Write("Graphics/GUI/" + layer + "/Widgets.json", json);
            Write("Graphics/GUI/" + layer + "/Sprites.json", buttonSprites);
            return theGUIManager.Push(layer.c_str(), nullptr, nullptr);
        }

        // One frame of the combined mouse, then the GUI update.
        void Frame(int x, int y, bool left, int t = 16)
        {
            Mouse& mouse = theMouseCombined;
            // The pointer jumps straight to x, y in a single frame. So a move from (600, 600) to
            // (20, 20) enters a button in one step.
            mouse.FrameStart();
            mouse.MotionTargetSet((float)x, (float)y);
            mouse.ButtonRawSet(Mouse::BUTTON_LEFT, left);
            mouse.Update(true);
            theGUIManager.Update(t);
        }

        // A press frame followed by a release frame at the same point. In the tests below this
        // counts as one press and one click.
        void Click(int x, int y)
        {
            Frame(x, y, true);
            Frame(x, y, false);
        }

        // Draws one frame and reads it back, so At can inspect its pixels.
        void Draw()
        {
            FrameStart();
            theGUIManager.Draw();
            FrameRead();
        }

        template <class T>
        T* Get(const char* path)
        {
            return dynamic_cast<T*>(theGUIManager.WidgetGetByPath(path));
        }

        // Whether any pixel of the box has a red above 150 with little green.
        bool RedIn(int x0, int y0, int x1, int y1)
        {
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++)
                {
                    ScreenTesting::Pixel p = At(x, y);
                    if ((p.red > 150) && (p.green < 80))
                        return true;
                }
            return false;
        }

        std::filesystem::path folder;
        FileManagerStdio files;
        FileManager* previousFileManager = nullptr;
        bool scriptsStarted = false;
        bool soundStarted = false;
    };

    // These counters are global so the free callback functions can reach them. Each test that uses
    // them resets them first.
    int pressCount = 0;
    int clickCount = 0;
    int overCount = 0;
    void PressCount(PressButtonWidget*, void*) { pressCount++; }
    void ClickCount(PressButtonWidget*, void*) { clickCount++; }
    void OverCount(PressButtonWidget*, void*) { overCount++; }
    // This callback does nothing. It is used only to clear with a function that does not match the
    // stored one.
    void Other(PressButtonWidget*, void*) {}

    std::string toggleLog;
    // Appends "on " or "off " for each click, so the test can compare the full order of states.
    void ToggleLog(ToggleButtonWidget*, bool on, void*) { toggleLog += on ? "on " : "off "; }
}

// Keyed re-reads its key whenever the language changes. The button's label does the same, because
// it took a TextKey too.
TEST_F(GUIWidgetsTest, LabelTextFromAKeyFollowsTheLanguageUntilATextIsSet)
{
    GUIStart();
    OutputCapture capture;
    ASSERT_TRUE(Push("L", R"({"Font": "UI", "Children": [
        {"Name": "Keyed", "Type": "Label", "Bounds": "0|0|200|40", "TextKey": "Greeting"},
        {"Name": "Button", "Type": "PressButton", "UpOutState": "ButtonUp", "TextKey": "Play"},
        {"Name": "Lost", "Type": "Label", "TextKey": "Nowhere"}
    ]})"));
    LabelWidget* keyed = Get<LabelWidget>("L.Keyed");
    EXPECT_STREQ("Hello", keyed->TextGet());
    LanguageSet(LANGUAGE_FRENCH);
    EXPECT_STREQ("Bonjour", keyed->TextGet());
    EXPECT_STREQ("Jouer", Get<LabelWidget>("L.Button")->TextGet());
    // Setting text directly drops the key, so later language changes leave this text alone.
    keyed->TextSet("Fixed");
    EXPECT_EQ(nullptr, keyed->TextKeyGet());
    LanguageSet(LANGUAGE_ENGLISH);
    EXPECT_STREQ("Fixed", keyed->TextGet());
    EXPECT_STREQ("Play", Get<LabelWidget>("L.Button")->TextGet());
    // A key missing from the table leaves the text null and logs a warning that names both the
    // widget and the key.
    EXPECT_EQ(nullptr, Get<LabelWidget>("L.Lost")->TextGet());
    EXPECT_TRUE(capture.WarningContains("LabelWidget::OnLanguageChange -- In Widget \"Lost\", no text for the key \"Nowhere\"\n"));
}

TEST_F(GUIWidgetsTest, TooWideTextWaitsScrollsWaitsAndComesBack)
{
    GUIStart();
    const char* text = "A rather long line of text that does not fit";
    Font* font = theFontManager.Load("UI", theFileManager);
    ASSERT_NE(nullptr, font);
    Box2F size = font->BoundsGet(text, true);
    // This is the text's width in whole pixels from its left edge to its right edge, rounded
    // outward. The label is made 100 pixels narrower, so the text overflows by exactly 100.
    int width = (int)(std::ceil(size.x + size.width) - std::floor(size.x));
    theFontManager.Unload(font);
    char json[512];
    snprintf(json, sizeof(json),
             R"({"Font": "UI", "Children": [{"Name": "B", "Type": "Label", "Bounds": "0|0|%d|40", "Text": "%s", "TextBounceX": true, "TextScaleDownToFit": false}]})",
             width - 100, text);
    ASSERT_TRUE(Push("L", json));
    LabelWidget* label = Get<LabelWidget>("L.B");
    ASSERT_TRUE(label->TextBounceActiveCheck());
    // 100 pixels too wide at 50 per second: 2 s still, 2 s out, 2 s still,
    // 2 s back, and again.
    const int expected[] = {0, 0, 0, 0, 0, -25, -50, -75, -100, -100, -100, -100, -100, -75, -50, -25, 0, 0};
    // Sampling every 500 ms at 50 pixels per second gives steps of 25. The offset is -100 from
    // 4000 to 6000 ms and back at 0 by 8000 ms.
    for (int step = 0; step < 18; step++)
    {
        EXPECT_EQ(expected[step], label->TextBounceOffsetGet()) << "at " << step * 500 << " ms";
        label->Update(500);
    }
    label->TextSet("Short");
    // Text that fits the label stops the bounce.
    EXPECT_FALSE(label->TextBounceActiveCheck());
}

TEST_F(GUIWidgetsTest, TextShrinksToFitItsRectangle)
{
    GUIStart();
    ASSERT_TRUE(Push("L", R"({"Font": "UI", "Children": [{"Name": "S", "Type": "Label", "Text": "Fit me"}]})"));
    LabelWidget* label = Get<LabelWidget>("L.S");
    Box2F size = label->TextSizeGet();
    ASSERT_GT(size.width, 0.0f);
    struct Case
    {
        float width;   // of the rectangle, in text widths
        float height;  // in text heights
        Point2F scale;
        bool fit;
        Point2F expected;
    };
    const Case cases[] = {
        {2.0f, 2.0f, Point2F(1, 1), true, Point2F(1, 1)},
        {0.5f, 2.0f, Point2F(1, 1), true, Point2F(0.5f, 0.5f)},     // too wide: keeps its shape
        {2.0f, 0.5f, Point2F(1, 1), true, Point2F(0.5f, 0.5f)},     // too tall
        {0.5f, 0.25f, Point2F(1, 1), true, Point2F(0.25f, 0.25f)},  // both: the tighter axis
        {0.5f, 2.0f, Point2F(2, 1), true, Point2F(0.5f, 0.25f)},
        {0.5f, 0.5f, Point2F(1, 1), false, Point2F(1, 1)},
    };
    for (const Case& c : cases)
    {
        // The rectangle is given in multiples of the text's own size at scale 1.
        label->BoundsSet(Box2F(0, 0, size.width * c.width, size.height * c.height));
        label->TextScaleSet(c.scale);
        label->TextScaleDownToFitSet(c.fit);
        // The set scale is shrunk by the tightest axis while keeping its shape. With scale 2,1 in
        // half the width, the text is four times too wide, so the factor is 1/4, giving 0.5 and
        // 0.25. With fitting off, the set scale stays even when the text overflows.
        Point2F scale = label->TextScaleEffectiveGet();
        EXPECT_NEAR(c.expected.x, scale.x, 0.001f) << c.width << " x " << c.height;
        EXPECT_NEAR(c.expected.y, scale.y, 0.001f) << c.width << " x " << c.height;
    }
}

TEST_F(GUIWidgetsTest, LabelsDrawClippedAndAMissingFontIsReportedOnce)
{
    GUIStart();
    OutputCapture capture;
    ASSERT_TRUE(Push("L", R"({"Children": [
        {"Name": "Red", "Type": "Label", "Position": "100|100", "Bounds": "0|0|300|60", "Font": "UI",
         "Text": "MMMMMMMMMM", "TextColor": "255|0|0|255", "ClipArea": "100|100|120|60"},
        {"Name": "NoFont", "Type": "Label", "Position": "100|300", "Bounds": "0|0|300|60", "Text": "Invisible"}
    ]})"));
    Draw();
    // The ten Ms run past x = 220, but the clip area cuts them there. So red shows only inside the
    // 120 x 60 box at (100, 100).
    EXPECT_TRUE(RedIn(100, 100, 220, 160));
    EXPECT_FALSE(RedIn(220, 90, 420, 170));
    // A second draw must not repeat the missing-font warning. The search from first + 1 checks for
    // a second copy.
    Draw();
    std::string warnings = capture.WarningsGet();
    const char* missing = "LabelWidget::Draw -- font is NULL for widget: NoFont\n";
    size_t first = warnings.find(missing);
    EXPECT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, warnings.find(missing, first + 1));

    // The widget's colour tints the text.
    Get<LabelWidget>("L.Red")->ColorSet(ColorRGBA8(0, 0, 0, 255));
    Draw();
    EXPECT_FALSE(RedIn(100, 100, 220, 160));
}

TEST_F(GUIWidgetsTest, NumberLabelsFormatTheirValue)
{
    GUIStart();
    ASSERT_TRUE(Push("L", R"({"Font": "UI", "Children": [
        {"Name": "N", "Type": "NumberLabel", "Value": 12.5},
        {"Name": "Short", "Type": "NumberLabel", "TextLengthMax": 3, "Value": 12345.678}
    ]})"));
    NumberLabelWidget* number = Get<NumberLabelWidget>("L.N");
    // Without a format function, the value is printed with two decimals.
    EXPECT_STREQ("12.50", number->TextGet());
    // TextLengthMax 3 keeps only the first three characters of the formatted 12345.678.
    EXPECT_STREQ("123", Get<NumberLabelWidget>("L.Short")->TextGet());
    struct Case
    {
        NumberLabelWidget::TextFormatFunction format;
        double value;
        const char* text;
    };
    // The money and integer formats drop the fraction toward zero: -3.7 gives -$3 and -2.9 gives
    // -2. Passing a null function restores the two-decimal default.
    const Case cases[] = {
        {&NumberLabelWidget::TextFormatMoney, -3.7, "-$3"},
        {&NumberLabelWidget::TextFormatMoney, 5.9, "$5"},
        {&NumberLabelWidget::TextFormatInteger, -2.9, "-2"},
        {&NumberLabelWidget::TextFormatFixed, 1.0 / 3.0, "0.33"},
        {nullptr, 7.0, "7.00"},
    };
    for (const Case& c : cases)
    {
        number->TextFormatFunctionSet(c.format, nullptr);
        number->ValueSet(c.value);
        EXPECT_STREQ(c.text, number->TextGet());
    }
    // A number label takes no text key.
    number->TextKeySet("Greeting");
    EXPECT_STREQ("7.00", number->TextGet());
}

TEST_F(GUIWidgetsTest, IncrementalNumberLabelCountsAndPulses)
{
    GUIStart();
    ASSERT_TRUE(Push("L", R"({"Font": "UI", "Children": [
        {"Name": "Score", "Type": "IncrementalNumberLabel", "IncrementRate": 10, "ScaleRate": 2, "ScaleOffsetMax": 0.5}
    ]})"));
    // At IncrementRate 10 per second, 250 ms moves the shown value 2.5 toward the target of 5.
    // Meanwhile the pulse has grown to 1.5, and the text scale follows it.
    IncrementalNumberLabelWidget* score = Get<IncrementalNumberLabelWidget>("L.Score");
    score->TargetValueSet(5.0);
    score->Update(250);
    EXPECT_NEAR(2.5, score->DisplayedValueGet(), 1e-9);
    EXPECT_STREQ("2.50", score->TextGet());
    EXPECT_NEAR(1.5f, score->PulseScaleGet(), 1e-5f);
    EXPECT_NEAR(1.5f, score->TextScaleGet().x, 1e-5f);
    score->Update(250);
    // The second 250 ms reaches the target, and the pulse drops back to 1.
    EXPECT_STREQ("5.00", score->TextGet());
    EXPECT_EQ(1.0f, score->PulseScaleGet());
    // ValueSet jumps straight to the value and sets the target too, with no counting.
    score->ValueSet(-4.0);
    EXPECT_STREQ("-4.00", score->TextGet());
    EXPECT_EQ(-4.0, score->TargetValueGet());
}

TEST_F(GUIWidgetsTest, PressButtonStatesPickTheirSpritesOrFallBack)
{
    GUIStart();
    ASSERT_TRUE(Push("L", R"({"Font": "UI", "Children": [
        {"Name": "Only", "Type": "PressButton", "Position": "0|0", "UpOutState": "ButtonUp", "Text": "Only"},
        {"Name": "Full", "Type": "PressButton", "Position": "0|100", "Text": "Full",
         "UpOutState": "ButtonUp", "UpOverState": "ButtonOver",
         "DownOverState": {"Animation": "ButtonDown", "TextPositionOffset": "0|3"}, "DisabledState": "ButtonDisabled"}
    ]})"));
    PressButtonWidget* only = Get<PressButtonWidget>("L.Only");
    PressButtonWidget* full = Get<PressButtonWidget>("L.Full");
    // With no Bounds given, the button takes the 288 x 64 frame of its sprites.
    EXPECT_EQ(Box2F(0, 0, 288, 64), full->BoundsGet());
    auto shown = [](PressButtonWidget* button) {
        ButtonWidgetChildSprite* sprite = button->CurrentSpriteGet();
        return std::string(sprite && sprite->AnimationGet() ? sprite->AnimationGet()->NameGet() : "none");
    };

    // At (600, 600) the pointer is far from both buttons, so they are up-out. At (10, 110) it is
    // over Full, which spans 0 to 288 by 100 to 164, but not over Only, which spans 0 to 64 in y.
    Frame(600, 600, false);
    EXPECT_EQ("ButtonUp", shown(full));
    Frame(10, 110, false);
    EXPECT_EQ("ButtonOver", shown(full));
    // Only has just an up-out sprite, so it shows ButtonUp in every state, including disabled and
    // forced down-over below.
    EXPECT_EQ("ButtonUp", shown(only));
    Frame(10, 110, true);
    EXPECT_EQ(PressButtonWidget::STATE_DOWN_OVER, full->StateGet());
    EXPECT_EQ("ButtonDown", shown(full));
    // The down-over sprite's TextPositionOffset 0|3 moves the text box while that state is shown.
    EXPECT_EQ(Point2F(0, 3), Point2F(full->TextBoundsGet().x, full->TextBoundsGet().y));
    // Pressed but the pointer has left: down-out, which falls back to down-over.
    Frame(600, 600, true);
    EXPECT_EQ(PressButtonWidget::STATE_DOWN_OUT, full->StateGet());
    EXPECT_EQ("ButtonDown", shown(full));
    Frame(600, 600, false);

    // Disabling Full shows its disabled sprite. A forced state then changes the sprite even though
    // the button is still disabled.
    full->EnabledSet(false);
    only->EnabledSet(false);
    EXPECT_EQ("ButtonDisabled", shown(full));
    EXPECT_EQ("ButtonUp", shown(only));
    only->StateForceSet(PressButtonWidget::STATE_DOWN_OVER);
    EXPECT_EQ("ButtonUp", shown(only));
    full->StateForceSet(PressButtonWidget::STATE_UP_OVER);
    EXPECT_EQ("ButtonOver", shown(full));
}

TEST_F(GUIWidgetsTest, PressButtonCallbacksAndSounds)
{
    SoundStart();
    GUIStart();
    // The layer gives its buttons a mouse-over sound and a click sound. Quiet, placed 200 pixels
    // lower, switches its mouse-over sound off.
    ASSERT_TRUE(Push("L", R"({"Font": "UI", "MouseOverSound": "Sounds/MenuOver", "ClickSound": "Sounds/MenuClick", "Children": [
        {"Name": "B", "Type": "PressButton", "UpOutState": "ButtonUp", "Text": "B"},
        {"Name": "Quiet", "Type": "PressButton", "Position": "0|200", "UpOutState": "ButtonUp", "MouseOverSoundEnabled": false}
    ]})"));
    PressButtonWidget* button = Get<PressButtonWidget>("L.B");
    pressCount = clickCount = overCount = 0;
    button->PressFunctionSet(PressCount, nullptr);
    button->ClickFunctionSet(ClickCount, nullptr);
    button->MouseOverFunctionSet(OverCount, nullptr);
    // Clearing with another function leaves the stored one.
    button->PressFunctionClear(Other);

    Sound* over = button->MouseOverSoundGet();
    Sound* click = button->ClickSoundGet();
    ASSERT_NE(nullptr, over);
    ASSERT_NE(nullptr, click);
    Frame(600, 600, false);
    // Moving from (600, 600) onto B at (20, 20) enters it once. That gives one mouse-over callback
    // and its sound, but no click sound yet.
    Frame(20, 20, false);
    EXPECT_EQ(1, overCount);
    EXPECT_GT(over->PlayCountGet(), 0);
    EXPECT_EQ(0, click->PlayCountGet());
    Click(20, 20);
    EXPECT_EQ(1, pressCount);
    EXPECT_EQ(1, clickCount);
    EXPECT_GT(click->PlayCountGet(), 0);

    // With the press callback now cleared and the button disabled, a further click reaches neither
    // callback.
    button->PressFunctionClear(PressCount);
    button->EnabledSet(false);
    Click(20, 20);
    EXPECT_EQ(1, pressCount);
    EXPECT_EQ(1, clickCount);
    theSoundManager.StopAll();
    // After StopAll, entering Quiet at (20, 220) must not start the mouse-over sound.
    Frame(20, 220, false);
    EXPECT_EQ(0, over->PlayCountGet());
}

TEST_F(GUIWidgetsTest, TogglesAndRadioGroups)
{
    GUIStart();
    ASSERT_TRUE(Push("L", R"({"Font": "UI", "Children": [
        {"Name": "T", "Type": "ToggleButton", "Position": "0|0", "OffUpOutState": "ButtonUp", "OnUpOutState": "ButtonDown"},
        {"Name": "Box", "Type": "RadioButtonContainer", "Children": [
            {"Name": "A", "Type": "RadioButton", "Position": "300|0", "Bounds": "0|0|50|50", "On": true},
            {"Name": "B", "Type": "RadioButton", "Position": "300|60", "Bounds": "0|0|50|50"}
        ]},
        {"Name": "Other", "Type": "RadioButtonContainer", "Children": [
            {"Name": "C", "Type": "RadioButton", "Position": "400|0", "Bounds": "0|0|50|50", "On": true},
            {"Name": "G1", "Type": "RadioButton", "Position": "500|0", "Bounds": "0|0|50|50", "RadioButtonGroupName": "G", "On": true}
        ]},
        {"Name": "G2", "Type": "RadioButton", "Position": "600|0", "Bounds": "0|0|50|50", "RadioButtonGroupName": "G"}
    ]})"));
    ToggleButtonWidget* toggle = Get<ToggleButtonWidget>("L.T");
    toggleLog.clear();
    toggle->ClickFunctionSet(ToggleLog, nullptr);
    // Two clicks on T turn it on and then off, and each click reports the new state.
    Click(20, 20);
    Click(20, 20);
    EXPECT_EQ("on off ", toggleLog);
    EXPECT_FALSE(toggle->OnCheck());
    // The pointer is moved away first, so OnSet(true) lands in the on, up, out state.
    Frame(900, 700, false);
    toggle->OnSet(true);
    EXPECT_EQ(ToggleButtonWidget::STATE_ON_UP_OUT, toggle->StateGet());

    RadioButtonWidget* a = Get<RadioButtonWidget>("L.Box.A");
    RadioButtonWidget* b = Get<RadioButtonWidget>("L.Box.B");
    // The point (320, 80) is on B, which spans 300 to 350 by 60 to 110. A in the same container
    // turns off, while C in the other container stays on.
    Click(320, 80);
    EXPECT_TRUE(b->OnCheck());
    EXPECT_FALSE(a->OnCheck());
    EXPECT_TRUE(Get<RadioButtonWidget>("L.Other.C")->OnCheck());
    // Clicking the one that is on keeps it on.
    Click(320, 80);
    EXPECT_TRUE(b->OnCheck());
    // A group name joins radio buttons anywhere in the layer.
    Click(620, 20);
    EXPECT_TRUE(Get<RadioButtonWidget>("L.G2")->OnCheck());
    EXPECT_FALSE(Get<RadioButtonWidget>("L.Other.G1")->OnCheck());
    EXPECT_TRUE(Get<RadioButtonWidget>("L.Other.C")->OnCheck());
    EXPECT_TRUE(b->OnCheck());
}

TEST_F(GUIWidgetsTest, ScriptEventsReachLuaWithScriptingOn)
{
    GUIStart(true);
    // The layer folder's Scripts.lua adds handlers to the GUI.S table. T's OnClick receives the
    // new on state, and P's OnPress receives nothing.
    Write("Graphics/GUI/S/Scripts.lua",
          "Events = ''\n"
          "GUI.S.OnInit = function() Events = Events .. 'init ' end\n"
          "GUI.S.T.OnClick = function(on) Events = Events .. tostring(on) .. ' ' end\n"
          "GUI.S.P.OnPress = function() Events = Events .. 'press ' end\n");
    ASSERT_TRUE(Push("S", R"({"Font": "UI", "Children": [
        {"Name": "T", "Type": "ToggleButton", "Bounds": "0|0|50|50"},
        {"Name": "P", "Type": "PressButton", "Position": "100|0", "Bounds": "0|0|50|50"},
        {"Name": "N", "Type": "NumberLabel", "TextFormatExpression": "function(v) return string.format('%d pts', v * 2) end", "Value": 21},
        {"Name": "E", "Type": "Label", "TextExpression": "'x' .. 6 * 7"}
    ]})"));
    Click(20, 20);
    Click(20, 20);
    Click(120, 20);
    // The order init, true, false, press shows the init handler ran first, followed by the clicks
    // in the order they were made. A null string is compared as empty.
    EXPECT_STREQ("init true false press ", theScripts.StringGet("_G", "Events") ? theScripts.StringGet("_G", "Events") : "");
    // The Lua format function doubles 21 into "42 pts". The text expression 'x' .. 6 * 7 evaluates
    // to x42.
    EXPECT_STREQ("42 pts", Get<NumberLabelWidget>("S.N")->TextGet());
    EXPECT_STREQ("x42", Get<LabelWidget>("S.E")->TextGet());
    EXPECT_FALSE(theScripts.NilCheck("GUI", "S"));

    // A second instance keeps the table; the last one takes it away.
    ASSERT_TRUE(theGUIManager.Push("S", nullptr, nullptr));
    theGUIManager.Pop();
    // An update after each pop lets the layer's removal take effect before the table is checked.
    theGUIManager.Update(16);
    EXPECT_FALSE(theScripts.NilCheck("GUI", "S"));
    theGUIManager.Pop();
    theGUIManager.Update(16);
    EXPECT_TRUE(theScripts.NilCheck("GUI", "S"));
}

TEST_F(GUIWidgetsTest, OverlongScriptEventsAreReportedAndCut)
{
    GUIStart(true);
    ASSERT_TRUE(Push("S", R"({"Children": [{"Name": "P", "Type": "PressButton", "Bounds": "0|0|50|50"}]})"));
    ASSERT_TRUE(theScripts.Execute("GUI.S.P.OnPress = function(text) Seen = text end"));
    PressButtonWidget* button = Get<PressButtonWidget>("S.P");
    OutputCapture capture;
    // "GUI.S.P.OnPress(" + the argument + ")": 17 + 602 bytes.
    std::string argument = "'" + std::string(600, 'x') + "'";
    EXPECT_TRUE(button->EventScriptCall("OnPress", argument.c_str()));
    // The 17-byte call wrapper plus the 602-byte argument makes 619 bytes, which is over the 511
    // maximum. The call still returns true.
    EXPECT_TRUE(capture.WarningContains("Widget::VEventScriptCallF -- callback length is 619, which is over the maximum 511\n"))
        << capture.WarningsGet();
    // A "%" in the arguments is still the caller's conversion.
    EXPECT_TRUE(button->EventScriptCall("OnPress", "'%d%%'", 42));
    // The format '%d%%' with 42 produces '42%', which the handler stores in the global Seen.
    EXPECT_STREQ("42%", theScripts.StringGet("_G", "Seen"));
}

TEST_F(GUIWidgetsTest, DamagedLayerFilesAreReportedAndNeverCrash)
{
    SoundStart();
    GUIStart();
    // Forty containers, each named D, are nested around a Leaf label. This must load with no
    // warnings, and the path below names every level.
    std::string deep;
    for (int i = 0; i < 40; i++)
        deep += "{\"Name\": \"D\", \"Type\": \"Container\", \"Children\": [";
    deep += "{\"Name\": \"Leaf\", \"Type\": \"Label\"}";
    for (int i = 0; i < 40; i++)
        deep += "]}";
    // 700 levels of unnamed containers must be rejected with a JSONParser warning rather than
    // loaded.
    std::string tooDeep;
    for (int i = 0; i < 700; i++)
        tooDeep += "{\"Type\": \"Container\", \"Children\": [";
    for (int i = 0; i < 700; i++)
        tooDeep += "]}";

    struct Case
    {
        const char* name;
        std::string json;
        const char* warning;  // expected in the warnings (empty: none at all)
        const char* path;     // a widget that must exist afterwards, or null
    };
    // Each case has a layer name, a warning fragment, and optionally a widget that must still
    // exist. Bad siblings do not stop K from loading, and a layer whose file is not an object
    // still exists.
    const Case cases[] = {
        {"BadJSON", "{ \"Children\": [ ", "LayerWidget::InitFromFolder -- failed to load GUI layer specification file: \"GUI/BadJSON/Widgets\"\n", nullptr},
        {"NotObject", "[1, 2, 3]", "LayerWidget::InitFromFolder -- GUI layer specification is not an object: \"GUI/NotObject/Widgets\"\n", "NotObject"},
        {"UnknownType", R"({"Children": [{"Name": "S", "Type": "Spinner"}, {"Name": "K", "Type": "Label"}]})",
         "LayerWidget -- Unrecognized widget type name: \"Spinner\"\n", "UnknownType.K"},
        {"NoType", R"({"Children": [{"Name": "X"}, {"Name": "K", "Type": "Label"}]})",
         "LayerWidget -- Missing type for widget \"X\" in: NoType\n", "NoType.K"},
        {"WrongTypes", R"({"Children": [{"Name": "W", "Type": "Label", "Bounds": 5, "Visible": "yes", "Text": 3, "Children": {}}]})",
         "LabelWidget::Init -- In Widget \"W\", \"Bounds\" is a number.  It should be a string.\n", "WrongTypes.W"},
        {"WrongChildren", R"({"Children": {"Name": "W"}})", "LayerWidget::Init -- In Widget \"WrongChildren\", \"Children\" is an object.  It should be an array.\n", "WrongChildren"},
        {"BadBox", R"({"Children": [{"Name": "W", "Type": "Label", "Bounds": "1|2"}]})", "LabelWidget -- Incorrect Bounds format for \"W\".", "BadBox.W"},
        {"MissingFont", R"({"Children": [{"Name": "W", "Type": "Label", "Font": "Nope", "Text": "x"}]})",
         "LabelWidget::Init -- In Widget \"W\", font not found: \"Nope\"\n", "MissingFont.W"},
        {"MissingSprite", R"({"Children": [{"Name": "W", "Type": "PressButton", "UpOutState": "Nope"}]})",
         "SpriteManager -- Unable to find sprite animation \"Nope\"", "MissingSprite.W"},
        {"MissingSpriteFile", R"({"Children": [{"Name": "W", "Type": "PressButton", "SpriteResourceFilename": "GUI/Nope/Sprites", "UpOutState": "ButtonUp"}]})",
         "SpriteResourceFile::Init -- failed to load sprite resource file: \"GUI/Nope/Sprites\"\n", "MissingSpriteFile.W"},
        {"MissingSound", R"({"Children": [{"Name": "W", "Type": "PressButton", "ClickSound": "Sounds/Nope"}]})",
         "PressButtonWidget::Init -- In Widget \"W\", ClickSound not found: \"Sounds/Nope\"\n", "MissingSound.W"},
        {"BadTransition", R"({"Children": [{"Name": "W", "Type": "Label", "Transitions": {"Enter": "Spiral"}}]})",
         "LabelWidget::Init -- Unrecognized transition type: Spiral\n", "BadTransition.W"},
        {"BadAlignment", R"({"Children": [{"Name": "W", "Type": "Label", "TextAlignment": "Middle"}]})",
         "LabelWidget::Init -- Invalid text alignment \"Middle\" in widget \"W\"\n", "BadAlignment.W"},
        {"ButtonFont", R"({"Children": [{"Name": "W", "Type": "PressButton", "UpOverState": {"Animation": "ButtonOver", "Font": "Nope"}}]})",
         "PressButtonWidget::Init -- In Widget \"W\", font \"Nope\" not found in button sprite: \"UpOverState\"\n", "ButtonFont.W"},
        {"Deep", "{\"Children\": [" + deep + "]}", "", "Deep.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.D.Leaf"},
        {"TooDeep", "{\"Children\": [" + tooDeep + "]}", "JSONParser", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OutputCapture capture;
        // Push must return true even when a layer's file cannot be loaded.
        EXPECT_TRUE(Push(c.name, c.json));
        if (c.warning[0])
        {
            EXPECT_TRUE(capture.WarningContains(c.warning)) << capture.WarningsGet();
        }
        else
        {
            // An empty expectation means the captured warnings must be an empty string.
            EXPECT_EQ("", capture.WarningsGet());
        }
        if (c.path)
        {
            EXPECT_NE(nullptr, theGUIManager.WidgetGetByPath(c.path));
        }
        // Clicking and drawing on each damaged layer checks that it runs.
        Click(20, 20);
        Draw();
        theGUIManager.Pop();
        // The pop takes effect on the next update. After it, no layer may remain, so the next case
        // starts from an empty stack.
        theGUIManager.Update(16);
        EXPECT_EQ(0, theGUIManager.LayerCountGet());
    }
}
