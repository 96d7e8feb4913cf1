#pragma once

// The program's own mouse pointer: an image drawn with its top-left corner
// (the hot spot) at a mouse's position, after the GUI and before the fade;
// without an image, an animated sprite placed at that position. Hidden while
// that mouse is driven by touch: fingers need no pointer.

namespace Ambrel
{
    class Image;
    class Sprite;

    class Cursor
    {
    public:
        Cursor();
        ~Cursor();

        // Follows the combined mouse; visible; makes the (empty) sprite.
        void Init();
        // Releases the image and the sprite.
        void Deinit();

        // Releases the current image; loads the named one (null: none) with
        // the image manager from the main file manager. A name that is not
        // found leaves the cursor without an image.
        void ImageSet(const char* name);
        Image* ImageGet() const { return image; }

        // Release the image; the sprite plays the named animation of the
        // resource file (or another animation of its current file) from
        // then on. Nothing before Init.
        void SpriteSet(const char* resourceFile, const char* animationName);
        void AnimationSet(const char* animationName);
        Sprite* SpriteGet() const { return sprite; }

        // -1: the combined mouse; 0..7 a device mouse; anything else draws
        // nothing.
        void MouseIndexSet(int index) { mouseIndex = index; }
        int MouseIndexGet() const { return mouseIndex; }
        void VisibleSet(bool on) { visible = on; }
        bool VisibleCheck() const { return visible; }

        // Advances the sprite's animation.
        void Update(float milliseconds);
        void Draw();

    private:
        Cursor(const Cursor&);
        Cursor& operator=(const Cursor&);

        void ImageRelease();

        bool visible;
        int mouseIndex;
        Image* image;
        Sprite* sprite;
        // The part of a millisecond not yet passed on to the sprite.
        float updateRemainder;
    };
}
