// The texts of the file reads and saves of common/ (textfile.h, savefile.h) in the program's
// language, the system's reasons among them: "No such file or directory" in a Russian box is
// "Нет такого файла или каталога". The errors a file operation meets have a text of ours in each
// language; any other keeps the system's own text.
//
// The language is one for the whole process, chosen by the front end together with the rest of
// its texts (machine::SetLanguage, Quillet's language switch, the commands' --lang); English
// until then.
#pragma once

#include <string>
#include <string_view>

namespace common {

enum class Language { Russian, English };

void SetLanguage(Language language);
Language CurrentLanguage();
// The language of a front end's code: Russian for "ru", English for any other.
Language LanguageOfCode(std::string_view code);

// The reason for the system error `err` (an errno value) in `language`; 0 counts as EIO.
std::string SystemErrorText(int err, Language language);
// ... in the language chosen.
std::string SystemErrorText(int err);

// The fixed texts of common's messages. "%1" stands for the file's name, "%2" for a reason or a
// number.
struct FileTexts {
    const char* cannotOpen;      // "cannot open %1: %2"
    const char* cannotRead;      // "cannot read %1"
    const char* cannotReadWhy;   // "cannot read %1: %2"
    const char* cannotWrite;     // "cannot write %1: %2"
    const char* cannotReplace;   // "cannot replace %1: %2"
    const char* linkTo;          // " (a link to %1)"
    const char* isFolder;
    const char* noFileName;
    const char* notRegular;      // neither a regular file nor a device or FIFO
    const char* readOnly;
    const char* notOpened;
    const char* replacedMeanwhile;
    const char* largerThan;      // "it is larger than %2 MB"
    const char* moreLines;       // "it has more than %2 lines"
};

const FileTexts& FileTextsOf(Language language);
const FileTexts& CurrentFileTexts();

// `text` with "%1" and "%2" replaced by `first` and `second`.
std::string FillFileText(const char* text, const std::string& first, const std::string& second = {});

}  // namespace common
