#pragma once

#include "GUI/LabelWidget.h"

// A label that shows a number: formatted by a Lua expression that evaluates
// to a function of one number (GUI scripting on), by a native format
// function, or as "%.2f".
//
// Specification keys after the label's: "TextLengthMax" (32), "Value" (0),
// "TextFormatExpression".

namespace Ambrel
{
    class NumberLabelWidget : public LabelWidget
    {
    public:
        // Writes the text for value into buffer (bufferSize bytes with the zero).
        typedef void (*TextFormatFunction)(double value, char* buffer, int bufferSize, void* data);

        NumberLabelWidget();
        ~NumberLabelWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        const char* TypeNameGet() override;
        bool TextKeyUseCheck() override;
        bool TextExpressionUseCheck() override;
        // The number with two decimals (whatever the label shows).
        bool ValueTextGet(char* buffer, int bufferSize) override;

        virtual void ValueSet(double valueNew);
        virtual const char* TextFormatExpressionGet();
        virtual void TextFormatExpressionSet(const char* expression);
        virtual TextFormatFunction TextFormatFunctionGet();
        virtual void TextFormatFunctionSet(TextFormatFunction function, void* data);
        virtual void* TextFormatDataGet();
        virtual void TextLengthMaxSet(int length);

        // Subclasses change the value through ValueSet (or tell the table
        // row holding the label, TableKeyReport).
        double ValueGet() const { return value; }
        int TextLengthMaxGet() const { return textLengthMax; }

        // Ready format functions: the truncated integer ("%d"); money ("$%d",
        // "-$%d" for negative values); two decimals ("%.2f").
        static void TextFormatInteger(double value, char* buffer, int bufferSize, void* data);
        static void TextFormatMoney(double value, char* buffer, int bufferSize, void* data);
        static void TextFormatFixed(double value, char* buffer, int bufferSize, void* data);

    protected:
        void NumberSpecificationRead(JSONValue* specification);
        // Formats the value into the buffer and shows it.
        void ValueRefresh();

        double value;
        char* textFormatExpression;
        TextFormatFunction textFormatFunction;
        void* textFormatData;
        int textLengthMax;
        char* textBuffer;
    };
}
