// The reasons of a failed read or save in the program's language: the errors a file operation
// meets in Russian and English, the system's own text for the rest, and the messages of a read
// and a save that really fail, in each language. Files only in the test's own temporary folder.
#include "common/system_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/savefile.h"
#include "common/textfile.h"

namespace {

namespace fs = std::filesystem;

// The language back to the default after each test: other tests of this program expect it.
class SystemErrors : public ::testing::Test {
  protected:
    void TearDown() override { common::SetLanguage(common::Language::English); }
};

TEST_F(SystemErrors, FileErrorsInBothLanguages) {
    struct Case {
        int err;
        const char* russian;
        const char* english;
    };
    const Case cases[] = {
        {ENOENT, "Нет такого файла или каталога", "No such file or directory"},
        {EACCES, "Нет доступа", "Permission denied"},
        {EPERM, "Операция не позволена", "Operation not permitted"},
        {EISDIR, "Это каталог", "Is a directory"},
        {ENOTDIR, "Это не каталог", "Not a directory"},
        {ENOSPC, "На диске не осталось места", "No space left on device"},
        {EROFS, "Файловая система только для чтения", "Read-only file system"},
        {ENAMETOOLONG, "Слишком длинное имя файла", "File name too long"},
        {EEXIST, "Файл уже существует", "File exists"},
        {EMFILE, "Открыто слишком много файлов", "Too many open files"},
        {EIO, "Ошибка ввода-вывода", "Input/output error"},
        {EFBIG, "Файл слишком велик", "File too large"},
        {EDQUOT, "Превышена дисковая квота", "Disk quota exceeded"},
        {ELOOP, "Слишком много уровней символьных ссылок", "Too many levels of symbolic links"},
        {ETXTBSY, "Файл занят: это выполняемая программа", "Text file busy"},
        {EBUSY, "Устройство или ресурс занято", "Device or resource busy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::SystemErrorText(c.err, common::Language::Russian), c.russian) << c.err;
        EXPECT_EQ(common::SystemErrorText(c.err, common::Language::English), c.english) << c.err;
    }
    // No code of ours: the system's own text, in either language; none is no reason at all.
    for (int other : {EAGAIN, ECONNREFUSED, 9999}) {
        // Copied at once: the next strerror may free the text of an unknown code.
        const std::string russian = common::SystemErrorText(other, common::Language::Russian);
        const std::string english = common::SystemErrorText(other, common::Language::English);
        const std::string system = std::strerror(other);
        EXPECT_EQ(russian, system);
        EXPECT_EQ(english, system);
    }
    EXPECT_EQ(common::SystemErrorText(0, common::Language::Russian), "Ошибка ввода-вывода");
}

// A read and a save that fail, in the language chosen: every word of the message in it.
TEST_F(SystemErrors, AFailedReadAndSaveSpeakTheLanguageChosen) {
    const fs::path dir = fs::path(::testing::TempDir()) / "system_errors_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    const std::string missing = (dir / "нет такого.COD").string();
    const std::string inMissingFolder = (dir / "нет папки" / "x.COD").string();
    const std::string folder = (dir / "folder").string();

    struct Case {
        common::Language language;
        std::string read, save, folderSave;
    };
    const Case cases[] = {
        {common::Language::Russian, "не удалось открыть " + missing + ": Нет такого файла или каталога",
         "не удалось записать " + inMissingFolder + ": Нет такого файла или каталога",
         "не удалось записать " + folder + ": это папка"},
        {common::Language::English, "cannot open " + missing + ": No such file or directory",
         "cannot write " + inMissingFolder + ": No such file or directory",
         "cannot write " + folder + ": it is a folder"},
    };
    for (const Case& c : cases) {
        common::SetLanguage(c.language);
        std::vector<std::string> lines;
        std::string error;
        EXPECT_FALSE(common::ReadTextLines(missing, lines, error));
        EXPECT_EQ(error, c.read);
        EXPECT_FALSE(common::SaveBytes(inMissingFolder, "00 00\r\n", error));
        EXPECT_EQ(error, c.save);
        EXPECT_FALSE(common::SaveBytes(folder, "00 00\r\n", error));
        EXPECT_EQ(error, c.folderSave);
    }
    EXPECT_FALSE(fs::exists(dir / "нет папки"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    fs::remove_all(dir);
}

// The name of a file is never read as a place to fill in.
TEST_F(SystemErrors, ANameWithPercentSignsIsKept) {
    EXPECT_EQ(common::FillFileText("cannot open %1: %2", "a%2b%1.COD", "why"),
              "cannot open a%2b%1.COD: why");
}

}  // namespace
