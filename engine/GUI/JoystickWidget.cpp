/*
 * Builds an analogue stick from a container, an optional background sprite and at most one nub
 * child. The joystick allocates and frees the sprite itself. The nub is handed over with ChildAdd,
 * and Deinit only drops the pointer to it. ValueGet turns the nub's offset from home into a vector
 * in the unit disc, up positive, and applies a radial dead zone that is rescaled so the value
 * still reaches 1 at the rim. ChildRemoveBefore clears the pointer, so a stick whose nub was
 * removed reads (0, 0). Update and Draw handle the background before the children, so it is drawn
 * under the nub.
 */
#include "GUI/JoystickWidget.h"

#include "GUI/JoystickNubWidget.h"
#include "GUI/WidgetChildSprite.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

#include <cmath>
#include <cstdio>

namespace Ambrel
{
    JoystickWidget::JoystickWidget() : backgroundSprite(nullptr), nub(nullptr), deadZone(0.0f)
    {
    }

    JoystickWidget::~JoystickWidget()
    {
    }

    void JoystickWidget::DefaultsSet()
    {
        backgroundSprite = nullptr;
        nub = nullptr;
        deadZone = 0.0f;
    }

    bool JoystickWidget::Init(const char* nameNew, Widget* parentNew)
    {
        ContainerWidget::Init(nameNew, parentNew);
        DefaultsSet();
        return true;
    }

    bool JoystickWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        ContainerWidget::Init(nameNew, parentNew, specification);
        DefaultsSet();
        if (!specification || !specification->ObjectCheck())
            return true;
        JSONValue* background = specification->ObjectGet("BackgroundSprite");
        // A sprite is made only when the key holds a non-null value.
        if (!background->NullCheck())
        {
            backgroundSprite = AMBREL_NEW(HEAP_DEFAULT) WidgetChildSprite();
            backgroundSprite->Init(background, this);
        }
        ChildrenReserve(1);
        JSONValue* nubValue = specification->ObjectGet("Nub");
        // The nub is made only when "Nub" is an object. Otherwise nub stays null and ValueGet
        // returns (0, 0).
        if (!nubValue->NullCheck() && KeyTypeCheck(specification, "Nub", JSONValue::TYPE_OBJECT))
        {
            nub = AMBREL_NEW(HEAP_DEFAULT) JoystickNubWidget();
            nub->Init("Nub", this, nubValue);
            ChildAdd(nub);
        }
        // When "Bounds" is absent, the stick takes the placed bounds of a background sprite that
        // has an animation.
        if (specification->ObjectGet("Bounds")->NullCheck() && backgroundSprite && backgroundSprite->AnimationGet())
            BoundsSet(backgroundSprite->BoundsPlacedGet());
        float deadZoneNew = 0.0f;
        specification->NumberGet(&deadZoneNew, "DeadZone", 0.0f, TypeNameGet(), nameGiven ? name : nullptr);
        // DeadZoneSet clamps the value read here to [0, 1].
        DeadZoneSet(deadZoneNew);
        return true;
    }

    void JoystickWidget::Deinit()
    {
        if (backgroundSprite)
        {
            backgroundSprite->Deinit();
            delete backgroundSprite;
            backgroundSprite = nullptr;
        }
        // The nub is only forgotten here, not deleted, because it is one of the container's
        // children.
        nub = nullptr;
        ContainerWidget::Deinit();
    }

    void JoystickWidget::ChildRemoveBefore(Widget* child)
    {
        // The pointer is cleared before the base removes the child, so ValueGet never reads a nub
        // that is gone.
        if (child && (child == nub))
            nub = nullptr;
        ContainerWidget::ChildRemoveBefore(child);
    }

    void JoystickWidget::Update(int t)
    {
        if (backgroundSprite)
            backgroundSprite->Update(t);
        ContainerWidget::Update(t);
    }

    void JoystickWidget::Draw()
    {
        if (!VisibleCheck())
            return;
        if (backgroundSprite)
            backgroundSprite->Draw();
        ContainerWidget::Draw();
    }

    const char* JoystickWidget::TypeNameGet()
    {
        return "JoystickWidget";
    }

    bool JoystickWidget::PointTestPixel(const Point2F& localPoint)
    {
        // Pixels of the background count as hits even where no child is.
        if (backgroundSprite && backgroundSprite->PixelHitCheck(localPoint))
            return true;
        return ContainerWidget::PointTestPixel(localPoint);
    }

    bool JoystickWidget::ValueTextGet(char* buffer, int bufferSize)
    {
        Point2F v = ValueGet();
        // Adding 0 turns a negative zero into 0, so it never prints "-0.00".
        snprintf(buffer, (size_t)bufferSize, "%.2f,%.2f", (double)(v.x + 0.0f), (double)(v.y + 0.0f));
        return true;
    }

    Point2F JoystickWidget::ValueGet()
    {
        if (!nub)
            return Point2F(0.0f, 0.0f);
        float range = nub->RangeGet();
        // Written as !(range > 0) so that a NaN range also returns (0, 0).
        if (!(range > 0.0f))
            return Point2F(0.0f, 0.0f);
        Point2F at = nub->PositionGet();
        Point2F home = nub->HomeGet();
        Point2F v(at.x - home.x, at.y - home.y);
        float length = std::sqrt(v.x * v.x + v.y * v.y);
        // Inside the range the offset is divided by the range; past it the result is scaled to
        // length 1. Example: range 30 with offset (45, 0) gives (1, 0), and offset (15, -15) gives
        // (0.5, 0.5).
        float divisor = std::fmax(length, range);
        // Up is positive (0 - y keeps a zero positive).
        v = Point2F(v.x / divisor, 0.0f - v.y / divisor);
        float e = std::sqrt(v.x * v.x + v.y * v.y);
        if (e <= deadZone)
            return Point2F(0.0f, 0.0f);
        if (deadZone < 1.0f)
        {
            // Maps a length from deadZone..1 onto 0..1 and keeps the direction. Example: deadZone
            // 0.2 and e 0.6 give k = 0.5/0.6, so the length becomes 0.5. With deadZone at 1 every
            // value has already returned at the check above.
            float k = ((e - deadZone) / (1.0f - deadZone)) / e;
            v = Point2F(v.x * k, v.y * k);
        }
        return v;
    }

    void JoystickWidget::DeadZoneSet(float deadZoneNew)
    {
        // Negative values and NaN become 0.
        if (!(deadZoneNew >= 0.0f))
            deadZoneNew = 0.0f;
        if (deadZoneNew > 1.0f)
            deadZoneNew = 1.0f;
        deadZone = deadZoneNew;
    }

    float JoystickWidget::DeadZoneGet()
    {
        return deadZone;
    }
}
