#pragma once

#include "core/Table.h"
#include "GUI/LabelWidget.h"

// The base of every button: a label (centred by default) drawn over one
// sprite per visual state. Each state is a key of the specification named
// after it, holding an animation name of the sprite resource file or an
// object of state sprite keys (ButtonWidgetChildSprite); a state without a
// sprite uses the first of its fallbacks that has one. Without "Bounds" the
// button's bounds are the union of its state sprites and its text.
// "TextPositionOffset" moves the text (each state sprite may move it
// differently).

namespace Ambrel
{
    class ButtonWidgetChildSprite;

    class ButtonWidget : public LabelWidget
    {
    public:
        // Interaction states.
        enum
        {
            INTERACTION_UP_OUT = 0,
            INTERACTION_UP_OVER = 1,
            INTERACTION_DOWN_OUT = 2,
            INTERACTION_DOWN_OVER = 3
        };

        ButtonWidget();
        ~ButtonWidget() override;

        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        void Deinit() override;
        void Update(int t) override;
        void Draw() override;
        const char* TypeNameGet() override;
        bool PointTestPixel(const Point2F& localPoint) override;
        Font* FontGet() override;
        ColorRGBA8 BoundsFilledColorGet() override;
        Box2F TextBoundsGet() override;
        Point2F TextScaleGet() override;
        ColorRGBA8 TextColorGet() override;
        int TextAlignmentDefaultGet() override;

        // A state shown whatever happens (-1: none).
        virtual void StateForceSet(int state);
        virtual int StateForceGet();
        virtual int StateCountGet() = 0;
        // The state names (the specification keys), StateCountGet of them.
        virtual const char* const* StateNamesGet() = 0;
        // StateCountGet rows of StateCountGet - 1 states each, a row ending
        // with -1: where a state without a sprite looks next.
        virtual const int* StateFallbacksGet() = 0;
        // The state shown now.
        virtual int StateGet() = 0;

        int InteractionStateGet() const { return interactionState; }
        // The sprite of that state only (null when it has none).
        ButtonWidgetChildSprite* StateSpriteGet(int state);
        // The sprite drawn now: the current state's or its first fallback's.
        ButtonWidgetChildSprite* CurrentSpriteGet();
        Point2F TextPositionOffsetGet() const { return textPositionOffset; }

    protected:
        void ButtonSpecificationRead(JSONValue* specification);
        void InteractionStateUpdate();
        void SpritesRelease();

        int stateForced;
        int interactionState;
        Point2F textPositionOffsetCurrent;
        Point2F textPositionOffset;
        Table<ButtonWidgetChildSprite*> stateSprites;
    };
}
