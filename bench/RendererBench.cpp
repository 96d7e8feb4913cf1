// Textured quads and rectangles through the renderer against a bare loop of
// GL calls on the same data that draws every quad with its own call, as the
// renderer does with batching off. Both draw the same quads with the same
// texture and colours and end with glFinish, so with batching off the
// difference is the renderer's own work per quad (state cache checks,
// model-view check, vertex set-up): goal at most 1.3 times the bare loop.
// With batching on (the default; the *Alone benchmarks turn it off) the
// renderer collects the quads and draws each run of one texture with one
// call. Needs a display (run under xvfb-run).

#include "core/EventManager.h"
#include "core/Memory.h"
#include "graphics/Screen.h"
#include "graphics/ScreenParameters.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Ambrel;

namespace
{
    const int QUAD_COUNT = 2000;

    GLuint texture = 0;
    std::vector<ScreenOpenGL::TexturedVertex> vertices;
    std::vector<ColorRGBA8> colors;

    void DataMake()
    {
        vertices.resize(QUAD_COUNT * 4);
        colors.resize(QUAD_COUNT);
        for (int i = 0; i < QUAD_COUNT; i++)
        {
            // Small quads spread over the game area: the cost per quad is the
            // call overhead rather than the pixels.
            float x = (float)((i * 37) % 1000);
            float y = (float)((i * 53) % 740);
            const float size = 4.0f;
            ScreenOpenGL::TexturedVertex* v = &vertices[(size_t)i * 4];
            v[0] = { x, y, 0.0f, 0.0f, 0.0f };
            v[1] = { x, y + size, 0.0f, 0.0f, 1.0f };
            v[2] = { x + size, y, 0.0f, 1.0f, 0.0f };
            v[3] = { x + size, y + size, 0.0f, 1.0f, 1.0f };
            // Runs of the same colour, as sprites of one kind come in a row.
            colors[i] = ((i / 16) % 2) ? ColorRGBA8(255, 255, 255, 255) : ColorRGBA8(255, 200, 100, 200);
        }
        std::vector<unsigned char> pixels(64 * 64 * 4);
        for (size_t i = 0; i < pixels.size(); i++)
        {
            pixels[i] = (unsigned char)(i * 7);
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    // Starts from the renderer's program (textured or flat) and its
    // uniforms; the location of the colour uniform.
    GLint BareProgramStart(bool textured)
    {
        theScreen.ProgramSelect(textured, true);
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glEnableVertexAttribArray(0);
        if (textured)
            glEnableVertexAttribArray(1);
        else
            glDisableVertexAttribArray(1);
        return glGetUniformLocation((GLuint)program, "colorModulative");
    }

    // Uploads the premultiplied colour when it changes, as the renderer does.
    void BareColorSet(GLint colorLocation, const ColorRGBA8& c, ColorRGBA8& current)
    {
        if (c == current)
            return;
        current = c;
        float a = c.alpha / 255.0f;
        glUniform4f(colorLocation, c.red / 255.0f * a, c.green / 255.0f * a, c.blue / 255.0f * a, a);
    }

    void RendererTexturedQuads(benchmark::State& state, bool batching)
    {
        theScreen.BatchingSet(batching);
        for (auto _ : state)
        {
            for (int i = 0; i < QUAD_COUNT; i++)
            {
                theScreen.TexturedQuadDraw(texture, &vertices[(size_t)i * 4], colors[i], 0.0f);
            }
            theScreen.BatchFlush();
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * QUAD_COUNT);
        theScreen.BatchingSet(true);
    }

    void BM_RendererTexturedQuads(benchmark::State& state)
    {
        RendererTexturedQuads(state, true);
    }

    void BM_RendererTexturedQuadsAlone(benchmark::State& state)
    {
        RendererTexturedQuads(state, false);
    }

    // The same GL calls the renderer makes, with the state it caches set by
    // hand where it changes.
    void BM_BareGLTexturedQuads(benchmark::State& state)
    {
        GLint colorLocation = BareProgramStart(true);
        for (auto _ : state)
        {
            ColorRGBA8 current(0, 0, 0, 0);
            for (int i = 0; i < QUAD_COUNT; i++)
            {
                BareColorSet(colorLocation, colors[i], current);
                glBindTexture(GL_TEXTURE_2D, texture);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                const ScreenOpenGL::TexturedVertex* v = &vertices[(size_t)i * 4];
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ScreenOpenGL::TexturedVertex), &v[0].x);
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenOpenGL::TexturedVertex), &v[0].u);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * QUAD_COUNT);
        // Hand the state back to the renderer's cache.
        theScreen.ProgramSelect(true, true);
    }

    // Flat rectangles: the untextured path.
    void RendererRectangles(benchmark::State& state, bool batching)
    {
        theScreen.BatchingSet(batching);
        for (auto _ : state)
        {
            for (int i = 0; i < QUAD_COUNT; i++)
            {
                const ScreenOpenGL::TexturedVertex& v = vertices[(size_t)i * 4];
                theScreen.RectangleDraw(Box2F(v.x, v.y, 4.0f, 4.0f), colors[i], 0.0f, nullptr);
            }
            theScreen.BatchFlush();
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * QUAD_COUNT);
        theScreen.BatchingSet(true);
    }

    void BM_RendererRectangles(benchmark::State& state)
    {
        RendererRectangles(state, true);
    }

    void BM_RendererRectanglesAlone(benchmark::State& state)
    {
        RendererRectangles(state, false);
    }

    void BM_BareGLRectangles(benchmark::State& state)
    {
        GLint colorLocation = BareProgramStart(false);
        for (auto _ : state)
        {
            ColorRGBA8 current(0, 0, 0, 0);
            for (int i = 0; i < QUAD_COUNT; i++)
            {
                BareColorSet(colorLocation, colors[i], current);
                const ScreenOpenGL::TexturedVertex& v = vertices[(size_t)i * 4];
                const float corners[12] = { v.x, v.y, 0.0f, v.x, v.y + 4.0f, 0.0f, v.x + 4.0f, v.y, 0.0f, v.x + 4.0f, v.y + 4.0f, 0.0f };
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, corners);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * QUAD_COUNT);
        theScreen.ProgramSelect(false, true);
        // The cache believes attribute 1 is as it left it; restore that.
        theScreen.AttributeEnable(1, true);
        theScreen.AttributeEnable(1, false);
    }
}

BENCHMARK(BM_RendererTexturedQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererTexturedQuadsAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareGLTexturedQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererRectangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererRectanglesAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareGLRectangles)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    setenv("AMBREL_AUTOMATION", "1", 0);
    theMemory.Init();
    theEventManager.Init(0);
    ScreenParameters parameters;
    parameters.verticalSync = false;
    if (!theScreen.Init(&parameters))
    {
        fprintf(stderr, "RendererBench: no window (run under xvfb-run)\n");
        return 1;
    }
    theScreen.FrameBegin();
    DataMake();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    glDeleteTextures(1, &texture);
    theScreen.FrameEnd();
    theScreen.Deinit();
    theEventManager.Deinit();
    theMemory.Deinit();
    return 0;
}
