/*
 * Manages one GLSL program object. Init creates the program and per-stage source tables, SourceAdd
 * and SourceFileAdd append texts to a stage, Compile creates, attaches and compiles one shader per
 * stage that has sources, and Link links them, each failure printing the driver's info log as a
 * warning. AttributeLocationBind must come before Link, since glBindAttribLocation only takes
 * effect at link time. Every uniform setter goes through UsableCheck, which makes this program
 * current through the screen before uploading and skips a location of -1. Deinit gives each source
 * back to whoever allocated it, then deletes shaders, program and name.
 */
#include "graphics/ShaderProgramGLSL.h"

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/ColorRGBA8.h"
#include "data/FileManager.h"
#include "graphics/Matrix43.h"
#include "graphics/Matrix44.h"
#include "graphics/Screen.h"

#include <epoxy/gl.h>

#include <cstring>

namespace Ambrel
{
    namespace
    {
        // Cap on the info-log bytes read back; a longer log is cut to this many bytes.
        const int LOG_LENGTH_MAX = 1024;

        // Copies length bytes into a new block from heap heapId and appends a zero, so the result
        // can go straight to glShaderSource; returns null when allocation fails, and the caller
        // frees it with MemoryFree.
        char* TextCopy(const char* text, int length, int heapId)
        {
            char* copy = static_cast<char*>(MemoryAllocateLogged((size_t)length + 1, heapId, 16, __FILE__, __LINE__));
            if (copy)
            {
                memcpy(copy, text, (size_t)length);
                copy[length] = 0;
            }
            return copy;
        }
    }

    // Zero names mean no GL object yet; only Init sets up the source tables, so sources can be
    // added only after Init.
    ShaderProgramGLSL::ShaderProgramGLSL()
    {
        program = 0;
        for (int type = 0; type < SHADER_TYPE_COUNT; type++)
        {
            shaders[type] = 0;
        }
        heapId = 0;
        name = nullptr;
    }

    // Releases nothing: GL objects, sources and the name copy are freed only by Deinit.
    ShaderProgramGLSL::~ShaderProgramGLSL()
    {
    }

    // Used only for log and debug text; any value outside the three stages gives "unknown".
    const char* ShaderProgramGLSL::ShaderTypeNameGet(int shaderType)
    {
        switch (shaderType)
        {
        case SHADER_TYPE_VERTEX:
            return "vertex";
        case SHADER_TYPE_FRAGMENT:
            return "fragment";
        case SHADER_TYPE_GEOMETRY_ARB:
            return "geometry_arb";
        default:
            return "unknown";
        }
    }

    bool ShaderProgramGLSL::Init(const char* nameNew, int heapIdNew)
    {
        heapId = heapIdNew;
        name = nameNew ? TextCopy(nameNew, (int)strlen(nameNew), heapId) : nullptr;
        // A heap id outside the allocator table, such as -1 or ALLOCATOR_TABLE_SIZE, falls back to
        // the default allocator for the source tables.
        Allocator* allocator = ((heapId >= 0) && (heapId < ALLOCATOR_TABLE_SIZE)) ? allocatorTable[heapId] : allocatorDefault;
        for (int type = 0; type < SHADER_TYPE_COUNT; type++)
        {
            sources[type].Init(allocator);
            shaders[type] = 0;
        }
        // glCreateProgram yields 0 on failure; then Init returns false and Compile, Link,
        // validation and uniform calls all return early.
        program = glCreateProgram();
        return program != 0;
    }

    void ShaderProgramGLSL::Deinit()
    {
        for (int type = 0; type < SHADER_TYPE_COUNT; type++)
        {
            for (int i = 0; i < sources[type].SizeGet(); i++)
            {
                Source& source = sources[type][i];
                // Texts loaded by a file manager go back to it; copies made by TextCopy are freed
                // with MemoryFree, matching how each was allocated.
                if (source.fileManager)
                {
                    source.fileManager->LoadFree(source.text);
                }
                else
                {
                    MemoryFree(source.text);
                }
            }
            sources[type].Deinit();
            if (shaders[type])
            {
                // Detaching before deletion lets glDeleteShader free the shader at once instead of
                // when the program is deleted.
                if (program)
                {
                    glDetachShader(program, shaders[type]);
                }
                glDeleteShader(shaders[type]);
                shaders[type] = 0;
            }
        }
        if (program)
        {
            glDeleteProgram(program);
            program = 0;
        }
        if (name)
        {
            MemoryFree(name);
            name = nullptr;
        }
    }

