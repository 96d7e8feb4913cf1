/*
 * Sprite holds one counted SpriteAnimation from theSpriteManager and a queue of further counted
 * animations to play after it. Update moves a float play position in milliseconds according to the
 * play type, and when the position passes the end it swaps in the oldest queued animation. Draw
 * wraps the animation's own Draw in a pushed screen matrix that carries position, rotation and
 * scale. Each animation taken with AnimationGet is given back with AnimationRelease, unless the
 * manager has already been deinitialised. Deinit gives everything back, and the destructor calls
 * it.
 */
#include "graphics/Sprite.h"

#include <cmath>
#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/StringUtility.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "graphics/SpriteAnimation.h"
#include "graphics/SpriteManager.h"
#include "graphics/SpriteResourceFile.h"

namespace Ambrel
{
    Sprite::Sprite()
        : animation(nullptr),
          position(),
          depth(0.0f),
          rotation(0.0f),
          scale(1.0f, 1.0f),
          color(255, 255, 255, 255),
          additiveBlending(0.0f),
          framePosition(0.0f),
          speed(1.0f),
          visible(true),
          paused(false),
          playType(SpriteAnimation::PLAY_TYPE_LOOP),
          sourceRectUsed(false),
          sourceRect(),
          animationQueue()
    {
    }

    Sprite::~Sprite()
    {
        Sprite::Deinit();
    }

    void Sprite::InitDefaults()
    {
        // A sprite initialised again gives back what it held first.
        if (animation || animationQueue.AllocatorGet())
        {
            // A qualified call, so a derived override is bypassed and only this class's animation
            // and queue are given back before every field is reset.
            Sprite::Deinit();
        }
        animation = nullptr;
        position = Point2F(0.0f, 0.0f);
        depth = 0.0f;
        rotation = 0.0f;
        scale = Point2F(1.0f, 1.0f);
        color = ColorRGBA8(255, 255, 255, 255);
        additiveBlending = 0.0f;
        framePosition = 0.0f;
        speed = 1.0f;
        visible = true;
        paused = false;
        playType = SpriteAnimation::PLAY_TYPE_LOOP;
        sourceRectUsed = false;
        sourceRect = Box2F();
        // A queue without an allocator counts as never initialised here and in AnimationQueue, so
        // the queue must be initialised again after Deinit.
        animationQueue.Init(allocatorDefault);
        animationQueue.Reserve(2);
    }

    void Sprite::Init(const char* resourceFile, const char* animationName)
    {
        InitDefaults();
        // If the manager cannot supply the animation, the sprite keeps a null animation: Update
        // and Draw then do nothing, and FinishedCheck reports true.
        AnimationSet(resourceFile, animationName);
    }

    void Sprite::Deinit()
    {
        // Order matters: the queue must still hold its entries when they are released, and its
        // storage is freed only after that.
        Sprite::AnimationRelease();
        QueueRelease();
        animationQueue.Deinit();
    }

    void Sprite::QueueRelease()
    {
        // Checked once for the whole loop: with the manager down, the queued pointers are only
        // dropped, never given back.
        bool managerUp = theSpriteManager.InitializedCheck();
        for (int i = 0; i < animationQueue.SizeGet(); i++)
        {
            if (managerUp && animationQueue[i])
            {
                theSpriteManager.AnimationRelease(animationQueue[i]);
            }
        }
        animationQueue.Clear();
    }

    void Sprite::AnimationRelease()
    {
        // Once the manager is down the animation is gone with it (and was
        // reported as a leak): only forget the pointer.
        if (animation && theSpriteManager.InitializedCheck())
        {
            theSpriteManager.AnimationRelease(animation);
        }
        animation = nullptr;
    }

