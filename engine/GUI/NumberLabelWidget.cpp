/*
 * Shows a number as label text. The value is formatted into an owned buffer of textLengthMax + 1
 * bytes, and the result is stored as the label's text. The format is a Lua expression when one is
 * set and GUI scripting is on, else a native format function, else two decimals. Setting an
 * expression clears the function, and setting a function frees the expression. ValueSet reformats
 * and reports the table key. Until TextLengthMaxSet has allocated the buffer, ValueRefresh does
 * nothing.
 */
#include "GUI/NumberLabelWidget.h"

#include "GUI/GUIManager.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/JSONValue.h"
#include "data/ScriptManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Ambrel
{
    NumberLabelWidget::NumberLabelWidget()
        : value(0.0), textFormatExpression(nullptr), textFormatFunction(nullptr), textFormatData(nullptr), textLengthMax(32),
          textBuffer(nullptr)
    {
    }

    NumberLabelWidget::~NumberLabelWidget()
    {
    }

    bool NumberLabelWidget::Init(const char* nameNew, Widget* parentNew)
    {
        LabelWidget::Init(nameNew, parentNew);
        value = 0.0;
        TableKeyReport();
        StringFree(&textFormatExpression);
        textFormatFunction = nullptr;
        textFormatData = nullptr;
        // Allocates the text buffer. On a repeated Init it replaces the earlier buffer, keeping
        // that buffer's text up to the new length.
        TextLengthMaxSet(32);
        return true;
    }

    bool NumberLabelWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // The qualified call runs this class's plain Init rather than an override, so the fields
        // and buffer get their defaults first.
        NumberLabelWidget::Init(nameNew, parentNew);
        if (specification && specification->ObjectCheck())
        {
            SpecificationRead(specification);
            LabelSpecificationRead(specification);
            NumberSpecificationRead(specification);
        }
        else
        {
            // Without a specification, the zero value is formatted here. With one,
            // NumberSpecificationRead ends in ValueSet, which does the same.
            ValueRefresh();
        }
        return true;
    }

    void NumberLabelWidget::NumberSpecificationRead(JSONValue* spec)
    {
        double number = 32.0;
        // For example, 5000 becomes 4096, 10.7 becomes 10, and a negative length ends up 0 in
        // TextLengthMaxSet.
        if (KeyTypeCheck(spec, "TextLengthMax", JSONValue::TYPE_NUMBER) && spec->NumberGet(&number, "TextLengthMax", 32.0))
            TextLengthMaxSet(number > 4096.0 ? 4096 : (int)number);
        if (KeyTypeCheck(spec, "TextFormatExpression", JSONValue::TYPE_STRING) && spec->ObjectGet("TextFormatExpression")->StringCheck())
        {
            StringFree(&textFormatExpression);
            textFormatExpression = StringDuplicate(spec->ObjectGet("TextFormatExpression")->StringGet(), HEAP_DEFAULT);
        }
        // The length and expression are read before ValueSet, so the first text already uses them.
        // ValueSet runs even without a "Value" key.
        double start = 0.0;
        if (KeyTypeCheck(spec, "Value", JSONValue::TYPE_NUMBER))
            spec->NumberGet(&start, "Value", 0.0);
        ValueSet(start);
    }

    void NumberLabelWidget::Deinit()
    {
        StringFree(&textFormatExpression);
        if (textBuffer)
            MemoryFree(textBuffer);
        textBuffer = nullptr;
        textFormatFunction = nullptr;
        textFormatData = nullptr;
        LabelWidget::Deinit();
    }

    const char* NumberLabelWidget::TypeNameGet()
    {
        return "NumberLabelWidget";
    }

    bool NumberLabelWidget::TextKeyUseCheck()
    {
        return false;
    }

    bool NumberLabelWidget::TextExpressionUseCheck()
    {
        return false;
    }

    void NumberLabelWidget::ValueSet(double valueNew)
    {
        value = valueNew;
        ValueRefresh();
        // Also when the text stays the same.
        TableKeyReport();
    }

    void NumberLabelWidget::ValueRefresh()
    {
        // Without a buffer, the label's text is left unchanged.
        if (!textBuffer)
            return;
        // The size counts the terminating zero; for example, length 32 gives 33 bytes.
        int size = textLengthMax + 1;
        textBuffer[0] = 0;
        // Lua evaluates (expression)(value), printed with %.20g, into a temporary LuaVar field.
        // The result is copied up to size, with no result giving empty text, and the field is then
        // set to nil. With scripting off, the expression is skipped and the next format applies.
        if (textFormatExpression && theGUIManager.ScriptingEnabledCheck())
        {
            theScripts.Executef("LuaVar.LabelWidgetTempString=(%s)(%.20g)", textFormatExpression, value);
            const char* result = theScripts.StringGet("LuaVar", "LabelWidgetTempString");
            StringCopy(textBuffer, result ? result : "", size);
            theScripts.KeyNilSet("LuaVar", "LabelWidgetTempString");
        }
        else if (textFormatFunction)
        {
            textFormatFunction(value, textBuffer, size, textFormatData);
            // Guarantees termination even if the function fills the whole buffer.
            textBuffer[size - 1] = 0;
        }
        else
        {
            TextFormatFixed(value, textBuffer, size, nullptr);
        }
        TextStore(textBuffer);
        TextBounceRefresh();
    }

    const char* NumberLabelWidget::TextFormatExpressionGet()
    {
        return textFormatExpression;
    }

    void NumberLabelWidget::TextFormatExpressionSet(const char* expression)
    {
        StringFree(&textFormatExpression);
        textFormatExpression = StringDuplicate(expression, HEAP_DEFAULT);
        textFormatFunction = nullptr;
        textFormatData = nullptr;
        ValueRefresh();
    }

    NumberLabelWidget::TextFormatFunction NumberLabelWidget::TextFormatFunctionGet()
    {
        return textFormatFunction;
    }

    void NumberLabelWidget::TextFormatFunctionSet(TextFormatFunction function, void* data)
    {
        StringFree(&textFormatExpression);
        textFormatFunction = function;
        textFormatData = data;
        ValueRefresh();
    }

    void* NumberLabelWidget::TextFormatDataGet()
    {
        return textFormatData;
    }

    void NumberLabelWidget::TextLengthMaxSet(int length)
    {
        textLengthMax = length > 0 ? length : 0;
        // The old text is copied into the new buffer, cut to the new length, before the old buffer
        // is freed.
        char* buffer = (char*)MemoryAllocateLogged((size_t)textLengthMax + 1, HEAP_DEFAULT, 4, __FILE__, __LINE__);
        if (!buffer)
            return;
        buffer[0] = 0;
        if (textBuffer)
        {
            StringCopy(buffer, textBuffer, textLengthMax + 1);
            MemoryFree(textBuffer);
        }
        textBuffer = buffer;
        // Label text longer than the new limit is replaced by the buffer's truncated copy.
        if (text && ((int)strlen(text) > textLengthMax))
            TextStore(textBuffer);
    }

    void NumberLabelWidget::TextFormatInteger(double number, char* buffer, int bufferSize, void* data)
    {
        (void)data;
        // Non-finite values become 0, and magnitudes at or beyond the int maximum clamp to
        // ±2147483647 so the int cast stays in range. For example, 3e10 prints "2147483647" and
        // -7.9 prints "-7".
        if (!std::isfinite(number) || (std::fabs(number) >= 2147483647.0))
            number = std::isfinite(number) ? std::copysign(2147483647.0, number) : 0.0;
        std::snprintf(buffer, (size_t)bufferSize, "%d", (int)number);
    }

    void NumberLabelWidget::TextFormatMoney(double number, char* buffer, int bufferSize, void* data)
    {
        (void)data;
        if (!std::isfinite(number) || (std::fabs(number) >= 2147483647.0))
            number = std::isfinite(number) ? std::copysign(2147483647.0, number) : 0.0;
        // For example, -12.5 gives "-$12" and 40.9 gives "$40".
        if (number >= 0.0)
            std::snprintf(buffer, (size_t)bufferSize, "$%d", (int)number);
        else
            std::snprintf(buffer, (size_t)bufferSize, "-$%d", (int)std::fabs(number));
    }

    void NumberLabelWidget::TextFormatFixed(double number, char* buffer, int bufferSize, void* data)
    {
        (void)data;
        std::snprintf(buffer, (size_t)bufferSize, "%.2f", number);
    }

    bool NumberLabelWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        // Adding 0.0 turns negative zero into positive zero, so -0.0 prints "0.00" instead of
        // "-0.00".
        snprintf(buffer, (size_t)bufferSize, "%.2f", value + 0.0);
        return true;
    }
}