    // The text is copied, so the caller may free its own; a bad type or null text is ignored, and
    // a failed copy is dropped without a warning. Texts of one stage are passed to the compiler in
    // the order added.
    void ShaderProgramGLSL::SourceAdd(int shaderType, const char* text)
    {
        AMBREL_ASSERT(shaderType >= 0);
        AMBREL_ASSERT(shaderType < SHADER_TYPE_COUNT);
        if ((shaderType < 0) || (shaderType >= SHADER_TYPE_COUNT) || !text)
        {
            return;
        }
        Source source;
        source.length = (int)strlen(text);
        source.text = TextCopy(text, source.length, heapId);
        source.fileManager = nullptr;
        if (source.text)
        {
            sources[shaderType].Add(source);
        }
    }

    bool ShaderProgramGLSL::SourceFileAdd(int shaderType, const char* fileName, FileManager* fileManager)
    {
        AMBREL_ASSERT(shaderType >= 0);
        AMBREL_ASSERT(shaderType < SHADER_TYPE_COUNT);
        if ((shaderType < 0) || (shaderType >= SHADER_TYPE_COUNT) || !fileName || !fileManager)
        {
            return false;
        }
        int size = 0;
        // One extra byte for the terminating zero the compiler reads up to.
        char* text = static_cast<char*>(fileManager->Load(fileName, &size, 16, heapId, 1));
        if (!text)
        {
            return false;
        }
        text[size] = 0;
        Source source;
        source.text = text;
        source.length = size;
        source.fileManager = fileManager;
        // Keeping the file manager makes Deinit return the text through LoadFree.
        sources[shaderType].Add(source);
        return true;
    }

    // Takes effect only at the next Link; index must be below the driver's vertex attribute limit.
    void ShaderProgramGLSL::AttributeLocationBind(const char* attributeName, int index)
    {
        if (program && attributeName)
        {
            glBindAttribLocation(program, (GLuint)index, attributeName);
        }
    }

    // Stages are compiled in type order and the first failure stops the rest; stages with no
    // sources are skipped, so a program without geometry sources never needs the geometry
    // extension.
    bool ShaderProgramGLSL::Compile()
    {
        if (!program)
        {
            return false;
        }
        for (int type = 0; type < SHADER_TYPE_COUNT; type++)
        {
            if (!CompileHelper(type))
            {
                return false;
            }
        }
        return true;
    }

