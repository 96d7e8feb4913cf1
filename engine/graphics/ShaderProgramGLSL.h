#pragma once

#include "core/Table.h"

// One GLSL program: vertex, fragment and (where the driver has it) geometry
// sources, compiled and linked on demand, plus typed uniform setters. The
// setters make the program current through the screen's state cache.

namespace Ambrel
{
    class FileManager;
    class Matrix43;
    class Matrix44;
    struct ColorRGBA8;

    class ShaderProgramGLSL
    {
    public:
        enum ShaderType
        {
            SHADER_TYPE_VERTEX = 0,
            SHADER_TYPE_FRAGMENT = 1,
            SHADER_TYPE_GEOMETRY_ARB = 2,
            SHADER_TYPE_COUNT = 3
        };

        ShaderProgramGLSL();
        ~ShaderProgramGLSL();

        // Creates the GL program. name may be null.
        bool Init(const char* name, int heapId);
        void Deinit();

        // Appends a copy of text to the sources of shaderType (null is ignored).
        void SourceAdd(int shaderType, const char* text);
        // Appends the whole contents of a file read through fileManager.
        bool SourceFileAdd(int shaderType, const char* fileName, FileManager* fileManager);
        void AttributeLocationBind(const char* name, int index);

        bool Compile();
        bool CompileHelper(int shaderType);
        bool Link();
        bool ShaderProgramValidate();
        void SourcePrint();

        int UniformLocationGet(const char* name);
        void UniformSet(int location, bool value);
        void UniformSet(int location, int value);
        void UniformSet(int location, float value);
        void UniformSet(int location, float x, float y);
        void UniformSet(int location, float x, float y, float z);
        // Colour bytes divided by 255; the first form ignores alpha.
        void UniformColorRGBSet(int location, const ColorRGBA8& color);
        void UniformColorRGBASet(int location, const ColorRGBA8& color);
        // The affine transform as the 4x4 matrix the model-view upload uses.
        void UniformSet(int location, const Matrix43& matrix);
        void UniformSet(int location, const Matrix44& matrix);
        // The affine transform as a 4x3 matrix (four columns of three).
        void UniformMatrix4x3Set(int location, const Matrix43& matrix);

        unsigned int ProgramGet() const { return program; }
        const char* NameGet() const { return name; }
        static const char* ShaderTypeNameGet(int shaderType);

    private:
        struct Source
        {
            char* text;
            int length;
            FileManager* fileManager;
        };

        bool UsableCheck(int location);

        unsigned int program;
        unsigned int shaders[SHADER_TYPE_COUNT];
        int heapId;
        char* name;
        Table<Source> sources[SHADER_TYPE_COUNT];
    };
}
