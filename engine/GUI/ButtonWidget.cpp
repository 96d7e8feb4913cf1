/*
 * Builds a button out of a label and one child sprite per visual state, with the text drawn over
 * the sprite. The two-argument Init resets the state and fills stateSprites with one null slot per
 * StateCountGet; the specification Init then reads the widget, label and button keys in that
 * order. Each Update advances every state sprite, works out interactionState from the GUI
 * manager's mice and gamepad focus slots, and picks the current sprite: the state's own, or the
 * first fallback that has one. That sprite's text offset, font, scale, colours and pixel test then
 * override the label's, and Deinit releases the sprites before the label.
 */
#include "GUI/ButtonWidget.h"

#include "GUI/ButtonWidgetChildSprite.h"
#include "GUI/GUIGamepadFocus.h"
#include "GUI/GUIManager.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

namespace Ambrel
{
    ButtonWidget::ButtonWidget() : stateForced(-1), interactionState(INTERACTION_UP_OUT)
    {
    }

    ButtonWidget::~ButtonWidget()
    {
    }

    bool ButtonWidget::Init(const char* nameNew, Widget* parentNew)
    {
        LabelWidget::Init(nameNew, parentNew);
        stateForced = -1;
        interactionState = INTERACTION_UP_OUT;
        textPositionOffset = Point2F(0.0f, 0.0f);
        textPositionOffsetCurrent = textPositionOffset;
        // One slot per state, all null at first, so ButtonSpecificationRead can assign
        // stateSprites[state] directly and the size check in CurrentSpriteGet passes.
        stateSprites.Init(allocatorTable[HEAP_DEFAULT]);
        int count = StateCountGet();
        stateSprites.Reserve(count);
        for (int i = 0; i < count; i++)
            stateSprites.Add(nullptr);
        return true;
    }