    bool ShaderProgramGLSL::CompileHelper(int shaderType)
    {
        if ((shaderType < 0) || (shaderType >= SHADER_TYPE_COUNT))
        {
            AMBREL_ASSERT(false);
            return false;
        }
        int count = sources[shaderType].SizeGet();
        if (count == 0)
        {
            return true;
        }
        // The shader object is created and attached once; a later Compile recompiles the same
        // object from the current source list.
        if (!shaders[shaderType])
        {
            GLenum glType = 0;
            switch (shaderType)
            {
            case SHADER_TYPE_VERTEX:
                glType = GL_VERTEX_SHADER;
                break;
            case SHADER_TYPE_FRAGMENT:
                glType = GL_FRAGMENT_SHADER;
                break;
            case SHADER_TYPE_GEOMETRY_ARB:
                // Without the extension a geometry stage that has sources fails the whole Compile.
                if (!epoxy_has_gl_extension("GL_ARB_geometry_shader4"))
                {
                    return false;
                }
                glType = GL_GEOMETRY_SHADER_ARB;
                break;
            default:
                AMBREL_ASSERT(false);
                return false;
            }
            shaders[shaderType] = glCreateShader(glType);
            if (!shaders[shaderType])
            {
                return false;
            }
            glAttachShader(program, shaders[shaderType]);
        }
        GLuint shader = shaders[shaderType];
        // Up to a handful of sources per type: a small fixed array serves.
        const int SOURCES_MAX = 64;
        const GLchar* texts[SOURCES_MAX];
        // Sources past the sixty-fourth of a stage are left out of the compile.
        if (count > SOURCES_MAX)
        {
            count = SOURCES_MAX;
        }
        for (int i = 0; i < count; i++)
        {
            texts[i] = sources[shaderType][i].text;
        }
        // Null lengths make GL read each text up to its zero, which TextCopy and the extra load
        // byte both supply.
        glShaderSource(shader, count, texts, nullptr);
        glCompileShader(shader);
        GLint status = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
        if (status)
        {
            return true;
        }
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        const char* typeName = ShaderTypeNameGet(shaderType);
        // A length of 0 means the driver gave no log, so only the failure is reported.
        if (logLength <= 0)
        {
            WarningPrintf("ShaderProgramGLSL::CompileHelper -- %s shader compilation failed.\n", typeName);
            return false;
        }
        // Example: a 5000-byte log is cut to 1024; the buffer gets 1025 bytes, and GL writes at
        // most 1023 characters plus its zero.
        if (logLength > LOG_LENGTH_MAX)
        {
            logLength = LOG_LENGTH_MAX;
        }
        char* logInfoBuffer = static_cast<char*>(MemoryAllocateLogged((size_t)logLength + 1, HEAP_TEMP, 16, __FILE__, __LINE__));
        if (!logInfoBuffer)
        {
            WarningPrintf("ShaderProgramGLSL::CompileHelper -- %s shader compilation failed.  Also unable to allocate logInfoBuffer.\n", typeName);
            return false;
        }
        GLsizei written = 0;
        glGetShaderInfoLog(shader, logLength, &written, logInfoBuffer);
        // Ends the text at the count GL reports; a count outside 0..logLength gives an empty
        // string instead of writing past the buffer.
        logInfoBuffer[(written >= 0 && written <= logLength) ? written : 0] = 0;
        WarningPrintf("ShaderProgramGLSL::CompileHelper -- %s shader compilation failed...\n%s\n", typeName, logInfoBuffer);
        MemoryFree(logInfoBuffer);
        return false;
    }

    bool ShaderProgramGLSL::Link()
    {
        if (!program)
        {
            return false;
        }
        // Attribute locations bound earlier are applied here; a failed link leaves the program
        // unusable for drawing.
        glLinkProgram(program);
        GLint status = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        if (status)
        {
            return true;
        }
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        if (logLength <= 0)
        {
            WarningPrintf("ShaderProgramGLSL::Link -- Linking failed.\n");
            return false;
        }
        if (logLength > LOG_LENGTH_MAX)
        {
            logLength = LOG_LENGTH_MAX;
        }
        char* logInfoBuffer = static_cast<char*>(MemoryAllocateLogged((size_t)logLength + 1, HEAP_TEMP, 16, __FILE__, __LINE__));
        if (!logInfoBuffer)
        {
            WarningPrintf("ShaderProgramGLSL::Link -- Linking failed.  Also unable to allocate logInfoBuffer.\n");
            return false;
        }
        GLsizei written = 0;
        glGetProgramInfoLog(program, logLength, &written, logInfoBuffer);
        logInfoBuffer[(written >= 0 && written <= logLength) ? written : 0] = 0;
        WarningPrintf("ShaderProgramGLSL::Link -- Linking failed...\n%s\n", logInfoBuffer);
        MemoryFree(logInfoBuffer);
        return false;
    }

    // Validation checks the program against the current GL state; its result and any log go to
    // debug output, not warnings, and the return value reports success.
    bool ShaderProgramGLSL::ShaderProgramValidate()
    {
        if (!program)
        {
            return false;
        }
        glValidateProgram(program);
        GLint status = 0;
        glGetProgramiv(program, GL_VALIDATE_STATUS, &status);
        DebugPrintf("ShaderProgramGLSL::ShaderProgramValidate -- success: %s\n", status ? "true" : "false");
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        // The log length counts the terminating zero, so 1 would mean empty text and only longer
        // logs are printed.
        if (logLength > 1)
        {
            if (logLength > LOG_LENGTH_MAX)
            {
                logLength = LOG_LENGTH_MAX;
            }
            char* logInfoBuffer = static_cast<char*>(MemoryAllocateLogged((size_t)logLength + 1, HEAP_TEMP, 16, __FILE__, __LINE__));
            if (logInfoBuffer)
            {
                GLsizei written = 0;
                glGetProgramInfoLog(program, logLength, &written, logInfoBuffer);
                logInfoBuffer[(written >= 0 && written <= logLength) ? written : 0] = 0;
                DebugPrintf("%s\n", logInfoBuffer);
                MemoryFree(logInfoBuffer);
            }
        }
        return status != 0;
    }

