// Saving: only regular files are replaced; links are followed and stay links; devices and
// FIFOs are written in place; folders and read-only files are refused; a failed write leaves
// the old file whole. Every object here is made in the test's own temporary folder.
#include "common/savefile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/textfile.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for each test.
std::string Folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir =
        fs::temp_directory_path() / ("savefile_test_" + std::to_string(::getpid())) / info->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// The names in a folder, to show that a save left nothing behind.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveFile, ReplacedRegularFileKeepsItsPermissionBits) {
    const std::string dir = Folder();
    for (mode_t mode : {0600, 0640, 0755, 02750}) {
        const std::string path = dir + "/prog.COD";
        Put(path, "old\r\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(common::SaveBytes(path, "new\r\n", error)) << error;
        EXPECT_EQ(ReadAll(path), "new\r\n");
        EXPECT_TRUE(S_ISREG(Mode(path)));
        EXPECT_EQ(Mode(path) & 07777, mode) << std::oct << mode;
        EXPECT_EQ(Names(dir), std::vector<std::string>{"prog.COD"});
    }
}

TEST(SaveFile, LinksAreFollowedAndStayLinks) {
    const std::string dir = Folder();
    fs::create_directories(dir + "/real");
    fs::create_directories(dir + "/links");
    Put(dir + "/real/prog.COD", "old\r\n");
    ::chmod((dir + "/real/prog.COD").c_str(), 0604);
    // links/a -> b -> ../real/prog.COD, both relative to the link's own folder.
    fs::create_symlink("b", dir + "/links/a");
    fs::create_symlink("../real/prog.COD", dir + "/links/b");
    // An absolute link, and a link to a name that does not exist yet.
    fs::create_symlink(dir + "/real/prog.COD", dir + "/abs");
    fs::create_symlink("real/new.COD", dir + "/dangling");

    struct Case {
        std::string save, file;
    } cases[] = {
        {dir + "/links/a", dir + "/real/prog.COD"},
        {dir + "/abs", dir + "/real/prog.COD"},
        {dir + "/dangling", dir + "/real/new.COD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        std::string error;
        ASSERT_TRUE(common::SaveBytes(c.save, "via " + c.save, error)) << error;
        EXPECT_EQ(ReadAll(c.file), "via " + c.save);
        EXPECT_TRUE(S_ISREG(Mode(c.file)));
    }
    for (const char* link : {"/links/a", "/links/b", "/abs", "/dangling"}) {
        EXPECT_TRUE(S_ISLNK(Mode(dir + link))) << link;
    }
    EXPECT_EQ(Mode(dir + "/real/prog.COD") & 07777, 0604u);
    EXPECT_EQ(Names(dir + "/real"), (std::vector<std::string>{"new.COD", "prog.COD"}));
}

TEST(SaveFile, RefusedTargetsAreNamedAndLeftAlone) {
    const std::string dir = Folder();
    fs::create_directories(dir + "/folder");
    Put(dir + "/folder/inside.txt", "keep");
    fs::create_symlink("folder", dir + "/to_folder");
    Put(dir + "/readonly.COD", "keep");
    ::chmod((dir + "/readonly.COD").c_str(), 0444);
    fs::create_symlink("loop2", dir + "/loop1");
    fs::create_symlink("loop1", dir + "/loop2");

    struct Case {
        std::string path, says;
    } cases[] = {
        {dir + "/folder", "it is a folder"},
        {dir + "/to_folder", "it is a folder"},
        {dir + "/readonly.COD", "read-only"},
        {dir + "/loop1", "symbolic links"},
        {dir + "/no_such_folder/x.COD", "No such file"},
    };
    const auto before = Names(dir);
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(common::SaveBytes(c.path, "new", error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_EQ(Names(dir), before);
    EXPECT_TRUE(S_ISDIR(Mode(dir + "/folder")));
    EXPECT_TRUE(S_ISLNK(Mode(dir + "/to_folder")));
    EXPECT_EQ(ReadAll(dir + "/folder/inside.txt"), "keep");
    EXPECT_EQ(ReadAll(dir + "/readonly.COD"), "keep");
}

// Reads a FIFO in a thread until its writer closes it, for at most a few seconds, so that a
// save that wrongly replaced the FIFO cannot hang the test.
class FifoReader {
  public:
    explicit FifoReader(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(fd_, 0) << path;
        thread_ = std::thread([this] { Read(); });
    }
    std::string Finish() {
        thread_.join();
        ::close(fd_);
        return got_;
    }

  private:
    void Read() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool writerSeen = false;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[8192];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) {
                got_.append(buf, static_cast<size_t>(n));
                writerSeen = true;
            } else if (n == 0 && writerSeen) {
                return;  // the writer closed the FIFO
            } else if (n == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    int fd_ = -1;
    std::thread thread_;
    std::string got_;
};

TEST(SaveFile, FifoIsWrittenInPlaceAsAStream) {
    std::signal(SIGPIPE, SIG_IGN);  // a reader that gave up must fail the write, not the test
    const std::string dir = Folder();
    const std::string fifo = dir + "/report";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // More than a pipe holds at once: the writer must stream while the reader reads.
    std::string bytes;
    for (int i = 0; bytes.size() < 300000; ++i) bytes += "line " + std::to_string(i) + "\r\n";

    FifoReader reader(fifo);
    common::SaveFile file;
    std::string error;
    ASSERT_TRUE(file.Open(fifo, error)) << error;
    EXPECT_TRUE(file.InPlace());
    for (size_t at = 0; at < bytes.size(); at += 1000) file.Write(bytes.substr(at, 1000));
    EXPECT_TRUE(file.Finish(error)) << error;
    EXPECT_EQ(reader.Finish(), bytes);
    EXPECT_TRUE(S_ISFIFO(Mode(fifo)));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"report"});
}

// A write that fails once `allowed` bytes have gone through (a full disk).
size_t allowed = 0;
ssize_t FailingWrite(int fd, const void* data, size_t size) {
    if (allowed == 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t n = std::min(size, allowed);
    allowed -= n;
    return ::write(fd, data, n);
}

TEST(SaveFile, FailedWriteLeavesTheOldFileWhole) {
    const std::string dir = Folder();
    const std::string path = dir + "/prog.COD";
    const std::string old = "00 10 00 93 # Line 1; PC=0\r\n";
    const std::string big(200000, 'x');
    for (size_t limit : {size_t{0}, size_t{5}, size_t{70000}}) {
        SCOPED_TRACE(limit);
        Put(path, old);
        allowed = limit;
        common::LowLevelWrite = &FailingWrite;
        std::string error;
        const bool saved = common::SaveBytes(path, big, error);
        common::LowLevelWrite = &::write;
        EXPECT_FALSE(saved);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"prog.COD"});
    }
    // WriteTextLines goes the same way.
    allowed = 3;
    common::LowLevelWrite = &FailingWrite;
    std::string error;
    const bool saved = common::WriteTextLines(path, {"new line", "another"}, error);
    common::LowLevelWrite = &::write;
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(path), old);
}