    void Sprite::AnimationSet(SpriteAnimation* animationNew)
    {
        // No count is taken and the old animation is not released, so the caller must have
        // released it first, as AnimationSet(file, name) and Update do. A later PlayTypeSet lasts
        // only until the next animation is set.
        animation = animationNew;
        if (animation)
        {
            playType = animation->playType;
        }
        framePosition = 0.0f;
    }

    void Sprite::AnimationSet(const char* resourceFile, const char* animationName)
    {
        // The new animation is taken before the old ones are given back, so
        // that switching between animations of one file never unloads and
        // reloads the file and its images in between.
        SpriteAnimation* animationNew = theSpriteManager.AnimationGet(resourceFile, animationName);
        AnimationRelease();
        QueueRelease();
        // animationNew may be null; the old animations are still released, which leaves the sprite
        // empty.
        AnimationSet(animationNew);
    }

    bool Sprite::CurrentResourceFilenameGet(char* buffer, int bufferSize) const
    {
        AMBREL_ASSERT(animation);
        if (!animation)
        {
            return false;
        }
        SpriteResourceFile* spriteResourceFile = animation->spriteResourceFile;
        AMBREL_ASSERT(spriteResourceFile);
        if (!spriteResourceFile)
        {
            return false;
        }
        const char* oldResourceFilename = spriteResourceFile->FilenameGet();
        AMBREL_ASSERT(oldResourceFilename);
        if (!oldResourceFilename)
        {
            return false;
        }
        // Copied: releasing the current animation may free the file and its name.
        StringCopy(buffer, oldResourceFilename, bufferSize);
        return true;
    }

    void Sprite::AnimationSet(const char* animationName)
    {
        // Without a current animation, CurrentResourceFilenameGet asserts and the call does
        // nothing.
        char resourceFilename[RESOURCE_FILENAME_SIZE];
        if (CurrentResourceFilenameGet(resourceFilename, (int)sizeof(resourceFilename)))
        {
            AnimationSet(resourceFilename, animationName);
        }
    }

    void Sprite::AnimationQueue(const char* resourceFile, const char* animationName)
    {
        if (!animation)
        {
            AnimationSet(resourceFile, animationName);
            return;
        }
        SpriteAnimation* queued = theSpriteManager.AnimationGet(resourceFile, animationName);
        if (!queued)
        {
            return;
        }
        // For example after Deinit, which frees the queue: the queue is initialised again here
        // rather than the entry being lost.
        if (!animationQueue.AllocatorGet())
        {
            animationQueue.Init(allocatorDefault);
        }
        // First in, first out: in at the front, out at the back.
        animationQueue.Insert(&queued, 1, 0);
    }

    void Sprite::AnimationQueue(const char* animationName)
    {
        char resourceFilename[RESOURCE_FILENAME_SIZE];
        if (CurrentResourceFilenameGet(resourceFilename, (int)sizeof(resourceFilename)))
        {
            AnimationQueue(resourceFilename, animationName);
        }
    }

    void Sprite::AnimationQueueRemove(const char* resourceFile, const char* animationName)
    {
        if (!resourceFile || !animationName)
        {
            return;
        }
        // Walked backwards so that Remove(i) never skips the entry that moves into slot i. Every
        // match is removed, and each gives back one count.
        for (int i = animationQueue.SizeGet() - 1; i >= 0; i--)
        {
            SpriteAnimation* queued = animationQueue[i];
            const char* queuedName = queued->NameGet();
            const char* queuedFile = queued->spriteResourceFile ? queued->spriteResourceFile->FilenameGet() : nullptr;
            if (queuedName && queuedFile && (strcmp(queuedName, animationName) == 0) && (strcmp(queuedFile, resourceFile) == 0))
            {
                theSpriteManager.AnimationRelease(queued);
                animationQueue.Remove(i);
            }
        }
    }

