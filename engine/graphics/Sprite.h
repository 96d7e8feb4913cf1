#pragma once

#include "core/Table.h"
#include "data/Box2F.h"
#include "data/ColorRGBA8.h"
#include "data/Point2F.h"

// A positioned, rotated, scaled and coloured instance playing an animation of
// a sprite resource file. Animations can be queued to follow the current one
// when it finishes.
//     Sprite ball;
//     ball.Init("Sprites/Ball", "Spin");
//     ball.PositionSet(Point2F(100, 200));
//     ... every frame: ball.Update(milliseconds); ball.Draw();
//     ball.Deinit();   // gives the animation back
// The play position is a float number of milliseconds into the animation.

namespace Ambrel
{
    class SpriteAnimation;

    class Sprite
    {
    public:
        enum
        {
            RESOURCE_FILENAME_SIZE = 260
        };

        Sprite();
        virtual ~Sprite();
        // Gives the current and queued animations back and frees the queue.
        virtual void Deinit();
        // Another animation of the current animation's resource file.
        virtual void AnimationSet(const char* animationName);
        // Drops the current and queued animations and starts this one.
        virtual void AnimationSet(const char* resourceFile, const char* animationName);
        virtual void AnimationRelease();
        virtual void Update(int milliseconds);
        virtual void Draw();
        virtual bool PausedCheck() const { return paused; }
        virtual bool VisibleCheck() const { return visible; }
        virtual Point2F PositionGet() const { return position; }
        virtual float DepthGet() const { return depth; }
        // Stores an animation already counted by the caller and plays it from 0.
        virtual void AnimationSet(SpriteAnimation* animationNew);

        void InitDefaults();
        void Init(const char* resourceFile, const char* animationName);

        // Plays the animation after the current one (and those queued before
        // it) has finished; without a current animation it starts at once.
        void AnimationQueue(const char* resourceFile, const char* animationName);
        void AnimationQueue(const char* animationName);
        void AnimationQueueRemove(const char* resourceFile, const char* animationName);

        // A one-shot animation at its end, or no animation at all.
        bool FinishedCheck() const;
        Box2F BoundsGet() const;
        Point2F OffsetGet() const;
        // The size of the image of the frame shown at time.
        Point2F FrameSizeGet(int time) const;

        SpriteAnimation* AnimationGet() const { return animation; }
        void PositionSet(const Point2F& positionNew) { position = positionNew; }
        void DepthSet(float depthNew) { depth = depthNew; }
        float RotationGet() const { return rotation; }
        void RotationSet(float rotationNew) { rotation = rotationNew; }
        const Point2F& ScaleGet() const { return scale; }
        void ScaleSet(const Point2F& scaleNew) { scale = scaleNew; }
        const ColorRGBA8& ColorGet() const { return color; }
        void ColorSet(const ColorRGBA8& colorNew) { color = colorNew; }
        // 0 is normal blending, 1 pure addition (passed to the renderer as given).
        float AdditiveBlendingGet() const { return additiveBlending; }
        void AdditiveBlendingSet(float additiveBlendingNew) { additiveBlending = additiveBlendingNew; }
        float FramePositionGet() const { return framePosition; }
        void FramePositionSet(float framePositionNew) { framePosition = framePositionNew; }
        float SpeedGet() const { return speed; }
        void SpeedSet(float speedNew) { speed = speedNew; }
        void VisibleSet(bool visibleNew) { visible = visibleNew; }
        void PausedSet(bool pausedNew) { paused = pausedNew; }
        int PlayTypeGet() const { return playType; }
        void PlayTypeSet(int playTypeNew) { playType = playTypeNew; }
        bool SourceRectUsedCheck() const { return sourceRectUsed; }
        void SourceRectUsedSet(bool sourceRectUsedNew) { sourceRectUsed = sourceRectUsedNew; }
        const Box2F& SourceRectGet() const { return sourceRect; }
        void SourceRectSet(const Box2F& sourceRectNew) { sourceRect = sourceRectNew; }
        const Table<SpriteAnimation*>& AnimationQueueGet() const { return animationQueue; }

    protected:
        void QueueRelease();
        // Copies the current animation's file name; false (asserting) without one.
        bool CurrentResourceFilenameGet(char* buffer, int bufferSize) const;

        SpriteAnimation* animation;
        Point2F position;
        float depth;
        float rotation;
        Point2F scale;
        ColorRGBA8 color;
        float additiveBlending;
        float framePosition;
        float speed;
        bool visible;
        bool paused;
        int playType;
        bool sourceRectUsed;
        Box2F sourceRect;
        Table<SpriteAnimation*> animationQueue;

    private:
        Sprite(const Sprite&);
        Sprite& operator=(const Sprite&);
    };
}
