#pragma once

#include "graphics/Matrix44.h"
#include "graphics/ScreenCommon.h"
#include "data/Point2F.h"
#include "data/Point2I.h"

// The renderer: OpenGL 2.0 drawing of flat rectangles, lines and textured
// quads through two fixed GLSL programs, the letterboxed projection of the
// game area into the frame buffer, and a small cache of GL state so that
// redundant calls are skipped. Colours are premultiplied in the shader and
// blended with (ONE, ONE_MINUS_SRC_ALPHA); the additive factor scales the
// written alpha, so 0 is normal blending and 1 pure addition, in one pass.
//
// Game coordinates: the game area is gameSize units, origin top-left, y down.
//
// Textured quads (for textures, images, fonts, sprites): either call
// TexturedQuadDraw, or follow the same contract by hand: ProgramSelect(true),
// ModelViewUpload(false), ColorSet, AttributesEnable(ATTRIBUTE_MASK_POSITION |
// ATTRIBUTE_MASK_TEXCOORD), bind the texture on unit 0,
// TextureParametersApply, point attribute 0 (3 floats) and 1 (2 floats) at an
// interleaved array of stride 20, draw a 4-vertex triangle strip,
// TriangleCountAdd(2).
//
// Batching: TexturedQuadDraw (and so images and sprites) and RectangleDraw
// do not draw at once. Their vertices, already moved by the current
// transform and carrying their premultiplied colour, are collected into one
// vertex array while the texture (or the lack of one) stays the same, and the
// whole run is drawn with one call when that changes, when the array is
// full, or when anything else is about to touch GL: every state-cache call
// below (ProgramSelect, ColorSet, ...), lines, FrameBegin, FrameFinish,
// DepthClear, ProjectionSet, ScreenCopy. So draw order is kept, and code that
// follows the contract above by hand needs nothing more. Code that changes GL
// state directly (blending, depth test, scissor, texture contents) calls
// BatchFlush first; the Texture class does so itself.

namespace Ambrel
{
    class Bitmap;
    class DisplayMode;
    class ScreenParameters;
    class ShaderProgramGLSL;

    class ScreenOpenGL : public ScreenCommon
    {
    public:
        // A rectangle in whole game units.
        struct Area
        {
            int x;
            int y;
            int width;
            int height;
        };

        // One vertex of a textured quad, as the textured program reads it.
        struct TexturedVertex
        {
            float x;
            float y;
            float z;
            float u;
            float v;
        };

        enum
        {
            ATTRIBUTE_POSITION = 0,
            ATTRIBUTE_TEXCOORD0 = 1,
            ATTRIBUTE_COUNT = 8,
            ATTRIBUTE_MASK_POSITION = 1,
            ATTRIBUTE_MASK_TEXCOORD = 2,
            // Attribute of the per-vertex colour in the batch programs.
            ATTRIBUTE_COLOR = 2,
            // Quads per batch (16-bit indices allow at most 16384).
            BATCH_QUAD_CAPACITY = 4096
        };

        ScreenOpenGL();
        virtual ~ScreenOpenGL();

        // The virtual chain (see Screen for the window's answers).
        void RectangleDraw(const Box2F& rect, const ColorRGBA8& color, float additiveBlending, const Box2F* clipRect) override;
        virtual bool PreparedAreaShowCheck() = 0;
        virtual bool AspectRatioKeepCheck();
        virtual Area ProjectionAreaGet();
        virtual Point2I DesktopSizeGet();
        virtual void DisplayModesGet(Table<DisplayMode>& modes);
        virtual void VisibleAreaUpdate();

        // Projection of the game area (or, in pixel space, of the frame buffer
        // one unit per pixel), letterbox scale and scissor.
        void ProjectionSet(bool pixelSpace);
        void ProjectionUpload(const Matrix44& matrix);
        // The scissor rectangle ProjectionSet uses (frame-buffer pixels, origin
        // bottom-left): the letterboxed game area, or with the prepared area
        // shown, a centred rectangle of the visible prepared area's shape.
        Area ScissorAreaGet(bool pixelSpace);
        const Matrix44& ProjectionGet() const { return projectionMatrix; }
        Point2F AspectScaleGet();
        Area PreparedAreaVisibleGet();
        Box2F PreparedAreaVisibleExactGet();

