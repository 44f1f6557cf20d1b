// The log file of a normal run: every line with its local time, appended, and rotated so the
// file and its one older copy stay under a size together. A write that fails (a full disk,
// a file-size limit) ends the file's use with one note on standard error; the game goes on.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace eng {

class LogFile {
public:
    // Half of the whole allowance: the file is rotated to "<path>.1" when it would pass this.
    static constexpr size_t kRotateBytes = 512 * 1024;

    // Opens `path` for appending (making its folder). Null with `why` filled when it cannot.
    static std::unique_ptr<LogFile> open(const std::string& path, std::string& why,
                                         size_t rotateBytes = kRotateBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Writes one line ("YYYY-MM-DD HH:MM:SS level: text"). False once the file is unusable.
    bool write(const char* level, const std::string& text);
    const std::string& path() const { return path_; }

private:
    LogFile(std::string path, int fd, size_t size, size_t rotateBytes);
    bool rotate();
    std::string path_;
    int fd_ = -1;
    size_t size_ = 0;
    size_t rotateBytes_;
};

}  // namespace eng
