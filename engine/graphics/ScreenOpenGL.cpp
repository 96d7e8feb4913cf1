/*
 * Implements the OpenGL 2.0 renderer behind the screen. It builds GLSL programs for textured and
 * untextured drawing and caches GL state (current program, uniform locations, enabled attribute
 * arrays, colour, projection) to skip redundant calls. It maps the game area onto the frame buffer
 * with an orthographic projection and a centred scissor box. Rectangles and quads either go
 * straight to glDrawArrays or, while batching is on, are transformed on the CPU into a shared
 * vertex array that BatchDraw sends in one glDrawElements call with one of four batch programs.
 * Almost every state-changing method calls BatchFlush before touching GL, and
 * SelectedProgramRestore makes the selected built-in program current again after a batch program
 * was used. Init must run with a current context and before any drawing; Deinit frees the programs
 * and the batch buffers.
 */
#include "graphics/ScreenOpenGL.h"

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "graphics/Bitmap.h"
#include "graphics/DisplayMode.h"
#include "graphics/ScreenParameters.h"
#include "graphics/ShaderProgramGLSL.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        // GLSL 1.10, the shading language of OpenGL 2.0; the #define lines let the bodies write
        // varyingPosition and fragmentColor for the built-in outputs.
        const char* const texturedVertexShaderSourceBuiltIn =
            "#version 110\n"
            "attribute vec3 attributePosition;\n"
            "attribute vec2 attributeTexCoord0;\n"
            "#define varyingPosition gl_Position\n"
            "varying vec2 varyingTexCoord0;\n"
            "uniform mat4 modelViewMatrix;\n"
            "uniform mat4 projectionMatrix;\n"
            "void main()\n"
            "{\n"
            "   varyingTexCoord0 = attributeTexCoord0;\n"
            "   varyingPosition = (projectionMatrix * modelViewMatrix) * vec4(attributePosition, 1.0);\n"
            "}";

        const char* const texturedFragmentShaderSourceBuiltIn =
            "#version 110\n"
            "varying vec2 varyingTexCoord0;\n"
            "#define fragmentColor gl_FragColor\n"
            "uniform vec4 colorModulative;\n"
            "uniform sampler2D diffuseTexture;\n"
            "void main()\n"
            "{\n"
            "   fragmentColor = colorModulative * texture2D(diffuseTexture, varyingTexCoord0);\n"
            "}";

        const char* const untexturedVertexShaderSourceBuiltIn =
            "#version 110\n"
            "attribute vec3 attributePosition;\n"
            "#define varyingPosition gl_Position\n"
            "uniform mat4 modelViewMatrix;\n"
            "uniform mat4 projectionMatrix;\n"
            "void main()\n"
            "{\n"
            "   varyingPosition = (projectionMatrix * modelViewMatrix) * vec4(attributePosition, 1.0);\n"
            "}";

        const char* const untexturedFragmentShaderSourceBuiltIn =
            "#version 110\n"
            "#define fragmentColor gl_FragColor\n"
            "uniform vec4 colorModulative;\n"
            "void main()\n"
            "{\n"
            "   fragmentColor = colorModulative;\n"
            "}";

        // The batch programs for runs of several colours: the built-in ones
        // with the colour taken per vertex instead of from the uniform (all
        // four corners of a quad carry the same colour, which the
        // interpolation hands on unchanged). The position is computed by the
        // same expression, with the model-view uniform left at the identity
        // (the vertices arrive transformed), so that it rounds as it does for
        // a quad drawn alone.
        const char* const batchTexturedVertexShaderSource =
            "#version 110\n"
            "attribute vec3 attributePosition;\n"
            "attribute vec2 attributeTexCoord0;\n"
            "attribute vec4 attributeColor;\n"
            "varying vec2 varyingTexCoord0;\n"
            "varying vec4 varyingColor;\n"
            "uniform mat4 modelViewMatrix;\n"
            "uniform mat4 projectionMatrix;\n"
            "void main()\n"
            "{\n"
            "   varyingTexCoord0 = attributeTexCoord0;\n"
            "   varyingColor = attributeColor;\n"
            "   gl_Position = (projectionMatrix * modelViewMatrix) * vec4(attributePosition, 1.0);\n"
            "}";

        const char* const batchTexturedFragmentShaderSource =
            "#version 110\n"
            "varying vec2 varyingTexCoord0;\n"
            "varying vec4 varyingColor;\n"
            "uniform sampler2D diffuseTexture;\n"
            "void main()\n"
            "{\n"
            "   gl_FragColor = varyingColor * texture2D(diffuseTexture, varyingTexCoord0);\n"
            "}";

        const char* const batchUntexturedVertexShaderSource =
            "#version 110\n"
            "attribute vec3 attributePosition;\n"
            "attribute vec4 attributeColor;\n"
            "varying vec4 varyingColor;\n"
            "uniform mat4 modelViewMatrix;\n"
            "uniform mat4 projectionMatrix;\n"
            "void main()\n"
            "{\n"
            "   varyingColor = attributeColor;\n"
            "   gl_Position = (projectionMatrix * modelViewMatrix) * vec4(attributePosition, 1.0);\n"
            "}";

        const char* const batchUntexturedFragmentShaderSource =
            "#version 110\n"
            "varying vec4 varyingColor;\n"
            "void main()\n"
            "{\n"
            "   gl_FragColor = varyingColor;\n"
            "}";

        // The colour uniform's value: premultiplied, the alpha scaled down by
        // the additive factor.
        void ColorModulativeCompute(const ColorRGBA8& color, float additiveBlending, float* out)
        {
            // Premultiplied: colour (255, 128, 0, 128) with additive 0 gives a ≈ 0.502 and out ≈
            // (0.502, 0.252, 0, 0.502). With additive 1 the rgb stays the same but the alpha
            // becomes 0, so the GL_ONE, GL_ONE_MINUS_SRC_ALPHA blend adds the colour onto the
            // destination.
            float a = color.alpha / 255.0f;
            out[0] = (color.red / 255.0f) * a;
            out[1] = (color.green / 255.0f) * a;
            out[2] = (color.blue / 255.0f) * a;
            out[3] = (1.0f - additiveBlending) * a;
        }

        // Intersection of two rectangles; false when they do not overlap.
        bool BoxOverlapGet(const Box2F& a, const Box2F& b, Box2F& out)
        {
            float left = (a.x > b.x) ? a.x : b.x;
            float top = (a.y > b.y) ? a.y : b.y;
            float right = ((a.x + a.width) < (b.x + b.width)) ? (a.x + a.width) : (b.x + b.width);
            float bottom = ((a.y + a.height) < (b.y + b.height)) ? (a.y + a.height) : (b.y + b.height);
            // Rectangles that only touch, such as one ending at x = 10 and another starting at x =
            // 10, count as not overlapping because right <= left.
            if ((right <= left) || (bottom <= top))
            {
                return false;
            }
            out = Box2F(left, top, right - left, bottom - top);
            return true;
        }

        // Compiles both stages, binds the attribute names to the fixed ATTRIBUTE_ locations before
        // Link so the link uses them, and returns the program even when compiling or linking
        // failed; only the optional built flag reports success. The caller owns the result and
        // frees it with ProgramDelete.
        ShaderProgramGLSL* ProgramCreate(const char* vertexSource, const char* fragmentSource, bool textured, bool colorPerVertex = false, bool* built = nullptr)
        {
            ShaderProgramGLSL* program = AMBREL_NEW(HEAP_DEFAULT) ShaderProgramGLSL;
            program->Init(nullptr, 0);
            program->SourceAdd(ShaderProgramGLSL::SHADER_TYPE_VERTEX, vertexSource);
            program->SourceAdd(ShaderProgramGLSL::SHADER_TYPE_FRAGMENT, fragmentSource);
            bool compiled = program->Compile();
            program->AttributeLocationBind("attributePosition", ScreenOpenGL::ATTRIBUTE_POSITION);
            if (textured)
            {
                program->AttributeLocationBind("attributeTexCoord0", ScreenOpenGL::ATTRIBUTE_TEXCOORD0);
            }
            if (colorPerVertex)
            {
                program->AttributeLocationBind("attributeColor", ScreenOpenGL::ATTRIBUTE_COLOR);
            }
            bool linked = program->Link();
            if (built)
            {
                *built = compiled && linked;
            }
            return program;
        }

        void ProgramDelete(ShaderProgramGLSL*& program)
        {
            // Calls Deinit, then deletes, then nulls the caller's pointer, so a second call on the
            // same pointer does nothing.
            if (program)
            {
                program->Deinit();
                delete program;
                program = nullptr;
            }
        }
    }

    ScreenOpenGL::ScreenOpenGL()
    {
        frameFinishPending = false;
        // Until the screen sets real sizes, a 1024×768 game is mapped one to one onto a 1024×768
        // frame buffer.
        gameSize = Point2I(1024, 768);
        frameBufferSize = Point2I(1024, 768);
        scaleMode = 1;
        scissorDisabled = false;
        visibleArea.x = 0;
        visibleArea.y = 0;
        visibleArea.width = 1024;
        visibleArea.height = 768;
        visibleAreaExact = Box2F(0.0f, 0.0f, 1024.0f, 768.0f);
        preparedArea = visibleArea;
        programTexturedSelected = false;
        color = ColorRGBA8(255, 255, 255, 255);
        additiveBlending = 0.0f;
        anisotropy = 1;
        anisotropyMax = 1;
        projectionMatrix.IdentitySet();
        for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        {
            vertexAttributeEnabled[i] = false;
        }
        glslVersionMajor = 1;
        glslVersionMinor = 10;
        programCurrent = 0;
        programTextured = nullptr;
        programUntextured = nullptr;
        modelViewMatrixLocation = -1;
        projectionMatrixLocation = -1;
        colorModulativeLocation = -1;
        textureSizeMaxRGBA = 0;
        textureSizeMaxRGB = 0;
        textureSizePrinted = false;
        rendererInitialized = false;
        for (int i = 0; i < BATCH_PROGRAM_COUNT; i++)
        {
            batchPrograms[i] = nullptr;
            batchProjectionLocation[i] = -1;
            batchColorLocation[i] = -1;
            batchProjectionDirty[i] = true;
            batchProgramColorKnown[i] = false;
        }
        batchColorVaries = false;
        batchVertices = nullptr;
        batchIndices = nullptr;
        batchQuadCount = 0;
        batchTextured = false;
        batchTextureId = 0;
        batchingAvailable = false;
        batchingOn = false;
        colorUniformStale = false;
        batchColor = ColorRGBA8(255, 255, 255, 255);
        batchAdditiveBlending = 0.0f;
        // batchColorModulative always matches batchColor and batchAdditiveBlending; BatchQuadAdd
        // recomputes it only when either one changes.
        ColorModulativeCompute(batchColor, batchAdditiveBlending, batchColorModulative);
        memset(textureParametersSet, 0, sizeof(textureParametersSet));
    }

    ScreenOpenGL::~ScreenOpenGL()
    {
    }

    void ScreenOpenGL::GLSLVersionParse(const char* text, int* major, int* minor)
    {
        int majorRead = 0;
        int minorRead = 0;
        // Reads "major.minor" from the start of the text, so "4.60 extra" gives 4 and 60. Null or
        // unparsable text falls back to 1.10.
        if (!text || (sscanf(text, "%d.%d", &majorRead, &minorRead) < 2))
        {
            majorRead = 1;
            minorRead = 10;
        }
        *major = majorRead;
        *minor = minorRead;
    }

    bool ScreenOpenGL::Init(const ScreenParameters* parameters)
    {
        // epoxy_gl_version reports the version times ten, so 2.0 is 20. Both checks only print an
        // error; Init goes on either way.
        if (epoxy_gl_version() < 20)
        {
            ErrorPrintf("OpenGL 2.0 does not seem to be supported by this system.  You may need to update your graphics drivers to use this software.\n");
        }
        // TextureSizeMaxGet also fills textureSizeMaxRGBA and textureSizeMaxRGB and prints the
        // limits once. A result below 1024 means no 1024×1024 texture in both formats.
        if (TextureSizeMaxGet() <= 1023)
        {
            ErrorPrintf("This system does not seem to support the required texture size (%dx%d).You may need to update your graphics drivers to use this software.\n", 1024, 1024);
        }
        GLSLVersionParse(reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)), &glslVersionMajor, &glslVersionMinor);

        anisotropyMax = 1;
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        {
            GLfloat maximum = 1.0f;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
            // Rounded to the nearest integer and never below 1: a maximum of 16.0 gives 16, and
            // 0.4 gives 1.
            int rounded = (int)floorf(maximum + 0.5f);
            anisotropyMax = (rounded > 1) ? rounded : 1;
        }
        anisotropy = anisotropyMax;

        // Disables every attribute array in GL and in the cache together, so the cache starts in
        // step with the context.
        for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        {
            vertexAttributeEnabled[i] = false;
            glDisableVertexAttribArray((GLuint)i);
        }
        programTexturedSelected = false;
        programCurrent = 0;
        ClearColorSet(ColorRGBA8(0, 0, 0, 255));
        projectionMatrix.IdentitySet();

        // Each null source falls back to its own built-in stage, so one stage can be replaced
        // while the other stays built in.
        const char* texturedVertex = parameters->texturedVertexShaderSource ? parameters->texturedVertexShaderSource : texturedVertexShaderSourceBuiltIn;
        const char* texturedFragment = parameters->texturedFragmentShaderSource ? parameters->texturedFragmentShaderSource : texturedFragmentShaderSourceBuiltIn;
        const char* untexturedVertex = parameters->untexturedVertexShaderSource ? parameters->untexturedVertexShaderSource : untexturedVertexShaderSourceBuiltIn;
        const char* untexturedFragment = parameters->untexturedFragmentShaderSource ? parameters->untexturedFragmentShaderSource : untexturedFragmentShaderSourceBuiltIn;
        programTextured = ProgramCreate(texturedVertex, texturedFragment, true);
        programUntextured = ProgramCreate(untexturedVertex, untexturedFragment, false);

        // Replaced shaders may read the model-view or the colour uniform in
        // their own ways, which the batch programs cannot follow: such a
        // screen draws every quad alone.
        batchQuadCount = 0;
        colorUniformStale = false;
        memset(textureParametersSet, 0, sizeof(textureParametersSet));
        // Replacing any one of the four sources is enough to leave batching unavailable.
        bool shadersReplaced = parameters->texturedVertexShaderSource || parameters->texturedFragmentShaderSource ||
                               parameters->untexturedVertexShaderSource || parameters->untexturedFragmentShaderSource;
        batchingAvailable = false;
        if (!shadersReplaced)
        {
            struct Sources
            {
                const char* vertex;
                const char* fragment;
            };
            // Entries 0 and 1 are copies of the built-in untextured and textured programs, and 2
            // and 3 their per-vertex-colour versions. Index i is read through the BATCH_PROGRAM_
            // bits both here and in BatchDraw.
            const Sources sources[BATCH_PROGRAM_COUNT] = {
                { untexturedVertexShaderSourceBuiltIn, untexturedFragmentShaderSourceBuiltIn },
                { texturedVertexShaderSourceBuiltIn, texturedFragmentShaderSourceBuiltIn },
                { batchUntexturedVertexShaderSource, batchUntexturedFragmentShaderSource },
                { batchTexturedVertexShaderSource, batchTexturedFragmentShaderSource },
            };
            batchingAvailable = true;
            for (int i = 0; i < BATCH_PROGRAM_COUNT; i++)
            {
                bool built = false;
                bool textured = (i & BATCH_PROGRAM_TEXTURED) != 0;
                batchPrograms[i] = ProgramCreate(sources[i].vertex, sources[i].fragment, textured, (i & BATCH_PROGRAM_COLOR_PER_VERTEX) != 0, &built);
                unsigned int name = batchPrograms[i]->ProgramGet();
                // A program that failed to build, or has no GL name, makes batching unavailable.
                // The loop still creates the rest, so BatchRelease can delete every entry.
                batchingAvailable = batchingAvailable && built && name;
                batchProjectionDirty[i] = true;
                batchProgramColorKnown[i] = false;
                batchProjectionLocation[i] = -1;
                batchColorLocation[i] = -1;
                if (!built || !name)
                {
                    continue;
                }
                batchProjectionLocation[i] = glGetUniformLocation(name, "projectionMatrix");
                batchColorLocation[i] = glGetUniformLocation(name, "colorModulative");
                // The model-view stays the identity; the sampler reads unit 0.
                glUseProgram(name);
                Matrix44 identity;
                identity.IdentitySet();
                int location = glGetUniformLocation(name, "modelViewMatrix");
                if (location != -1)
                {
                    glUniformMatrix4fv(location, 1, GL_FALSE, identity.m);
                }
                location = glGetUniformLocation(name, "diffuseTexture");
                if (location != -1)
                {
                    glUniform1i(location, 0);
                }
            }
            // Indices are unsigned short, so BATCH_QUAD_CAPACITY * 4 vertices must not exceed
            // 65536 or the base values wrap.
            batchVertices = AMBREL_NEW(heapId) BatchVertex[BATCH_QUAD_CAPACITY * 4];
            batchIndices = AMBREL_NEW(heapId) unsigned short[BATCH_QUAD_CAPACITY * 6];
            batchingAvailable = batchingAvailable && batchVertices && batchIndices;
            if (batchIndices)
            {
                // Each quad as the two triangles its strip makes: (0, 1, 2), (2, 1, 3).
                for (int i = 0; i < BATCH_QUAD_CAPACITY; i++)
                {
                    // Quad 2 has base 8 and indices 8, 9, 10, 10, 9, 11.
                    unsigned short base = (unsigned short)(i * 4);
                    unsigned short* index = batchIndices + i * 6;
                    index[0] = base;
                    index[1] = (unsigned short)(base + 1);
                    index[2] = (unsigned short)(base + 2);
                    index[3] = (unsigned short)(base + 2);
                    index[4] = (unsigned short)(base + 1);
                    index[5] = (unsigned short)(base + 3);
                }
            }
            glUseProgram(0);
            if (!batchingAvailable)
            {
                // On any failure, the programs and arrays built so far are freed and batching
                // stays off, so every draw takes the direct path.
                BatchRelease();
            }
        }
        batchingOn = batchingAvailable;

        glEnable(GL_BLEND);
        // Premultiplied-alpha blending, matching ColorModulativeCompute. LineDrawSubtractive puts
        // this state back after its own blend.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        rendererInitialized = true;
        // rendererInitialized is set first, then ProjectionSet makes the textured program current
        // with force, which loads its uniform locations and uploads colour, model-view and
        // projection before the first draw.
        ProjectionSet(false);
        return true;
    }

    void ScreenOpenGL::Deinit()
    {
        if (!rendererInitialized)
        {
            return;
        }
        // Cleared first, so a second Deinit returns at once.
        rendererInitialized = false;
        // The window goes away: what was collected is not drawn.
        batchQuadCount = 0;
        glUseProgram(0);
        programCurrent = 0;
        ProgramDelete(programTextured);
        ProgramDelete(programUntextured);
        BatchRelease();
        glDisableVertexAttribArray(ATTRIBUTE_COLOR);
        for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        {
            vertexAttributeEnabled[i] = false;
        }
        frameFinishPending = false;
    }

    int ScreenOpenGL::TextureSizeMaxGet()
    {
        GLint sizeMax = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &sizeMax);
        bool print = !textureSizePrinted;
        textureSizePrinted = true;
        if (print)
        {
            DebugPrintf("GL_MAX_TEXTURE_SIZE: %d\n", (int)sizeMax);
        }
        // The smallest power of two not below GL_MAX_TEXTURE_SIZE, capped at 2^30: 8192 stays
        // 8192, and 5000 becomes 8192.
        int start = 1;
        while ((start < sizeMax) && (start < (1 << 30)))
        {
            start <<= 1;
        }
        const GLenum formats[2] = { GL_RGBA, GL_RGB };
        int results[2] = { 0, 0 };
        for (int f = 0; f < 2; f++)
        {
            int size = start;
            // Halves the size until the proxy accepts a square level 0; a refused proxy reports
            // width 0. If 8192 is refused and 4096 accepted, the result is 4096. It is 0 when
            // every size is refused.
            while (size > 0)
            {
                glTexImage2D(GL_PROXY_TEXTURE_2D, 0, (GLint)formats[f], size, size, 0, formats[f], GL_UNSIGNED_BYTE, nullptr);
                GLint width = 0;
                glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
                if (width != 0)
                {
                    break;
                }
                size >>= 1;
            }
            results[f] = size;
        }
        textureSizeMaxRGBA = results[0];
        textureSizeMaxRGB = results[1];
        if (print)
        {
            DebugPrintf("Max square LOD level 0 32-bit texture size: %d\n", textureSizeMaxRGBA);
            DebugPrintf("Max square LOD level 0 24-bit texture size: %d\n", textureSizeMaxRGB);
        }
        // The smaller of the two, so the result holds for both RGB and RGBA textures.
        return (textureSizeMaxRGBA < textureSizeMaxRGB) ? textureSizeMaxRGBA : textureSizeMaxRGB;
    }

    bool ScreenOpenGL::AspectRatioKeepCheck()
    {
        // Base version: the aspect is not kept, so VisibleAreaUpdate, ProjectionSet,
        // ScissorAreaGet and FrameBufferToGameConvert call AspectScaleGet only when an override
        // returns true.
        return false;
    }

    ScreenOpenGL::Area ScreenOpenGL::ProjectionAreaGet()
    {
        Area area;
        area.x = 0;
        area.y = 0;
        area.width = gameSize.x;
        area.height = gameSize.y;
        return area;
    }

    Point2I ScreenOpenGL::DesktopSizeGet()
    {
        // (0, 0) stands for an unknown desktop; AspectScaleGet then returns (1, 1) because of the
        // zero height.
        return Point2I(0, 0);
    }

    void ScreenOpenGL::DisplayModesGet(Table<DisplayMode>& modes)
    {
        (void)modes;
    }

    Point2F ScreenOpenGL::AspectScaleGet()
    {
        Point2I desktopSize = DesktopSizeGet();
        AMBREL_ASSERT(desktopSize.y);
        AMBREL_ASSERT(gameSize.y);
        // A zero height returns the identity scale instead of dividing by zero.
        if ((desktopSize.y == 0) || (gameSize.y == 0))
        {
            return Point2F(1.0f, 1.0f);
        }
        float desktopAspectRatio = (float)desktopSize.x / (float)desktopSize.y;
        float gameAspectRatio = (float)gameSize.x / (float)gameSize.y;
        AMBREL_ASSERT(desktopAspectRatio);
        AMBREL_ASSERT(gameAspectRatio);
        return DisplayMode::AspectScaleCompute(desktopSize, gameSize);
    }

    void ScreenOpenGL::VisibleAreaUpdate()
    {
        // The visible area is the game area divided by the aspect scale, then centred. For a
        // 1024×768 game with scale (0.75, 1), the width is 1365.33 and x = (1024 - 1365.33) / 2 =
        // -170.67. The integer area is rounded inward: x = ceil(-170.67) = -170, the right edge is
        // floor(1194.67) = 1194, and the width is 1364.
        Point2F g((float)gameSize.x, (float)gameSize.y);
        if (AspectRatioKeepCheck())
        {
            Point2F scale = AspectScaleGet();
            if ((scale.x != 0.0f) && (scale.y != 0.0f))
            {
                g.x /= scale.x;
                g.y /= scale.y;
            }
        }
        visibleAreaExact = Box2F(((float)gameSize.x - g.x) / 2.0f, ((float)gameSize.y - g.y) / 2.0f, g.x, g.y);
        visibleArea.x = (int)ceilf(visibleAreaExact.x);
        visibleArea.y = (int)ceilf(visibleAreaExact.y);
        visibleArea.width = (int)floorf(visibleAreaExact.x + visibleAreaExact.width) - visibleArea.x;
        visibleArea.height = (int)floorf(visibleAreaExact.y + visibleAreaExact.height) - visibleArea.y;
    }

    ScreenOpenGL::Area ScreenOpenGL::PreparedAreaVisibleGet()
    {
        // The overlap of the prepared and visible areas in integer game units. When they do not
        // overlap, the whole game area is returned instead of an empty one.
        int left = (preparedArea.x > visibleArea.x) ? preparedArea.x : visibleArea.x;
        int top = (preparedArea.y > visibleArea.y) ? preparedArea.y : visibleArea.y;
        int preparedRight = preparedArea.x + preparedArea.width;
        int preparedBottom = preparedArea.y + preparedArea.height;
        int visibleRight = visibleArea.x + visibleArea.width;
        int visibleBottom = visibleArea.y + visibleArea.height;
        int right = (preparedRight < visibleRight) ? preparedRight : visibleRight;
        int bottom = (preparedBottom < visibleBottom) ? preparedBottom : visibleBottom;
        Area area;
        if ((right > left) && (bottom > top))
        {
            area.x = left;
            area.y = top;
            area.width = right - left;
            area.height = bottom - top;
        }
        else
        {
            area.x = 0;
            area.y = 0;
            area.width = gameSize.x;
            area.height = gameSize.y;
        }
        return area;
    }

    Box2F ScreenOpenGL::PreparedAreaVisibleExactGet()
    {
        Box2F prepared((float)preparedArea.x, (float)preparedArea.y, (float)preparedArea.width, (float)preparedArea.height);
        Box2F overlap;
        if (BoxOverlapGet(prepared, visibleAreaExact, overlap))
        {
            return overlap;
        }
        return Box2F(0.0f, 0.0f, (float)gameSize.x, (float)gameSize.y);
    }

    Box2F ScreenOpenGL::ScreenFillAreaGet()
    {
        // Without a scissor the whole visible area can be filled. With the prepared area shown,
        // only its visible part is used; otherwise the game area is used.
        if (ScissorDisabledCheck())
        {
            return VisibleAreaExactGet();
        }
        if (PreparedAreaShowCheck())
        {
            return PreparedAreaVisibleExactGet();
        }
        return Box2F(0.0f, 0.0f, (float)gameSize.x, (float)gameSize.y);
    }

    Point2F ScreenOpenGL::FrameBufferToGameConvert(const Point2F& pixel)
    {
        Area r = ProjectionAreaGet();
        Point2F q(pixel.x, pixel.y);
        // Pixel to game: scale by the projection area over the frame buffer, then offset. With a
        // 2048×1536 frame buffer over a 1024×768 area at (0, 0), pixel (100, 50) becomes (50, 25).
        // A zero-sized frame buffer leaves the pixel as it is.
        if ((frameBufferSize.x != 0) && (frameBufferSize.y != 0))
        {
            q.x = pixel.x * ((float)r.width / (float)frameBufferSize.x) + (float)r.x;
            q.y = pixel.y * ((float)r.height / (float)frameBufferSize.y) + (float)r.y;
        }
        if (AspectRatioKeepCheck())
        {
            Point2F half((float)r.width / 2.0f, (float)r.height / 2.0f);
            Point2F s = AspectScaleGet();
            if ((s.x != 0.0f) && (s.y != 0.0f))
            {
                // Undoes the clip scale about the centre of the area: with s.x = 0.75, a point 100
                // units right of centre moves to 133.33 units right.
                q.x = half.x + (q.x - half.x) / s.x;
                q.y = half.y + (q.y - half.y) / s.y;
            }
        }
        return q;
    }

    void ScreenOpenGL::ProjectionSet(bool pixelSpace)
    {
        // The forced select makes the textured program current and reloads its uniform locations.
        // Then the colour is reset to opaque white with no additive part.
        ProgramSelect(true, true);
        ColorSet(ColorRGBA8(255, 255, 255, 255), 0.0f, false);
        glViewport(0, 0, frameBufferSize.x, frameBufferSize.y);

        bool keep = AspectRatioKeepCheck() && !pixelSpace;
        // In pixel space, or without aspect keeping, the clip scale stays (1, 1).
        Point2F scale(1.0f, 1.0f);
        if (keep)
        {
            scale = AspectScaleGet();
        }

        Matrix44 ortho;
        if (!pixelSpace)
        {
            Area r = ProjectionAreaGet();
            ortho.OrthographicSet((float)r.x, (float)(r.x + r.width), (float)(r.y + r.height), (float)r.y, -1.0f, 1.0f);
        }
        else
        {
            ortho.OrthographicSet(0.0f, (float)frameBufferSize.x, (float)frameBufferSize.y, 0.0f, -1.0f, 1.0f);
        }
        ortho.ClipScale(scale.x, scale.y);
        ProjectionUpload(ortho);

        if (scissorDisabled)
        {
            glDisable(GL_SCISSOR_TEST);
        }
        else
        {
            Area scissor = ScissorAreaGet(pixelSpace);
            glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
            glEnable(GL_SCISSOR_TEST);
        }
        // Depth writes and the depth test stay off for 2D drawing; FrameBegin and DepthClear turn
        // writes on only around their clears.
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
    }

    ScreenOpenGL::Area ScreenOpenGL::ScissorAreaGet(bool pixelSpace)
    {
        // The scissor is a centred box in frame-buffer pixels whose size fractions e shrink only
        // while the aspect is kept.
        bool keep = AspectRatioKeepCheck() && !pixelSpace;
        Point2F e(1.0f, 1.0f);
        if (keep)
        {
            e = AspectScaleGet();
        }
        if (keep && PreparedAreaShowCheck())
        {
            // With the prepared area shown, the fractions come from the visible prepared area's
            // aspect against the desktop's, scaled so the larger one is 1. A 1024×768 area (1.333)
            // on a 1920×1080 desktop (1.778) gives e = (0.75, 1). A 1920×1080 frame buffer then
            // gets a 1440×1080 box at (240, 0).
            e = Point2F(1.0f, 1.0f);
            Point2I desktopSize = DesktopSizeGet();
            Area preparedAreaVisible = PreparedAreaVisibleGet();
            AMBREL_ASSERT(desktopSize.y);
            AMBREL_ASSERT(preparedAreaVisible.height);
            if ((desktopSize.y != 0) && (preparedAreaVisible.height != 0))
            {
                float desktopAspectRatio = (float)desktopSize.x / (float)desktopSize.y;
                float preparedAreaVisibleAspectRatio = (float)preparedAreaVisible.width / (float)preparedAreaVisible.height;
                AMBREL_ASSERT(desktopAspectRatio);
                AMBREL_ASSERT(preparedAreaVisibleAspectRatio);
                if (desktopAspectRatio != 0.0f)
                {
                    e.x = preparedAreaVisibleAspectRatio / desktopAspectRatio;
                }
                float larger = (e.x > e.y) ? e.x : e.y;
                if (larger > 0.0f)
                {
                    e.x /= larger;
                    e.y /= larger;
                }
            }
        }
        Area scissor;
        scissor.width = (int)floorf((float)frameBufferSize.x * e.x);
        scissor.height = (int)floorf((float)frameBufferSize.y * e.y);
        scissor.x = (int)ceilf((float)(frameBufferSize.x - scissor.width) / 2.0f);
        scissor.y = (int)ceilf((float)(frameBufferSize.y - scissor.height) / 2.0f);
        return scissor;
    }

    void ScreenOpenGL::ProjectionUpload(const Matrix44& matrix)
    {
        BatchFlush();
        SelectedProgramRestore();
        // The batch programs' projection flags are raised only when the matrix really changes, so
        // re-uploading the same projection does not make BatchDraw send it again.
        if (memcmp(matrix.m, projectionMatrix.m, sizeof(projectionMatrix.m)) != 0)
        {
            for (int i = 0; i < BATCH_PROGRAM_COUNT; i++)
            {
                batchProjectionDirty[i] = true;
            }
        }
        projectionMatrix = matrix;
        // Sent only to the selected built-in program, which SelectedProgramRestore has just made
        // current; batch programs get it in BatchDraw.
        if (projectionMatrixLocation != -1)
        {
            glUniformMatrix4fv(projectionMatrixLocation, 1, GL_FALSE, projectionMatrix.m);
        }
    }

    void ScreenOpenGL::ProgramSelect(bool textured, bool force)
    {
        BatchFlush();
        ShaderProgramGLSL* selected = textured ? programTextured : programUntextured;
        unsigned int selectedName = selected ? selected->ProgramGet() : 0;
        // Returns early when the same kind of program is already selected and current. A batch
        // program being current, or force, makes it rebind.
        if (!force && (textured == programTexturedSelected) && (programCurrent == selectedName))
        {
            return;
        }
        programTexturedSelected = textured;
        ProgramUse(selectedName);
        if (selected)
        {
            modelViewMatrixLocation = selected->UniformLocationGet("modelViewMatrix");
            projectionMatrixLocation = selected->UniformLocationGet("projectionMatrix");
            colorModulativeLocation = selected->UniformLocationGet("colorModulative");
        }
        else
        {
            modelViewMatrixLocation = -1;
            projectionMatrixLocation = -1;
            colorModulativeLocation = -1;
        }
        // Each GL program keeps its own uniform values, so after a switch the cached colour,
        // model-view and projection are uploaded to the new one.
        ColorSet(color, additiveBlending, true);
        ModelViewUpload(true);
        ProjectionUpload(projectionMatrix);
        if (textured && selected)
        {
            int sampler = selected->UniformLocationGet("diffuseTexture");
            if (sampler != -1)
            {
                glUniform1i(sampler, 0);
            }
        }
    }

    void ScreenOpenGL::ProgramUse(unsigned int program)
    {
        BatchFlush();
        if (program != programCurrent)
        {
            programCurrent = program;
            glUseProgram(program);
        }
    }

    void ScreenOpenGL::ColorSet(const ColorRGBA8& colorNew, float additiveBlendingNew, bool force)
    {
        BatchFlush();
        SelectedProgramRestore();
        // colorUniformStale forces the upload after BatchQuadAdd changed color without touching
        // the uniform.
        if (!force && !colorUniformStale && (colorNew == color) && (additiveBlendingNew == additiveBlending))
        {
            return;
        }
        color = colorNew;
        additiveBlending = additiveBlendingNew;
        colorUniformStale = false;
        if (colorModulativeLocation != -1)
        {
            float modulative[4];
            ColorModulativeCompute(color, additiveBlending, modulative);
            glUniform4f(colorModulativeLocation, modulative[0], modulative[1], modulative[2], modulative[3]);
        }
    }

    void ScreenOpenGL::ModelViewUpload(bool force)
    {
        BatchFlush();
        SelectedProgramRestore();
        // modelViewDirty is set by every ScreenCommon transform change and cleared here, once per
        // upload.
        if (!modelViewDirty && !force)
        {
            return;
        }
        modelViewDirty = false;
        if (modelViewMatrixLocation != -1)
        {
            Matrix44 modelView;
            modelView.FromMatrix43Set(MatrixGet());
            glUniformMatrix4fv(modelViewMatrixLocation, 1, GL_FALSE, modelView.m);
        }
    }

    void ScreenOpenGL::AttributesEnable(int mask)
    {
        AttributeEnable(ATTRIBUTE_POSITION, (mask & ATTRIBUTE_MASK_POSITION) != 0);
        AttributeEnable(ATTRIBUTE_TEXCOORD0, (mask & ATTRIBUTE_MASK_TEXCOORD) != 0);
        // The batch's colour array is not part of this contract.
        AttributeEnable(ATTRIBUTE_COLOR, false);
    }

    void ScreenOpenGL::AttributeEnable(int index, bool on)
    {
        BatchFlush();
        // Out-of-range indices are ignored. The cache skips GL calls when the state is already as
        // asked.
        if ((index < 0) || (index >= ATTRIBUTE_COUNT))
        {
            return;
        }
        if (vertexAttributeEnabled[index] == on)
        {
            return;
        }
        vertexAttributeEnabled[index] = on;
        if (on)
        {
            glEnableVertexAttribArray((GLuint)index);
        }
        else
        {
            glDisableVertexAttribArray((GLuint)index);
        }
    }

    void ScreenOpenGL::TextureParametersApply()
    {
        // Applies to whatever texture is bound to GL_TEXTURE_2D. TexturedQuadDraw applies it on
        // every draw, BatchDraw once per texture per frame through textureParametersSet.
        BatchFlush();
        // OpenGL 2.0 is required, so the 1.2 edge clamp is always there.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }

    void ScreenOpenGL::FrameBegin()
    {
        BatchFlush();
        // A second FrameBegin before FrameFinish does nothing more.
        if (frameFinishPending)
        {
            return;
        }
        // Resetting the bits makes each texture get its wrap and filter again at its first batched
        // draw of the frame.
        memset(textureParametersSet, 0, sizeof(textureParametersSet));
        frameFinishPending = true;
        // The count of the frame just ended goes into the maximum before it is reset.
        if (triangleCount > triangleCountMax)
        {
            triangleCountMax = triangleCount;
        }
        triangleCount = 0;
        // The whole frame buffer, bars included, is cleared.
        GLboolean scissorOn = GL_FALSE;
        GLboolean depthWrite = GL_FALSE;
        glGetBooleanv(GL_SCISSOR_TEST, &scissorOn);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
        // glClear obeys the scissor box and the depth mask, so both are read from GL, opened for
        // the clear and put back as they were.
        if (scissorOn)
        {
            glDisable(GL_SCISSOR_TEST);
        }
        if (!depthWrite)
        {
            glDepthMask(GL_TRUE);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (scissorOn)
        {
            glEnable(GL_SCISSOR_TEST);
        }
        if (!depthWrite)
        {
            glDepthMask(GL_FALSE);
        }
    }

    void ScreenOpenGL::DepthClear()
    {
        BatchFlush();
        GLboolean scissorOn = GL_FALSE;
        GLboolean depthWrite = GL_FALSE;
        glGetBooleanv(GL_SCISSOR_TEST, &scissorOn);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
        if (scissorOn)
        {
            glDisable(GL_SCISSOR_TEST);
        }
        if (!depthWrite)
        {
            glDepthMask(GL_TRUE);
        }
        glClear(GL_DEPTH_BUFFER_BIT);
        if (scissorOn)
        {
            glEnable(GL_SCISSOR_TEST);
        }
        if (!depthWrite)
        {
            glDepthMask(GL_FALSE);
        }
    }

    void ScreenOpenGL::FrameFinish()
    {
        BatchFlush();
        // glFinish blocks until GL has completed the frame's commands; it runs only for a frame
        // begun by FrameBegin.
        if (frameFinishPending)
        {
            frameFinishPending = false;
            glFinish();
        }
    }

    void ScreenOpenGL::ClearColorSet(const ColorRGBA8& clearColor)
    {
        glClearColor(clearColor.red / 255.0f, clearColor.green / 255.0f, clearColor.blue / 255.0f, clearColor.alpha / 255.0f);
    }

    void ScreenOpenGL::RectangleDraw(const Box2F& rectIn, const ColorRGBA8& colorNew, float additiveBlendingNew, const Box2F* clipRect)
    {
        Box2F rect = rectIn;
        if (clipRect)
        {
            // The clipped result goes into rect; no overlap means nothing is drawn.
            if (!BoxOverlapGet(rectIn, *clipRect, rect))
            {
                return;
            }
        }
        // Empty or negative sizes draw nothing, so they are never added to a batch.
        if ((rect.width <= 0.0f) || (rect.height <= 0.0f))
        {
            return;
        }
        if (batchingOn)
        {
            // Corners in strip order: top-left, bottom-left, top-right, bottom-right. This matches
            // the (0, 1, 2), (2, 1, 3) triangles of the batch indices; the texture coordinates are
            // unused here.
            const TexturedVertex corners[4] = {
                { rect.x, rect.y, 0.0f, 0.0f, 0.0f },
                { rect.x, rect.y + rect.height, 0.0f, 0.0f, 0.0f },
                { rect.x + rect.width, rect.y, 0.0f, 0.0f, 0.0f },
                { rect.x + rect.width, rect.y + rect.height, 0.0f, 0.0f, 0.0f }
            };
            BatchQuadAdd(false, 0, corners, colorNew, additiveBlendingNew);
            return;
        }
        ProgramSelect(false, false);
        ModelViewUpload(false);
        ColorSet(colorNew, additiveBlendingNew, false);
        AttributesEnable(ATTRIBUTE_MASK_POSITION);
        const float vertices[12] = {
            rect.x, rect.y, 0.0f,
            rect.x, rect.y + rect.height, 0.0f,
            rect.x + rect.width, rect.y, 0.0f,
            rect.x + rect.width, rect.y + rect.height, 0.0f
        };
        // Stride 12 is three floats per vertex.
        glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, 12, vertices);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        TriangleCountAdd(2);
    }

    void ScreenOpenGL::TexturedQuadDraw(unsigned int textureId, const TexturedVertex* vertices, const ColorRGBA8& colorNew, float additiveBlendingNew)
    {
        // A null vertex array draws nothing. Otherwise the caller passes four vertices in the same
        // strip order as RectangleDraw's corners.
        if (!vertices)
        {
            return;
        }
        if (batchingOn)
        {
            BatchQuadAdd(true, textureId, vertices, colorNew, additiveBlendingNew);
            return;
        }
        ProgramSelect(true, false);
        ModelViewUpload(false);
        ColorSet(colorNew, additiveBlendingNew, false);
        AttributesEnable(ATTRIBUTE_MASK_POSITION | ATTRIBUTE_MASK_TEXCOORD);
        glBindTexture(GL_TEXTURE_2D, textureId);
        TextureParametersApply();
        // Position and texture coordinates are read from the same TexturedVertex array with the
        // struct size as stride.
        glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), &vertices[0].x);
        glVertexAttribPointer(ATTRIBUTE_TEXCOORD0, 2, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), &vertices[0].u);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        TriangleCountAdd(2);
    }

    void ScreenOpenGL::TexturedRectangleDraw(unsigned int textureId, const Box2F& rect, float u0, float v0, float u1, float v1, const ColorRGBA8& colorNew, float additiveBlendingNew)
    {
        const TexturedVertex vertices[4] = {
            { rect.x, rect.y, 0.0f, u0, v0 },
            { rect.x, rect.y + rect.height, 0.0f, u0, v1 },
            { rect.x + rect.width, rect.y, 0.0f, u1, v0 },
            { rect.x + rect.width, rect.y + rect.height, 0.0f, u1, v1 }
        };
        TexturedQuadDraw(textureId, vertices, colorNew, additiveBlendingNew);
    }

    void ScreenOpenGL::LineDraw(const float* point0, const float* point1, const ColorRGBA8& colorNew, float width, float additiveBlendingNew)
    {
        if (!point0 || !point1)
        {
            return;
        }
        // Lines are always drawn directly and never batched; ProgramSelect calls BatchFlush first.
        // Lines add nothing to the triangle count.
        ProgramSelect(false, false);
        ModelViewUpload(false);
        ColorSet(colorNew, additiveBlendingNew, false);
        glLineWidth(width);
        AttributesEnable(ATTRIBUTE_MASK_POSITION);
        const float vertices[6] = { point0[0], point0[1], point0[2], point1[0], point1[1], point1[2] };
        glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, 12, vertices);
        glDrawArrays(GL_LINES, 0, 2);
    }

    void ScreenOpenGL::LineDraw2D(const float* point0, const float* point1, const ColorRGBA8& colorNew, float width, float additiveBlendingNew)
    {
        if (!point0 || !point1)
        {
            return;
        }
        float a[3] = { point0[0] + 1.0f, point0[1], 0.0f };
        float b[3] = { point1[0] + 1.0f, point1[1], 0.0f };
        // Both ends move one unit right, and the lower end moves one unit further down. For (3,
        // 10)-(3, 20), a stays at y 10 and b goes to y 21.
        if (a[1] >= b[1])
        {
            a[1] += 1.0f;
        }
        if (b[1] >= a[1])
        {
            b[1] += 1.0f;
        }
        LineDraw(a, b, colorNew, width, additiveBlendingNew);
    }

    void ScreenOpenGL::LineDrawSubtractive(const float* point0, const float* point1, const ColorRGBA8& colorNew, float width)
    {
        BatchFlush();
        // Subtracts the source from the destination, each weighted by one, then returns to the add
        // equation and premultiplied blend that Init set.
        glBlendEquation(GL_FUNC_SUBTRACT);
        glBlendFunc(GL_ONE, GL_ONE);
        LineDraw2D(point0, point1, colorNew, width, 0.0f);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void ScreenOpenGL::ScreenCopy(Bitmap* screenCopy)
    {
        AMBREL_ASSERT(screenCopy);
        if (!screenCopy)
        {
            return;
        }
        AMBREL_ASSERT((screenCopy->FormatGet() == Bitmap::RGB8) || (screenCopy->FormatGet() == Bitmap::RGBA8));
        AMBREL_ASSERT(screenCopy->WidthGet() == frameBufferSize.x);
        AMBREL_ASSERT(screenCopy->HeightGet() == frameBufferSize.y);
        // The bitmap must match the frame buffer in size and be RGB8 or RGBA8; otherwise the call
        // returns without copying.
        if ((screenCopy->WidthGet() != frameBufferSize.x) || (screenCopy->HeightGet() != frameBufferSize.y))
        {
            return;
        }
        bool rgba = (screenCopy->FormatGet() == Bitmap::RGBA8);
        if (!rgba && (screenCopy->FormatGet() != Bitmap::RGB8))
        {
            return;
        }
        unsigned char* pixels = static_cast<unsigned char*>(screenCopy->DataGet());
        if (!pixels)
        {
            return;
        }
        BatchFlush();
        // glFinish runs before the read, so the pixels read include everything drawn so far.
        glFinish();
        // Between FrameBegin and FrameEnd the frame being drawn is in the back
        // buffer; otherwise the presented frame is read from the front buffer.
        // (Some drivers, llvmpipe under Xvfb among them, do not keep the
        // front buffer readable after a swap, so copy mid-frame for certain
        // results.)
        glReadBuffer(frameFinishPending ? GL_BACK : GL_FRONT);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        int bytesPerPixel = rgba ? 4 : 3;
        int width = frameBufferSize.x;
        int height = frameBufferSize.y;
        // One row per read: the pack alignment only pads between rows, so
        // each read writes exactly one packed bitmap row, top row first.
        size_t rowBytes = (size_t)width * (size_t)bytesPerPixel;
        for (int i = 0; i < height; i++)
        {
            // GL counts rows from the bottom, so bitmap row i reads GL row height - 1 - i.
            glReadPixels(0, height - 1 - i, width, 1, rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels + (size_t)i * rowBytes);
        }
        // The read buffer goes back to GL_BACK for any later read.
        glReadBuffer(GL_BACK);
    }

    void ScreenOpenGL::BatchQuadAdd(bool textured, unsigned int textureId, const TexturedVertex* vertices, const ColorRGBA8& colorNew, float additiveBlendingNew)
    {
        // A batch lasts while the kind and texture stay the same and it has room; a change of
        // either, or a full batch, draws the pending quads first. Colour changes alone never split
        // a batch.
        if ((batchQuadCount > 0) && ((textured != batchTextured) || (textureId != batchTextureId) || (batchQuadCount >= BATCH_QUAD_CAPACITY)))
        {
            BatchDraw();
        }
        batchTextured = textured;
        batchTextureId = textureId;
        bool colorChanged = !(colorNew == batchColor) || (additiveBlendingNew != batchAdditiveBlending);
        if (colorChanged)
        {
            batchColor = colorNew;
            batchAdditiveBlending = additiveBlendingNew;
            ColorModulativeCompute(batchColor, batchAdditiveBlending, batchColorModulative);
        }
        // True only when some earlier quad of this batch had another colour. The first quad of a
        // batch always sets it false.
        batchColorVaries = (batchQuadCount > 0) && (batchColorVaries || colorChanged);
        // The current draw colour as a drawn-alone quad would leave it; the
        // uniform is brought up to date by the next ColorSet.
        if (!(colorNew == color) || (additiveBlendingNew != additiveBlending))
        {
            color = colorNew;
            additiveBlending = additiveBlendingNew;
            colorUniformStale = true;
        }

        // p' = p·M with the terms summed in the order the vertex shader sums
        // them, so that a moved quad lands where the model-view uniform would
        // have put it.
        const Matrix43& m = MatrixGet();
        // The capacity check above leaves room for these four vertices at batchQuadCount * 4.
        BatchVertex* out = batchVertices + batchQuadCount * 4;
        for (int i = 0; i < 4; i++)
        {
            const TexturedVertex& in = vertices[i];
            // Row-vector convention, with row 3 as the translation; z is kept so depth survives.
            out[i].x = in.x * m.m[0][0] + in.y * m.m[1][0] + in.z * m.m[2][0] + m.m[3][0];
            out[i].y = in.x * m.m[0][1] + in.y * m.m[1][1] + in.z * m.m[2][1] + m.m[3][1];
            out[i].z = in.x * m.m[0][2] + in.y * m.m[1][2] + in.z * m.m[2][2] + m.m[3][2];
            out[i].u = in.u;
            out[i].v = in.v;
            out[i].color[0] = batchColorModulative[0];
            out[i].color[1] = batchColorModulative[1];
            out[i].color[2] = batchColorModulative[2];
            out[i].color[3] = batchColorModulative[3];
        }
        batchQuadCount++;
        TriangleCountAdd(2);
    }

    void ScreenOpenGL::BatchDraw()
    {
        int quadCount = batchQuadCount;
        // Cleared before drawing, so the BatchFlush calls made by ProgramUse and AttributeEnable
        // below see an empty batch.
        batchQuadCount = 0;
        if ((quadCount <= 0) || !batchVertices)
        {
            return;
        }
        // One colour for the whole run: the copy of the built-in program with
        // its colour uniform, so the pixels are computed exactly as for quads
        // drawn alone. Several: the colour per vertex.
        int index = (batchTextured ? BATCH_PROGRAM_TEXTURED : 0) | (batchColorVaries ? BATCH_PROGRAM_COLOR_PER_VERTEX : 0);
        // After this a batch program is current; the next ColorSet, ModelViewUpload or
        // ProjectionUpload goes back to the built-in one through SelectedProgramRestore.
        ProgramUse(batchPrograms[index]->ProgramGet());
        if (batchProjectionDirty[index])
        {
            batchProjectionDirty[index] = false;
            if (batchProjectionLocation[index] != -1)
            {
                glUniformMatrix4fv(batchProjectionLocation[index], 1, GL_FALSE, projectionMatrix.m);
            }
        }
        // A single-colour run sets the uniform, cached per program, so an unchanged colour skips
        // glUniform4f.
        if (!batchColorVaries && (!batchProgramColorKnown[index] || (memcmp(batchProgramColor[index], batchColorModulative, sizeof(batchColorModulative)) != 0)))
        {
            memcpy(batchProgramColor[index], batchColorModulative, sizeof(batchColorModulative));
            batchProgramColorKnown[index] = true;
            if (batchColorLocation[index] != -1)
            {
                glUniform4f(batchColorLocation[index], batchColorModulative[0], batchColorModulative[1], batchColorModulative[2], batchColorModulative[3]);
            }
        }
        AttributeEnable(ATTRIBUTE_POSITION, true);
        AttributeEnable(ATTRIBUTE_TEXCOORD0, batchTextured);
        AttributeEnable(ATTRIBUTE_COLOR, batchColorVaries);
        if (batchTextured)
        {
            glBindTexture(GL_TEXTURE_2D, batchTextureId);
            // Wrap and filter are the texture's own state: set once, not per
            // quad or per batch.
            unsigned int byte = batchTextureId / 8;
            unsigned char bit = (unsigned char)(1u << (batchTextureId % 8));
            if ((byte >= sizeof(textureParametersSet)) || !(textureParametersSet[byte] & bit))
            {
                TextureParametersApply();
                if (byte < sizeof(textureParametersSet))
                {
                    textureParametersSet[byte] |= bit;
                }
            }
            glVertexAttribPointer(ATTRIBUTE_TEXCOORD0, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), &batchVertices[0].u);
        }
        glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), &batchVertices[0].x);
        if (batchColorVaries)
        {
            glVertexAttribPointer(ATTRIBUTE_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), &batchVertices[0].color[0]);
        }
        // Six indices per quad, taken from the table Init filled.
        glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, batchIndices);
    }

    void ScreenOpenGL::SelectedProgramRestore()
    {
        // The uniform locations belong to the selected built-in program; after
        // a batch was drawn, make that one current again before setting them.
        if (programCurrent == 0)
        {
            // With no program current, there is no batch program to move away from.
            return;
        }
        for (int i = 0; i < BATCH_PROGRAM_COUNT; i++)
        {
            if (batchPrograms[i] && (programCurrent == batchPrograms[i]->ProgramGet()))
            {
                ProgramSelect(programTexturedSelected, false);
                return;
            }
        }
    }

    void ScreenOpenGL::BatchRelease()
    {
        batchQuadCount = 0;
        for (int i = 0; i < BATCH_PROGRAM_COUNT; i++)
        {
            // ProgramDelete skips null entries, so a release after a partial build frees only what
            // exists.
            ProgramDelete(batchPrograms[i]);
            batchProgramColorKnown[i] = false;
        }
        delete[] batchVertices;
        batchVertices = nullptr;
        delete[] batchIndices;
        batchIndices = nullptr;
        batchingAvailable = false;
        batchingOn = false;
    }

    void ScreenOpenGL::TextureChange(unsigned int textureId)
    {
        // Pending quads that use this texture are drawn now. The texture's bit is cleared, so its
        // next batched draw applies wrap and filter again.
        if ((batchQuadCount > 0) && batchTextured && (batchTextureId == textureId))
        {
            BatchDraw();
        }
        if (textureId / 8 < sizeof(textureParametersSet))
        {
            textureParametersSet[textureId / 8] &= (unsigned char)~(1u << (textureId % 8));
        }
    }

    void ScreenOpenGL::BatchingSet(bool on)
    {
        BatchFlush();
        // Batching can be turned on only when Init made it available.
        batchingOn = on && batchingAvailable;
    }

    bool ScreenOpenGL::ErrorCheck(const char* label)
    {
        // Reads a single pending error and reports it; true means one was pending.
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
        {
            return false;
        }
        WarningPrintf("%s -- glGetError returned error code: %d\n", label ? label : "", (int)error);
        return true;
    }
}
