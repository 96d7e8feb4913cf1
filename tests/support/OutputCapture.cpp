/*
 * Hooks the debug output for the lifetime of an object: the constructor saves the installed
 * listener and puts Listen in its place, and the destructor puts the saved one back, so captures
 * must end in the reverse order of their start. Listen sorts each text by channel under the mutex
 * and then forwards it, so the getters can be called from any thread while output is still
 * arriving.
 */
#include "OutputCapture.h"

#include "core/DebugOutput.h"

OutputCapture::OutputCapture() : warningCount(0), previousListener(nullptr), previousUserData(nullptr)
{
    Ambrel::DebugOutputListenerGet(&previousListener, &previousUserData);
    Ambrel::DebugOutputListenerSet(&OutputCapture::Listen, this);
}

OutputCapture::~OutputCapture()
{
    Ambrel::DebugOutputListenerSet(previousListener, previousUserData);
}

void OutputCapture::Listen(int channel, const char* text, void* userData)
{
    OutputCapture* capture = static_cast<OutputCapture*>(userData);
    {
        std::lock_guard<std::mutex> lock(capture->mutex);
        // Any channel other than warning and error lands in output; every text also goes to all,
        // and warningCount counts listener calls rather than lines.
        switch (channel)
        {
        case Ambrel::DEBUG_CHANNEL_WARNING:
            capture->warnings += text;
            capture->warningCount++;
            break;
        case Ambrel::DEBUG_CHANNEL_ERROR:
            capture->errors += text;
            break;
        default:
            capture->output += text;
            break;
        }
        capture->all += text;
    }
    // Forwarded after the lock is released, so the earlier listener runs without this capture's
    // mutex held.
    if (capture->previousListener != nullptr)
    {
        capture->previousListener(channel, text, capture->previousUserData);
    }
}

bool OutputCapture::WarningContains(const char* text) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return warnings.find(text) != std::string::npos;
}

int OutputCapture::WarningCountGet() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return warningCount;
}

std::string OutputCapture::WarningsGet() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return warnings;
}

std::string OutputCapture::OutputGet() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return output;
}

bool OutputCapture::OutputContains(const char* text) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return output.find(text) != std::string::npos;
}

bool OutputCapture::ErrorContains(const char* text) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return errors.find(text) != std::string::npos;
}

std::string OutputCapture::ErrorsGet() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return errors;
}

std::string OutputCapture::AllGet() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return all;
}

// Only this capture's text is dropped; what was already forwarded stays with the earlier listener.
void OutputCapture::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    output.clear();
    warnings.clear();
    errors.clear();
    all.clear();
    warningCount = 0;
}