TEST(SaveFile, DroppedSaveLeavesNothingBehind) {
    const std::string dir = Folder();
    const std::string path = dir + "/report.txt";
    Put(path, "old");
    {
        common::SaveFile file;
        std::string error;
        ASSERT_TRUE(file.Open(path, error)) << error;
        file.Write(std::string(100000, 'y'));
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"report.txt"});
}

// An open that fails as in a folder the user may not write to (the tests run as root, for whom
// permission bits stop nothing, so the failure is injected).
int openFailure = 0;
int FailingOpen(const char*, int, mode_t) {
    errno = openFailure;
    return -1;
}

TEST(SaveFile, FolderThatCannotBeWrittenIsNamedAndTheOldFileStays) {
    const std::string dir = Folder();
    const std::string path = dir + "/prog.ASM";
    Put(path, "old");
    const common::OpenCall defaultOpen = common::LowLevelOpen;
    for (int failure : {EACCES, EROFS, EDQUOT}) {
        SCOPED_TRACE(failure);
        openFailure = failure;
        common::LowLevelOpen = &FailingOpen;
        std::string error;
        const bool saved = common::WriteTextLines(path, {"ADDI x1, x0, 1"}, error);
        common::LowLevelOpen = defaultOpen;
        EXPECT_FALSE(saved);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(failure)), std::string::npos) << error;
        EXPECT_EQ(ReadAll(path), "old");
        EXPECT_EQ(Names(dir), std::vector<std::string>{"prog.ASM"});
    }
}

// Another program touches the target between the start and the end of a save: whatever it
// left is kept, and the save says so; a target that vanished meanwhile is simply written.
TEST(SaveFile, TargetReplacedDuringTheSaveIsLeftAsTheOtherProgramLeftIt) {
    const std::string dir = Folder();
    const std::string path = dir + "/prog.ASM";
    struct Case {
        const char* what;
        bool existsBefore;
        std::function<void()> meanwhile;
        bool saved;
    } cases[] = {
        {"renamed over", true,
         [&] {
             Put(dir + "/other", "theirs");
             fs::rename(dir + "/other", path);
         },
         false},
        {"rewritten in place", true,
         [&] {
             std::ofstream(path, std::ios::binary | std::ios::trunc) << "theirs";
             const timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
             ::utimensat(AT_FDCWD, path.c_str(), times, 0);
         },
         false},
        {"created", false, [&] { Put(path, "theirs"); }, false},
        {"deleted", true, [&] { fs::remove(path); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        if (c.existsBefore) Put(path, "old");
        common::SaveFile file;
        std::string error;
        ASSERT_TRUE(file.Open(path, error)) << error;
        file.Write("ours");
        c.meanwhile();
        EXPECT_EQ(file.Finish(error), c.saved) << error;
        EXPECT_EQ(ReadAll(path), c.saved ? "ours" : "theirs");
        if (!c.saved) {
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find("another program"), std::string::npos) << error;
        }
        EXPECT_EQ(Names(dir), std::vector<std::string>{"prog.ASM"});
    }
    // Turned into a folder: refused, and the folder keeps what is in it.
    fs::remove(path);
    Put(path, "old");
    common::SaveFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    file.Write("ours");
    fs::remove(path);
    fs::create_directory(path);
    Put(path + "/inside", "keep");
    EXPECT_FALSE(file.Finish(error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path + "/inside"), "keep");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"prog.ASM"});
}

}  // namespace