    bool ButtonWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // The qualified call runs this class's two-argument Init, not an override in a subclass.
        ButtonWidget::Init(nameNew, parentNew);
        if (specification && specification->ObjectCheck())
        {
            // The order matters: the bounds fallback in ButtonSpecificationRead uses the label's
            // text rectangle, so the label keys must already be read.
            SpecificationRead(specification);
            LabelSpecificationRead(specification);
            ButtonSpecificationRead(specification);
        }
        return true;
    }

    void ButtonWidget::ButtonSpecificationRead(JSONValue* spec)
    {
        const char* typeName = TypeNameGet();
        if (KeyTypeCheck(spec, "TextPositionOffset", JSONValue::TYPE_STRING))
            spec->Point2FGet(&textPositionOffset, "TextPositionOffset", Point2F(0.0f, 0.0f), typeName, name, false);
        // Copied even when the key is absent, so the text sits at the right offset before the
        // first Update picks a sprite.
        textPositionOffsetCurrent = textPositionOffset;

        const char* const* names = StateNamesGet();
        int count = StateCountGet();
        for (int state = 0; state < count; state++)
        {
            JSONValue* entry = spec->ObjectGet(names[state]);
            // An absent or null state key leaves that slot null, and the state falls back to
            // others.
            if (entry->NullCheck())
                continue;
            ButtonWidgetChildSprite* sprite = AMBREL_NEW(HEAP_DEFAULT) ButtonWidgetChildSprite();
            bool animated = false;
            if (entry->StringCheck())
                animated = sprite->Init(entry->StringGet(), this, textPositionOffset);
            else if (entry->ObjectCheck())
                animated = sprite->Init(entry, this, names[state], textPositionOffset);
            else
                KeyTypeCheck(spec, names[state], JSONValue::TYPE_STRING);
            // A state whose animation is missing has no sprite: its fallbacks show.
            if (!animated)
            {
                sprite->Deinit();
                delete sprite;
                continue;
            }
            stateSprites[state] = sprite;
        }

        // Without bounds: the state sprites and the text rectangle (when it
        // is given apart from the bounds) as each state places it.
        if (spec->ObjectGet("Bounds")->NullCheck())
        {
            Box2F box;
            // This is the label's own rectangle without textPositionOffsetCurrent; the override in
            // this class would add an offset that the loop below adds itself.
            Box2F text = LabelWidget::TextBoundsGet();
            for (int state = 0; state < count; state++)
            {
                ButtonWidgetChildSprite* sprite = stateSprites[state];
                if (!sprite)
                    continue;
                box = box.UnionGet(sprite->BoundsPlacedGet());
                Point2F offset = sprite->TextPositionOffsetGet();
                // Each state's sprite brings its own text offset: with text at (10,5,40,12) and a
                // sprite offset of (0,2), this adds (10,7,40,12).
                box = box.UnionGet(Box2F(text.x + offset.x, text.y + offset.y, text.width, text.height));
            }
            // The button's own offset is always included, so a button with no sprites still gets
            // its text rectangle as bounds.
            box = box.UnionGet(Box2F(text.x + textPositionOffset.x, text.y + textPositionOffset.y, text.width, text.height));
            BoundsSet(box);
        }
        TextBounceRefresh();
    }

    void ButtonWidget::SpritesRelease()
    {
        for (int i = 0; i < stateSprites.SizeGet(); i++)
        {
            if (stateSprites[i])
            {
                stateSprites[i]->Deinit();
                delete stateSprites[i];
                // Nulling the slot keeps the table's size, and makes a second release do nothing.
                stateSprites[i] = nullptr;
            }
        }
    }

    void ButtonWidget::Deinit()
    {
        // The sprites go before the table that holds them, and both go before the label part.
        SpritesRelease();
        stateSprites.Deinit();
        LabelWidget::Deinit();
    }

    const char* ButtonWidget::TypeNameGet()
    {
        return "ButtonWidget";
    }

    void ButtonWidget::StateForceSet(int state)
    {
        stateForced = state;
    }

    int ButtonWidget::StateForceGet()
    {
        return stateForced;
    }

    ButtonWidgetChildSprite* ButtonWidget::StateSpriteGet(int state)
    {
        if ((state < 0) || (state >= stateSprites.SizeGet()))
            return nullptr;
        return stateSprites[state];
    }

    ButtonWidgetChildSprite* ButtonWidget::CurrentSpriteGet()
    {
        int state = StateGet();
        int count = StateCountGet();
        // The size check returns null before Init has filled the slots, or after Deinit has
        // emptied them.
        if ((state < 0) || (state >= count) || (stateSprites.SizeGet() != count))
            return nullptr;
        if (stateSprites[state])
            return stateSprites[state];
        // Row state starts at state * (count - 1). With 4 states, state 2 reads entries 6 to 8 and
        // stops at the first -1.
        const int* fallbacks = StateFallbacksGet() + state * (count - 1);
        for (int k = 0; (k < count - 1) && (fallbacks[k] >= 0); k++)
        {
            ButtonWidgetChildSprite* sprite = StateSpriteGet(fallbacks[k]);
            if (sprite)
                return sprite;
        }
        return nullptr;
    }

    void ButtonWidget::InteractionStateUpdate()
    {
        // A button that takes no input always reads as up and out, whatever the pointers do.
        if (!InputAcceptCheck())
        {
            interactionState = INTERACTION_UP_OUT;
            return;
        }
        bool pressedOver = false;
        bool pressedAnywhere = false;
        bool hover = false;
        int count = theGUIManager.MouseCountGet();
        for (int i = 0; i < count; i++)
        {
            GUIMouse* pointer = theGUIManager.MouseGet(i);
            if (!pointer->PresentCheck())
                continue;
            // Only a pointer whose press began on this button counts, so a press that starts
            // elsewhere and slides over it only hovers.
            if (pointer->LeftDownCheck() && (pointer->pressed == this))
            {
                pressedAnywhere = true;
                if (pointer->over == this)
                    pressedOver = true;
            }
            if ((pointer->over == this) && pointer->HoveringCheck())
                hover = true;
        }
        bool focused = false;
        bool padPressedFocused = false;
        bool padPressed = false;
        int slots = theGUIManager.GamepadFocusCountGet();
        for (int s = 0; s < slots; s++)
        {
            GUIGamepadFocus* slot = theGUIManager.GamepadFocusSlotGet(s);
            bool top = (slot->TopGet() == this);
            focused = focused || top;
            if (slot->selectDown && (slot->pressed == this))
            {
                padPressed = true;
                if (top)
                    padPressedFocused = true;
            }
        }
        // Pressing wins over hovering. For example, a mouse pressed here and then dragged off
        // gives DOWN_OUT, and dragging it back gives DOWN_OVER.
        if (pressedOver || padPressedFocused)
            interactionState = INTERACTION_DOWN_OVER;
        else if (pressedAnywhere || padPressed)
            interactionState = INTERACTION_DOWN_OUT;
        else if (hover || focused)
            interactionState = INTERACTION_UP_OVER;
        else
            interactionState = INTERACTION_UP_OUT;
    }

    void ButtonWidget::Update(int t)
    {
        LabelWidget::Update(t);
        // Every sprite is advanced, not just the one shown, so a state's animation keeps running
        // while it is hidden.
        for (int i = 0; i < stateSprites.SizeGet(); i++)
        {
            if (stateSprites[i])
                stateSprites[i]->Update(t);
        }
        // The interaction state is refreshed before the current sprite is chosen, and the chosen
        // sprite's offset is stored for TextBoundsGet between frames.
        InteractionStateUpdate();
        ButtonWidgetChildSprite* sprite = CurrentSpriteGet();
        textPositionOffsetCurrent = sprite ? sprite->TextPositionOffsetGet() : textPositionOffset;
    }

    void ButtonWidget::Draw()
    {
        if (!VisibleCheck())
            return;
        ButtonWidgetChildSprite* sprite = CurrentSpriteGet();
        if (sprite)
        {
            // The sprite is drawn before LabelWidget::Draw, so the text lands on top. The offset
            // is taken again here in case the state changed since Update.
            sprite->Draw();
            textPositionOffsetCurrent = sprite->TextPositionOffsetGet();
        }
        else
        {
            textPositionOffsetCurrent = textPositionOffset;
        }
        LabelWidget::Draw();
    }

    bool ButtonWidget::PointTestPixel(const Point2F& localPoint)
    {
        ButtonWidgetChildSprite* sprite = CurrentSpriteGet();
        // A sprite without an animation falls through to the label's test.
        if (sprite && sprite->AnimationGet())
            return sprite->PixelHitCheck(localPoint);
        return LabelWidget::PointTestPixel(localPoint);
    }

    Font* ButtonWidget::FontGet()
    {
        ButtonWidgetChildSprite* sprite = CurrentSpriteGet();
        if (sprite && sprite->FontGet())
            return sprite->FontGet();
        return LabelWidget::FontGet();
    }

    ColorRGBA8 ButtonWidget::BoundsFilledColorGet()
    {
        ButtonWidgetChildSprite* sprite = CurrentSpriteGet();
        if (sprite && sprite->BoundsFilledColorCheck())
            return sprite->BoundsFilledColorGet();
        return LabelWidget::BoundsFilledColorGet();
    }

    // Shifts the label's rectangle by the offset of the current state's sprite, as last stored by
    // Update or Draw.
    Box2F ButtonWidget::TextBoundsGet()
    {
        Box2F box = LabelWidget::TextBoundsGet();
        box.x += textPositionOffsetCurrent.x;
        box.y += textPositionOffsetCurrent.y;
        return box;
    }

    Point2F ButtonWidget::TextScaleGet()
    {
        ButtonWidgetChildSprite* sprite = CurrentSpriteGet();
        if (sprite && sprite->TextScaleCheck())
            return sprite->TextScaleGet();
        return LabelWidget::TextScaleGet();
    }

    ColorRGBA8 ButtonWidget::TextColorGet()
    {
        ButtonWidgetChildSprite* sprite = CurrentSpriteGet();
        if (sprite && sprite->TextColorCheck())
            return sprite->TextColorGet();
        return LabelWidget::TextColorGet();
    }

    // Button text is centred unless the specification says otherwise.
    int ButtonWidget::TextAlignmentDefaultGet()
    {
        return ALIGNMENT_CENTER;
    }
}