        Point2I GameSizeGet() const { return gameSize; }
        Point2I FrameBufferSizeGet() const { return frameBufferSize; }
        Area VisibleAreaGet() const { return visibleArea; }
        Box2F VisibleAreaExactGet() const { return visibleAreaExact; }
        Area PreparedAreaGet() const { return preparedArea; }
        bool ScissorDisabledCheck() const { return scissorDisabled; }
        // The rectangle of game coordinates that is actually shown (the GUI's
        // interface area, the default fade area).
        Box2F ScreenFillAreaGet();
        // A frame-buffer (client) pixel position in game coordinates.
        Point2F FrameBufferToGameConvert(const Point2F& pixel);

        // State cache.
        void ProgramSelect(bool textured, bool force = false);
        void ProgramUse(unsigned int program);
        void ModelViewUpload(bool force = false);
        void ColorSet(const ColorRGBA8& color, float additiveBlending, bool force = false);
        void AttributesEnable(int mask);
        void AttributeEnable(int index, bool on);
        // Wrap and filter parameters for the texture bound on unit 0.
        void TextureParametersApply();
        const ColorRGBA8& ColorGet() const { return color; }
        float AdditiveBlendingGet() const { return additiveBlending; }

        void FrameBegin();
        void FrameFinish();
        void DepthClear();
        void ClearColorSet(const ColorRGBA8& clearColor);
        bool FrameFinishPendingCheck() const { return frameFinishPending; }

        // Lines (engine utilities). LineDraw2D and LineDrawSubtractive nudge
        // the end points by one unit so that pixel-aligned lines cover the
        // intended pixels.
        void LineDraw(const float* point0, const float* point1, const ColorRGBA8& color, float width, float additiveBlending);
        void LineDraw2D(const float* point0, const float* point1, const ColorRGBA8& color, float width, float additiveBlending);
        void LineDrawSubtractive(const float* point0, const float* point1, const ColorRGBA8& color, float width);

        // Textured quad: four vertices in triangle-strip order (top-left,
        // bottom-left, top-right, bottom-right for an upright quad) with the
        // texture textureId, modulated by color.
        void TexturedQuadDraw(unsigned int textureId, const TexturedVertex* vertices, const ColorRGBA8& color, float additiveBlending);
        // The same for an axis-aligned rectangle with texture coordinates
        // (u0, v0) at its top-left and (u1, v1) at its bottom-right.
        void TexturedRectangleDraw(unsigned int textureId, const Box2F& rect, float u0, float v0, float u1, float v1, const ColorRGBA8& color, float additiveBlending);

        // Draws the quads collected so far (see Batching above).
        void BatchFlush()
        {
            if (batchQuadCount > 0)
            {
                BatchDraw();
            }
        }
        // The texture textureId is about to be deleted or given new
        // contents: quads collected with it are drawn first, and its wrap and
        // filter parameters are set again before it is next drawn. (Batches
        // set a texture's parameters once a frame; code that deletes textures
        // by hand and draws a new one under the same name in the same frame
        // calls this.)
        void TextureChange(unsigned int textureId);
        // For tests and benchmarks only: false draws every quad and rectangle
        // at once with its own call and the model-view uniform (the output is
        // the same, pixel for pixel). Batching is on after Init unless the
        // shader sources were replaced by the screen parameters.
        void BatchingSet(bool on);
        bool BatchingCheck() const { return batchingOn; }

        // Reads the frame buffer into an RGB8 or RGBA8 bitmap of the frame
        // buffer's size, top row first: the frame being drawn when called
        // between FrameBegin and FrameEnd, else the presented one.
        void ScreenCopy(Bitmap* screenCopy);
        // Reports a pending GL error as a warning; true when there was one.
        bool ErrorCheck(const char* label);
        // Largest square texture the driver accepts (RGBA and RGB, smaller).
        int TextureSizeMaxGet();
        int AnisotropyGet() const { return anisotropy; }
        int AnisotropyMaxGet() const { return anisotropyMax; }
        int GLSLVersionMajorGet() const { return glslVersionMajor; }
        int GLSLVersionMinorGet() const { return glslVersionMinor; }
        // Parses a shading-language version string ("1.20 Mesa ..."); anything
        // not starting with two dot-separated numbers means 1.10.
        static void GLSLVersionParse(const char* text, int* major, int* minor);

