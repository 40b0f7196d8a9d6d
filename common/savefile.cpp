#include "common/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/system_errors.h"

namespace common {

WriteCall LowLevelWrite = &::write;

namespace {
int OpenFile(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
}  // namespace

OpenCall LowLevelOpen = &OpenFile;

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;
constexpr int kMaxLinks = 40;  // as the system's own limit on a chain of links

std::string Reason(int err) {
    return SystemErrorText(err != 0 ? err : EIO);
}

// The name of the target in messages: as given, and the file its links lead to.
std::string NameOf(const std::string& path, const std::string& target) {
    return path + (target != path ? FillFileText(CurrentFileTexts().linkTo, target) : "");
}

// Follows symbolic links from `path` to the name they finally give. `exists` is false when
// that name does not exist yet (a new file, or a link that names a missing file).
bool FollowLinks(const std::string& path, std::string& target, struct stat& st, bool& exists,
                 int& err) {
    std::string p = path;
    for (int hops = 0;; ++hops) {
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                err = errno;
                return false;
            }
            exists = false;
            target = p;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            target = p;
            return true;
        }
        if (hops == kMaxLinks) {
            err = ELOOP;
            return false;
        }
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) {
            err = ec.value();
            return false;
        }
        p = next.is_absolute() ? next.string()
                               : (std::filesystem::path(p).parent_path() / next).string();
    }
}

}  // namespace

SaveFile::~SaveFile() {
    Abandon();
}

void SaveFile::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    buffer_.clear();
}

bool SaveFile::Open(const std::string& path, std::string& error) {
    Abandon();
    path_ = path;
    failure_ = 0;
    const auto refuse = [&](const std::string& why) {
        error = FillFileText(CurrentFileTexts().cannotWrite, NameOf(path, target_), why);
        return false;
    };
    target_ = path;
    if (path.empty()) return refuse(CurrentFileTexts().noFileName);

    struct stat st {};
    bool exists = false;
    int err = 0;
    if (!FollowLinks(path, target_, st, exists, err)) return refuse(Reason(err));

    if (exists && S_ISDIR(st.st_mode)) return refuse(CurrentFileTexts().isFolder);
    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        // Written in place, as a stream; opening a FIFO waits for its reader.
        fd_ = LowLevelOpen(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
        if (fd_ < 0) return refuse(Reason(errno));
        return true;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        return refuse(CurrentFileTexts().notRegular);
    }
    if (exists && (st.st_mode & 0222) == 0) return refuse(CurrentFileTexts().readOnly);
    if (exists && ::access(target_.c_str(), W_OK) != 0) return refuse(Reason(errno));

    // A regular file: a temporary file beside it, renamed over it by Finish.
    existed_ = exists;
    device_ = exists ? st.st_dev : 0;
    inode_ = exists ? st.st_ino : 0;
    modified_ = exists ? st.st_mtim : timespec{};
    size_ = exists ? st.st_size : 0;
    const std::string stem = target_ + ".tmp" + std::to_string(::getpid());
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = attempt == 0 ? stem : stem + "_" + std::to_string(attempt);
        fd_ = LowLevelOpen(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            temp_.clear();
            return refuse(Reason(errno));
        }
    }
    if (exists) {
        // The owner first, where the system lets us (a save by root keeps the student's file
        // his; anyone else's save makes the file his own, as any editor does). Changing the
        // owner clears the set-id bits, so the mode comes after it.
        [[maybe_unused]] const int owned = ::fchown(fd_, st.st_uid, st.st_gid);
        if (::fchmod(fd_, st.st_mode & 07777) != 0) {
            err = errno;
            Abandon();
            return refuse(Reason(err));
        }
    }
    return true;
}

void SaveFile::Write(std::string_view bytes) {
    if (fd_ < 0 || failure_ != 0) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferBytes) Flush();
}

bool SaveFile::Flush() {
    std::size_t done = 0;
    while (failure_ == 0 && done < buffer_.size()) {
        const ssize_t n = LowLevelWrite(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            failure_ = n < 0 && errno != 0 ? errno : EIO;
        }
    }
    buffer_.clear();
    return failure_ == 0;
}

bool SaveFile::Finish(std::string& error) {
    const FileTexts& texts = CurrentFileTexts();
    const std::string name = NameOf(path_, target_);
    if (fd_ < 0) {
        error = FillFileText(texts.cannotWrite, name, texts.notOpened);
        return false;
    }
    bool ok = Flush();
    int err = failure_;
    if (ok && !InPlace() && syncToDisk && ::fsync(fd_) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd_) != 0 && ok) {
        ok = false;
        err = errno;
    }
    fd_ = -1;
    if (ok && !InPlace() && ReplacedMeanwhile()) {
        Abandon();
        error = FillFileText(texts.cannotReplace, name, texts.replacedMeanwhile);
        return false;
    }
    if (ok && !InPlace() && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        err = errno;
        Abandon();
        error = FillFileText(texts.cannotReplace, name, Reason(err));
        return false;
    }
    if (!ok) {
        Abandon();
        error = FillFileText(texts.cannotWrite, name, Reason(err));
        return false;
    }
    temp_.clear();
    return true;
}

bool SaveFile::ReplacedMeanwhile() const {
    struct stat st {};
    if (::lstat(target_.c_str(), &st) != 0) return false;  // gone: nothing of anyone's to lose
    return !existed_ || st.st_dev != device_ || st.st_ino != inode_ || st.st_size != size_ ||
           st.st_mtim.tv_sec != modified_.tv_sec || st.st_mtim.tv_nsec != modified_.tv_nsec;
}

bool SaveBytes(const std::string& path, std::string_view bytes, std::string& error,
               bool syncToDisk) {
    SaveFile file;
    file.syncToDisk = syncToDisk;
    if (!file.Open(path, error)) return false;
    file.Write(bytes);
    return file.Finish(error);
}

}  // namespace common
