// Saving a file without ever destroying what is not ours. Every save of both programs (code
// files, settings, tables, the execution report) goes through here.
//
// - A regular file (or a name that does not exist yet) is written to a temporary file beside
//   it and renamed over it only when every byte is on disk, so a failed save leaves the old
//   file whole. The replaced file keeps its permission bits (and, where allowed, its owner).
// - A symbolic link is followed, through a chain of links too, to the name it finally gives;
//   that file is replaced as above and every link stays a link. A link to a name that does
//   not exist creates that file, as writing through the link would.
// - A character device or a FIFO is opened and written in place, as a stream.
// - A folder, a read-only file or anything else is refused with a message naming it, and
//   nothing is changed.
// - A target that another program replaces, creates or turns into something else while the save
//   is going is left as that program left it: the save is refused with a message saying so.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// The one low-level write every save makes (POSIX write). Tests point it at a function that
// fails, to show what a failed save leaves behind; everyone else leaves it alone.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
extern WriteCall LowLevelWrite;

// The one low-level open every save makes (POSIX open, with the mode always given). Tests point
// it at a function that fails as a folder that cannot be written would; everyone else leaves it
// alone.
using OpenCall = int (*)(const char* path, int flags, mode_t mode);
extern OpenCall LowLevelOpen;

// One save, streamed: Open, any number of Write calls, then Finish. A save that is dropped
// before Finish, or whose Finish fails, leaves a regular target as it was.
class SaveFile {
  public:
    SaveFile() = default;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    ~SaveFile();

    // Decides how the target is written and opens it. False with a message naming `path`
    // when the target must not or cannot be written.
    bool Open(const std::string& path, std::string& error);
    // Buffered; the first failure is remembered and reported by Finish.
    void Write(std::string_view bytes);
    // Writes what is buffered, then puts the new file in place (regular files) or closes the
    // stream (devices, FIFOs). False with a message naming the target on any failure.
    bool Finish(std::string& error);

    // True when the target is written in place (a device or a FIFO).
    bool InPlace() const { return temp_.empty(); }

    // Whether Finish waits until the new file is on the disk before it takes the target's
    // place. The replacement is whole either way; without the wait, a power cut within seconds
    // of the save may leave the old file or an empty one. Commands whose output is made again
    // from its source at once (a translator, as the compilers are) may do without the wait.
    bool syncToDisk = true;

  private:
    bool Flush();
    void Abandon();
    // True when the target is no longer the file Open found (or exists though it did not).
    bool ReplacedMeanwhile() const;

    std::string path_;      // as the caller gave it, for messages
    std::string target_;    // the name the links finally give
    std::string temp_;      // the temporary file beside the target; empty when written in place
    bool existed_ = false;  // the target, as Open found it: to notice it being replaced meanwhile
    dev_t device_ = 0;
    ino_t inode_ = 0;
    struct timespec modified_ {};
    off_t size_ = 0;
    int fd_ = -1;
    int failure_ = 0;  // errno of the first failed write
    std::string buffer_;
};

// Saves the bytes as one file by the rules above.
bool SaveBytes(const std::string& path, std::string_view bytes, std::string& error,
               bool syncToDisk = true);

}  // namespace common
