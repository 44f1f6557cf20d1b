// The rotated log file, written with plain appends so a failing write is seen at once.
#include "engine/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/Platform.h"

namespace eng {

namespace {

constexpr size_t kMaxLine = 8 * 1024;  // one runaway line cannot take the whole allowance

int openAppend(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

}  // namespace

std::unique_ptr<LogFile> LogFile::open(const std::string& path, std::string& why, size_t rotateBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    // `ec` is not read: if the folder could not be made, the open below fails and its errno goes
    // into `why`.
    if (!parent.empty()) fs::create_directories(parent, ec);
    const int fd = openAppend(path);
    if (fd < 0) {
        why = "cannot open the log file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // Bytes left by earlier runs count towards the rotation; an unreadable size counts as 0.
    const size_t size = ::fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    return std::unique_ptr<LogFile>(new LogFile(path, fd, size, rotateBytes));
}

LogFile::LogFile(std::string path, int fd, size_t size, size_t rotateBytes)
    : path_(std::move(path)), fd_(fd), size_(size), rotateBytes_(rotateBytes) {}

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogFile::rotate() {
    ::close(fd_);
    fd_ = -1;
    // The older copy is replaced; a failed rename only means the file starts again empty.
    std::rename(path_.c_str(), (path_ + ".1").c_str());
    // O_TRUNC empties the file if the rename failed and left it in place, so a size of 0 holds
    // either way. When this open fails, fd_ stays negative and later calls of write() return false
    // at once.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    size_ = 0;
    return fd_ >= 0;
}

bool LogFile::write(const char* level, const std::string& text) {
    if (fd_ < 0) return false;
    const std::time_t raw = std::time(nullptr);
    std::tm local{};
    localtime_r(&raw, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = std::string(stamp) + " " + level + ": " +
                       (text.size() > kMaxLine ? text.substr(0, kMaxLine) + "..." : text) + "\n";
    // With rotateBytes_ 100, a 20-byte line at size_ 90 would reach 110, so the file rotates first
    // and the line opens the new one; reaching exactly 100 does not rotate. An empty file is not
    // rotated, so a line longer than the limit is still written.
    if (size_ + line.size() > rotateBytes_ && size_ > 0 && !rotate()) return false;
    if (!plat::writeAll(fd_, line)) return false;
    size_ += line.size();
    return true;
}

}  // namespace eng
