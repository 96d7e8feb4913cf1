#pragma once

#include <mutex>
#include <string>

// Collects every Output, Warning and Error text written while it exists, and
// passes each on to the listener that was installed before it.
class OutputCapture
{
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    bool WarningContains(const char* text) const;
    int WarningCountGet() const;
    std::string WarningsGet() const;
    std::string OutputGet() const;
    bool OutputContains(const char* text) const;
    bool ErrorContains(const char* text) const;
    std::string ErrorsGet() const;

    // Everything, all channels, in order of arrival.
    std::string AllGet() const;

    void Clear();

private:
    static void Listen(int channel, const char* text, void* userData);

    mutable std::mutex mutex;
    std::string output;
    std::string warnings;
    std::string errors;
    std::string all;
    int warningCount;
    void (*previousListener)(int channel, const char* text, void* userData);
    void* previousUserData;
};
