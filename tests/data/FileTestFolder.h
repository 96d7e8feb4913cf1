/*
 * A temporary folder for one test, with helpers that write and read files in it by relative path.
 * The constructor names the folder with a random number, removes any leftover of that name and
 * creates it afresh; the destructor deletes the whole tree. Write creates missing parent folders
 * first and writes in binary mode.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A fresh temporary folder for one test, removed with everything in it at
// the end of the test.
class FileTestFolder
{
public:
    FileTestFolder()
    {
        static std::random_device device;
        path = std::filesystem::temp_directory_path() / ("ambrel-test-" + std::to_string(device()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }

    ~FileTestFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::filesystem::remove_all(path, ignored);
    }

    // The folder, without a trailing "/".
    std::string Get() const { return path.string(); }
    std::string Get(const std::string& relative) const { return (path / relative).string(); }

    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream stream(file, std::ios::binary);
        stream.write(bytes.data(), (std::streamsize)bytes.size());
    }

    std::string Read(const std::string& relative) const
    {
        std::ifstream stream(path / relative, std::ios::binary);
        // Reads the whole file in binary mode into a string.
        return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path;
};
