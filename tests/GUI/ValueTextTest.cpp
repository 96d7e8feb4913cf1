// The value texts of the layer viewer's state line: quoting with escapes,
// cut to the buffer without overrunning it, and the values of toggle
// buttons and number labels.

#include <cstring>

#include "GUITestSupport.h"
#include "GUI/NumberLabelWidget.h"
#include "GUI/ToggleButtonWidget.h"

using namespace Ambrel;

// Each case's expected output shows how the cut works: with size 6, "\"abc\"" takes five bytes
// plus the terminator, and in "ab\"cd" the escape for the quote would need a sixth and seventh
// byte, so it is dropped whole. With size 3 only the two quotes fit, and with size 2 or 1 the
// result is empty.
TEST(ValueTextTest, QuotesEscapeAndCutWithoutOverrun)
{
    struct Case
    {
        const char* text;
        int size;
        const char* expected;
    };
    const Case cases[] = {
        {"On", 32, "\"On\""},
        {nullptr, 32, "-"},
        {"a \"b\" \\ c", 32, "\"a \\\"b\\\" \\\\ c\""},
        {"line\nnext\ttab\x01", 32, "\"line\\nnext\\ttab\\x01\""},
        {"abcdef", 6, "\"abc\""},        // cut: the closing quote always fits
        {"ab\"cd", 6, "\"ab\""},         // an escape is never cut in half
        {"abc", 3, "\"\""},
        {"abc", 2, ""},
        {"abc", 1, ""},
    };
    for (const Case& c : cases)
    {
        char buffer[40];
        // The '#' fill lets the check below catch a byte written at buffer[size]. Every size is at
        // most 32, so that index is still inside the 40-byte array.
        memset(buffer, '#', sizeof(buffer));
        Widget::ValueTextQuote(c.text, buffer, c.size);
        EXPECT_STREQ(c.expected, buffer) << (c.text ? c.text : "(null)") << " in " << c.size;
        EXPECT_EQ('#', buffer[c.size]) << "written past the buffer";
    }
}

namespace
{
    class ValueTextWidgetTest : public GUITest::GUIFixture
    {
    };
}

// The toggle starts on from the specification. The number label's -3.5 comes back with two
// decimals. A plain container and the layer itself return false, and their text is not checked.
TEST_F(ValueTextWidgetTest, TogglesReportOnOrOffNumberLabelsTheirNumberPlainWidgetsNothing)
{
    LayerWrite("L", R"({"Children": [
        {"Name": "T", "Type": "ToggleButton", "Bounds": "0|0|10|10", "On": true},
        {"Name": "N", "Type": "NumberLabel", "Value": -3.5},
        {"Name": "C", "Type": "Container"}]})");
    GUIStart();
    ASSERT_TRUE(theGUIManager.Push("L", nullptr, nullptr));
    char value[32];
    ToggleButtonWidget* toggle = dynamic_cast<ToggleButtonWidget*>(WidgetGet("L.T"));
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(toggle->ValueTextGet(value, (int)sizeof(value)));
    EXPECT_STREQ("on", value);
    toggle->OnSet(false);
    ASSERT_TRUE(toggle->ValueTextGet(value, (int)sizeof(value)));
    EXPECT_STREQ("off", value);
    ASSERT_TRUE(WidgetGet("L.N")->ValueTextGet(value, (int)sizeof(value)));
    EXPECT_STREQ("-3.50", value);
    EXPECT_FALSE(WidgetGet("L.C")->ValueTextGet(value, (int)sizeof(value)));
    EXPECT_FALSE(WidgetGet("L")->ValueTextGet(value, (int)sizeof(value)));
}
