#pragma once

// The program's own mouse pointer: an image drawn with its top-left corner
// (the hot spot) at a mouse's position, after the GUI and before the fade.
// Hidden while that mouse is driven by touch: fingers need no pointer.

namespace Ambrel
{
    class Image;

    class Cursor
    {
    public:
        Cursor();
        ~Cursor();

        // Follows the combined mouse; visible.
        void Init();
        // Releases the image.
        void Deinit();

        // Releases the current image; loads the named one (null: none) with
        // the image manager from the main file manager. A name that is not
        // found leaves the cursor without an image.
        void ImageSet(const char* name);
        Image* ImageGet() const { return image; }

        // -1: the combined mouse; 0..7 a device mouse; anything else draws
        // nothing.
        void MouseIndexSet(int index) { mouseIndex = index; }
        int MouseIndexGet() const { return mouseIndex; }
        void VisibleSet(bool on) { visible = on; }
        bool VisibleCheck() const { return visible; }

        void Update(float milliseconds);
        void Draw();

    private:
        Cursor(const Cursor&);
        Cursor& operator=(const Cursor&);

        void ImageRelease();

        bool visible;
        int mouseIndex;
        Image* image;
    };
}