    protected:
        // One collected vertex: position after the transform, texture
        // coordinate, and the premultiplied colour the colour uniform would
        // hold ("colorModulative").
        struct BatchVertex
        {
            float x;
            float y;
            float z;
            float u;
            float v;
            float color[4];
        };

        bool Init(const ScreenParameters* parameters);
        void Deinit();

        // Adds a quad (four vertices in triangle-strip order, before the
        // transform) to the batch, drawing the batch first when it cannot
        // take it.
        void BatchQuadAdd(bool textured, unsigned int textureId, const TexturedVertex* vertices, const ColorRGBA8& color, float additiveBlending);
        void BatchDraw();
        void BatchRelease();
        void SelectedProgramRestore();

        bool frameFinishPending;
        Point2I gameSize;
        Point2I frameBufferSize;
        int scaleMode;
        bool scissorDisabled;
        Area visibleArea;
        Box2F visibleAreaExact;
        Area preparedArea;

        bool programTexturedSelected;
        ColorRGBA8 color;
        float additiveBlending;
        int anisotropy;
        int anisotropyMax;
        Matrix44 projectionMatrix;
        bool vertexAttributeEnabled[ATTRIBUTE_COUNT];
        int glslVersionMajor;
        int glslVersionMinor;
        unsigned int programCurrent;
        ShaderProgramGLSL* programTextured;
        ShaderProgramGLSL* programUntextured;
        int modelViewMatrixLocation;
        int projectionMatrixLocation;
        int colorModulativeLocation;
        int textureSizeMaxRGBA;
        int textureSizeMaxRGB;
        bool textureSizePrinted;
        bool rendererInitialized;

        // The batch programs, by BATCH_PROGRAM_* bits: copies of the built-in
        // programs for runs of one colour, and programs taking the colour per
        // vertex for runs of several. Their model-view uniform stays the
        // identity (the vertices arrive transformed).
        enum
        {
            BATCH_PROGRAM_TEXTURED = 1,
            BATCH_PROGRAM_COLOR_PER_VERTEX = 2,
            BATCH_PROGRAM_COUNT = 4
        };
        ShaderProgramGLSL* batchPrograms[BATCH_PROGRAM_COUNT];
        int batchProjectionLocation[BATCH_PROGRAM_COUNT];
        int batchColorLocation[BATCH_PROGRAM_COUNT];
        bool batchProjectionDirty[BATCH_PROGRAM_COUNT];
        // The colour uniform of the one-colour programs, as last set.
        float batchProgramColor[BATCH_PROGRAM_COUNT][4];
        bool batchProgramColorKnown[BATCH_PROGRAM_COUNT];
        // The collected quads: vertices, indices and what they share.
        BatchVertex* batchVertices;
        unsigned short* batchIndices;
        int batchQuadCount;
        bool batchColorVaries;
        bool batchTextured;
        unsigned int batchTextureId;
        bool batchingAvailable;
        bool batchingOn;
        // The colour uniform no longer holds color / additiveBlending (a
        // batched draw changed them without uploading).
        bool colorUniformStale;
        // The colour of the last quad added, premultiplied.
        ColorRGBA8 batchColor;
        float batchAdditiveBlending;
        float batchColorModulative[4];
        // One bit per texture name below TEXTURE_PARAMETERS_NAME_LIMIT: its
        // wrap and filter parameters were set this frame (higher names get
        // them at every batch).
        enum
        {
            TEXTURE_PARAMETERS_NAME_LIMIT = 4096
        };
        unsigned char textureParametersSet[TEXTURE_PARAMETERS_NAME_LIMIT / 8];
    };
}