    void Sprite::Update(int milliseconds)
    {
        if (!animation || PausedCheck())
        {
            return;
        }
        // A zero duration counts as 1 ms, so the fmod calls below never divide by zero.
        float length = (float)((animation->duration != 0) ? animation->duration : 1);
        // Loop example: a duration of 400, a position of 350 and 100 ms at speed 1 give 450. That
        // is finished, and fmod wraps it to 50.
        float playPosition = (float)milliseconds * speed + framePosition;
        bool finished;
        if (playType == SpriteAnimation::PLAY_TYPE_ONE_SHOT)
        {
            finished = playPosition >= length;
            // The position is clamped at the end, so FinishedCheck sees exactly the duration.
            framePosition = std::fmin(length, playPosition);
        }
        else if (playType == SpriteAnimation::PLAY_TYPE_PING_PONG_LOOP)
        {
            // Ping-pong runs over twice the length; Draw folds it through TimeMirror, so with a
            // length of 400 a position of 500 shows time 300.
            finished = playPosition >= 2.0f * length;
            framePosition = std::fmod(playPosition, 2.0f * length);
            if (framePosition < 0.0f)
            {
                framePosition += 2.0f * length;  // playing backwards
            }
        }
        else
        {
            finished = playPosition >= length;
            framePosition = std::fmod(playPosition, length);
            if (framePosition < 0.0f)
            {
                framePosition += length;
            }
        }
        // Backwards past the start: a one-shot rests on its first frame.
        if (!(framePosition >= 0.0f))
        {
            framePosition = 0.0f;
        }

        // Only forward passes past the end count as finished. At most one queued animation is
        // taken per Update, it starts at 0, and the time left over is dropped.
        if (finished && (animationQueue.SizeGet() > 0))
        {
            AnimationRelease();
            SpriteAnimation* next = animationQueue.RemoveLast();
            AnimationSet(next);
        }
    }

    bool Sprite::FinishedCheck() const
    {
        if (!animation)
        {
            return true;
        }
        // Looping and ping-pong animations never report finished. The position is truncated, so
        // 399.9 against a duration of 400 is not yet finished.
        return (playType == SpriteAnimation::PLAY_TYPE_ONE_SHOT) && ((int)framePosition >= animation->duration);
    }

    void Sprite::Draw()
    {
        if (!VisibleCheck() || !animation)
        {
            return;
        }
        // Push and pop keep the screen matrix unchanged for the caller. The animation is drawn at
        // the origin, so the sprite's position enters only through this matrix.
        theScreen.MatrixPush();
        theScreen.TranslateBefore(position.x, position.y, 0.0f);
        // Rotation and scale are applied only when they differ from the identity, which saves
        // matrix work for plain sprites.
        if (rotation != 0.0f)
        {
            theScreen.RotateBefore(rotation);
        }
        if ((scale.x != 1.0f) || (scale.y != 1.0f))
        {
            theScreen.ScaleBefore(scale.x, scale.y, 1.0f);
        }
        // The play position is truncated to whole milliseconds. Depth comes through the virtual
        // DepthGet, so subclasses can supply it.
        animation->Draw(Point2F(0.0f, 0.0f), (int)framePosition, sourceRectUsed ? &sourceRect : nullptr, color, DepthGet(), additiveBlending);
        theScreen.MatrixPop();
    }

    Box2F Sprite::BoundsGet() const
    {
        return animation ? animation->BoundsGet() : Box2F();
    }

    Point2F Sprite::OffsetGet() const
    {
        return animation ? animation->offset : Point2F();
    }

    Point2F Sprite::FrameSizeGet(int time) const
    {
        if (!animation || (animation->frames.SizeGet() == 0))
        {
            return Point2F();
        }
        // time goes to FrameIndexGet without TimeMirror, so a ping-pong time past the duration
        // gives the last frame. A frame whose image failed to load gives a zero size.
        Image* image = animation->FrameImageGet(animation->FrameIndexGet(time));
        if (!image)
        {
            return Point2F();
        }
        Box2F bounds = image->BoundsGet();
        return Point2F(bounds.width, bounds.height);
    }
}
