/*
 * Supplies the wording of file errors in Russian or English. One process-wide language setting
 * picks the table of message templates and the text for an errno value; FillFileText then puts
 * names and reasons into a template. Functions that take a language ignore the setting, and the
 * ones without that parameter read it at each call.
 */
#include "common/system_errors.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace common {

namespace {

// Atomic, so one thread may change the language while another builds a message. A message put
// together from several calls can still mix languages if the change falls between them.
std::atomic<Language> chosen{Language::English};

// The pointers refer to string literals, so a row owns nothing.
struct ErrorText {
    int err;
    const char* russian;
    const char* english;
};

// What a read or a save of a file meets. The English is the system's own wording.
constexpr ErrorText kErrors[] = {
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

// The initializers must keep the order in which FileTexts declares its members, or this does not
// compile. %1 and %2 are the places FillFileText fills; a text without them, such as isFolder, can
// itself be passed as the reason for %2 in cannotWrite.
constexpr FileTexts kRussian = {
    .cannotOpen = "не удалось открыть %1: %2",
    .cannotRead = "не удалось прочитать %1",
    .cannotReadWhy = "не удалось прочитать %1: %2",
    .cannotWrite = "не удалось записать %1: %2",
    .cannotReplace = "не удалось заменить %1: %2",
    .linkTo = " (ссылка на %1)",
    .isFolder = "это папка",
    .noFileName = "нет имени файла",
    .notRegular = "это не обычный файл, не символьное устройство и не FIFO",
    .readOnly = "файл только для чтения",
    .notOpened = "файл не был открыт",
    .replacedMeanwhile = "другая программа заменила или создала его во время сохранения; он "
                         "оставлен таким, каким его оставила она",
    .largerThan = "он больше %2 МБ",
    .moreLines = "в нём больше %2 строк",
};

constexpr FileTexts kEnglish = {
    .cannotOpen = "cannot open %1: %2",
    .cannotRead = "cannot read %1",
    .cannotReadWhy = "cannot read %1: %2",
    .cannotWrite = "cannot write %1: %2",
    .cannotReplace = "cannot replace %1: %2",
    .linkTo = " (a link to %1)",
    .isFolder = "it is a folder",
    .noFileName = "no file name",
    .notRegular = "it is neither a regular file nor a character device or FIFO",
    .readOnly = "the file is read-only",
    .notOpened = "it was not opened",
    .replacedMeanwhile = "another program replaced or created it while it was being saved; it is "
                         "left as that program left it",
    .largerThan = "it is larger than %2 MB",
    .moreLines = "it has more than %2 lines",
};

}  // namespace

void SetLanguage(Language language) {
    chosen = language;
}

Language CurrentLanguage() {
    return chosen;
}

Language LanguageOfCode(std::string_view code) {
    // The match is exact: "RU" or an empty code gives English.
    return code == "ru" ? Language::Russian : Language::English;
}

std::string SystemErrorText(int err, Language language) {
    // Zero would read as success in a message about a failure, so it is reported as an
    // input/output error.
    if (err == 0) err = EIO;
    for (const ErrorText& e : kErrors) {
        if (e.err == err) return language == Language::Russian ? e.russian : e.english;
    }
    // A number outside the table gets the system's text whichever language was asked for.
    return std::strerror(err);
}

std::string SystemErrorText(int err) {
    return SystemErrorText(err, chosen);
}

const FileTexts& FileTextsOf(Language language) {
    // Both tables are constants that last as long as the program, so a caller may keep the
    // reference; it goes on giving the same language after SetLanguage.
    return language == Language::Russian ? kRussian : kEnglish;
}

const FileTexts& CurrentFileTexts() {
    return FileTextsOf(chosen);
}

// With "cannot write %1: %2", "a.txt" and "it is a folder" the result is "cannot write a.txt: it
// is a folder". Inserted text is not scanned again, so a file name that contains "%2" comes out
// unchanged.
std::string FillFileText(const char* text, const std::string& first, const std::string& second) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        // Reading c[1] stays within the text: after a final '%' it is the terminating zero, which
        // matches neither digit, and the '%' is copied as it is.
        if (c[0] == '%' && (c[1] == '1' || c[1] == '2')) {
            out += c[1] == '1' ? first : second;
            ++c;
        } else {
            out += *c;
        }
    }
    return out;
}

}  // namespace common