    // Debug dump of every stage that has sources, each framed by dashed rules and its stage name.
    void ShaderProgramGLSL::SourcePrint()
    {
        for (int type = 0; type < SHADER_TYPE_COUNT; type++)
        {
            if (sources[type].SizeGet() == 0)
            {
                continue;
            }
            DebugPrintf("--------------------------------------------------------------------------------\n%s\n--------------------------------------------------------------------------------\n\n", ShaderTypeNameGet(type));
            for (int i = 0; i < sources[type].SizeGet(); i++)
            {
                DebugPrintf("%s", sources[type][i].text);
            }
            DebugPrintf("\n");
        }
    }

    // Returns -1 without a program or name, the same value GL gives for an unknown or unused
    // uniform, which the setters then skip.
    int ShaderProgramGLSL::UniformLocationGet(const char* uniformName)
    {
        if (!program || !uniformName)
        {
            return -1;
        }
        return glGetUniformLocation(program, uniformName);
    }

    // Makes the program current through the screen's state cache rather than glUseProgram
    // directly, so the screen's record of the current program stays in step; the program stays
    // current after the setter returns.
    bool ShaderProgramGLSL::UsableCheck(int location)
    {
        if (!program || (location == -1))
        {
            return false;
        }
        theScreen.ProgramUse(program);
        return true;
    }

    // GLSL bool uniforms are set as integers, so true uploads 1 and false 0.
    void ShaderProgramGLSL::UniformSet(int location, bool value)
    {
        if (UsableCheck(location))
        {
            glUniform1i(location, value ? 1 : 0);
        }
    }

    void ShaderProgramGLSL::UniformSet(int location, int value)
    {
        if (UsableCheck(location))
        {
            glUniform1i(location, value);
        }
    }

    void ShaderProgramGLSL::UniformSet(int location, float value)
    {
        if (UsableCheck(location))
        {
            glUniform1f(location, value);
        }
    }

    void ShaderProgramGLSL::UniformSet(int location, float x, float y)
    {
        if (UsableCheck(location))
        {
            glUniform2f(location, x, y);
        }
    }

    void ShaderProgramGLSL::UniformSet(int location, float x, float y, float z)
    {
        if (UsableCheck(location))
        {
            glUniform3f(location, x, y, z);
        }
    }

    // Each channel is scaled from 0..255 to 0..1, e.g. 128 becomes about 0.502; alpha is not sent.
    void ShaderProgramGLSL::UniformColorRGBSet(int location, const ColorRGBA8& color)
    {
        if (UsableCheck(location))
        {
            glUniform3f(location, color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f);
        }
    }

    void ShaderProgramGLSL::UniformColorRGBASet(int location, const ColorRGBA8& color)
    {
        if (UsableCheck(location))
        {
            glUniform4f(location, color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f);
        }
    }

    // Widened to 4x4 by FromMatrix43Set and uploaded untransposed, so the shader reads the full
    // matrix from a mat4.
    void ShaderProgramGLSL::UniformSet(int location, const Matrix43& matrix)
    {
        if (UsableCheck(location))
        {
            Matrix44 converted;
            converted.FromMatrix43Set(matrix);
            glUniformMatrix4fv(location, 1, GL_FALSE, converted.m);
        }
    }

    void ShaderProgramGLSL::UniformSet(int location, const Matrix44& matrix)
    {
        if (UsableCheck(location))
        {
            glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m);
        }
    }

    // Uploads the 4x3 data directly; below OpenGL 2.1 nothing is uploaded and no warning is
    // printed.
    void ShaderProgramGLSL::UniformMatrix4x3Set(int location, const Matrix43& matrix)
    {
        // 4x3 matrices arrived with OpenGL 2.1.
        if ((epoxy_gl_version() >= 21) && UsableCheck(location))
        {
            // Four columns of three rows: column j is row j of the transform.
            glUniformMatrix4x3fv(location, 1, GL_FALSE, &matrix.m[0][0]);
        }
    }
}
