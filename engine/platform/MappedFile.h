#pragma once
// A file's bytes mapped in read-only, for data a scene reads whole but touches only as it plays
// (the build's sound clips): opening one copies nothing, and its pages come from the system's
// file cache when first read.
#include <cstddef>
#include <filesystem>
#include <memory>

namespace engine {

class MappedFile {
public:
    // Null when the file is missing, empty or cannot be mapped.
    static std::unique_ptr<MappedFile> Open(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    MappedFile(const void* data, std::size_t size) : data_(data), size_(size) {}
    const void* data_;
    std::size_t size_;
};

}  // namespace engine
