<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>desktop</name>
    <message>
        <source>%1: неизвестный параметр &quot;%2&quot;.</source>
        <translation>%1: unknown option &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>%1: открывается один файл, а дано %2: %3.</source>
        <translation>%1: opens one file, but %2 were given: %3.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; - не %3 (.%4).</source>
        <translation>%1: &quot;%2&quot; is not a %3 (.%4).</translation>
    </message>
    <message>
        <source>
Программа запущена без файла.
Запуск: %1 [ФАЙЛ.%2]</source>
        <translation>
The program started without a file.
Usage: %1 [FILE.%2]</translation>
    </message>
    <message>
        <source>%1: --lang принимает %2, а не &quot;%3&quot;.</source>
        <translation>%1: --lang takes %2, not &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>нет папки времени выполнения пользователя (XDG_RUNTIME_DIR)</source>
        <translation>there is no user runtime folder (XDG_RUNTIME_DIR)</translation>
    </message>
    <message>
        <source>: не папка</source>
        <translation>: not a folder</translation>
    </message>
    <message>
        <source>: папка другого пользователя</source>
        <translation>: the folder belongs to another user</translation>
    </message>
    <message>
        <source>: открыта другим, и закрыть её нельзя: </source>
        <translation>: open to others, and it cannot be closed: </translation>
    </message>
    <message>
        <source>не запрос: ожидалась одна строка {&quot;request&quot;:&quot;load&quot;,&quot;file&quot;:&quot;...&quot;}</source>
        <translation>not a request: expected one line {&quot;request&quot;:&quot;load&quot;,&quot;file&quot;:&quot;...&quot;}</translation>
    </message>
    <message>
        <source>неизвестный запрос: ожидались только &quot;request&quot;:&quot;load&quot; и &quot;file&quot;</source>
        <translation>unknown request: expected only &quot;request&quot;:&quot;load&quot; and &quot;file&quot;</translation>
    </message>
    <message>
        <source>файл должен быть назван полным путём</source>
        <translation>the file must be given by its full path</translation>
    </message>
    <message>
        <source>: не файл с кодом (.COD)</source>
        <translation>: not a code file (.COD)</translation>
    </message>
    <message>
        <source>: нет такого файла</source>
        <translation>: no such file</translation>
    </message>
    <message>
        <source>: не обычный файл</source>
        <translation>: not a regular file</translation>
    </message>
    <message>
        <source>: файл не читается</source>
        <translation>: the file cannot be read</translation>
    </message>
    <message>
        <source>запрос не пришёл целиком</source>
        <translation>the request did not arrive whole</translation>
    </message>
    <message>
        <source>запрос длиннее %1 байт</source>
        <translation>the request is longer than %1 bytes</translation>
    </message>
    <message>
        <source>непонятный ответ</source>
        <translation>an answer that makes no sense</translation>
    </message>
    <message>
        <source>вызов: %1 [--lang ru|en] [ФАЙЛ.%2]
Запускает %1 и открывает файл (%3, *.%2 или *.%4).
  --lang КОД    язык окон на этот запуск (ru, en или код другого встроенного
                каталога); без него - язык, выбранный в меню
                &quot;Язык / Language&quot;, а если не выбран - русский
</source>
        <translation>usage: %1 [--lang ru|en] [FILE.%2]
Starts %1 and opens the file (%3, *.%2 or *.%4).
  --lang CODE   the language of the windows for this start (ru, en or the code
                of another catalog built in); without it, the language chosen
                in the menu &quot;Язык / Language&quot;, or Russian if none was chosen
</translation>
    </message>
</context>
<context>
    <name>quillet</name>
    <message>
        <source>Итоговый код RISC-V</source>
        <translation> CODE</translation>
    </message>
    <message>
        <source>код</source>
        <translation>code</translation>
    </message>
    <message>
        <source>метки</source>
        <translation>labels</translation>
    </message>
    <message>
        <source>МЕТКА</source>
        <translation>LABEL</translation>
    </message>
    <message>
        <source>АДРЕС</source>
        <translation>ADDRESS</translation>
    </message>
    <message>
        <source>СТРОКА</source>
        <translation>LINE</translation>
    </message>
    <message>
        <source>Конструктор команды</source>
        <translation>Instruction constructor</translation>
    </message>
    <message>
        <source>ввод</source>
        <translation>input</translation>
    </message>
    <message>
        <source>команды</source>
        <translation>instructions</translation>
    </message>
    <message>
        <source>строка команды</source>
        <translation>instruction line</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Номера строк</source>
        <translation>Line numbers</translation>
    </message>
    <message>
        <source>поиск</source>
        <translation>find</translation>
    </message>
    <message>
        <source>найти</source>
        <translation>find</translation>
    </message>
    <message>
        <source>назад</source>
        <translation>previous</translation>
    </message>
    <message>
        <source>далее</source>
        <translation>next</translation>
    </message>
    <message>
        <source>закрыть</source>
        <translation>close</translation>
    </message>
    <message>
        <source>заменить на</source>
        <translation>replace with</translation>
    </message>
    <message>
        <source>заменить</source>
        <translation>replace</translation>
    </message>
    <message>
        <source>заменить все</source>
        <translation>replace all</translation>
    </message>
    <message>
        <source>с учётом регистра</source>
        <translation>match case</translation>
    </message>
    <message>
        <source>слово целиком</source>
        <translation>whole word</translation>
    </message>
    <message>
        <source>итог поиска</source>
        <translation>search result</translation>
    </message>
    <message>
        <source>не найдено</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>продолжено с начала</source>
        <translation>continued from the start</translation>
    </message>
    <message>
        <source>продолжено с конца</source>
        <translation>continued from the end</translation>
    </message>
    <message>
        <source>заменено: </source>
        <translation>replaced: </translation>
    </message>
    <message>
        <source>номер строки</source>
        <translation>line number</translation>
    </message>
    <message>
        <source>Ввод номера строки</source>
        <translation> Line number</translation>
    </message>
    <message>
        <source>Строки: 1-%1</source>
        <translation>Lines: 1-%1</translation>
    </message>
    <message>
        <source>файл программы на ассемблере</source>
        <translation>source file</translation>
    </message>
    <message>
        <source>Учебный ассемблер для RISC-V</source>
        <translation> Educational RISC-V Assembler.  SOURCE</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>загрузить...</source>
        <translation>Load...</translation>
    </message>
    <message>
        <source>сохранить .ASM...</source>
        <translation>Save .ASM...</translation>
    </message>
    <message>
        <source>сохранить .COD...</source>
        <translation>Save .COD...</translation>
    </message>
    <message>
        <source>Правка</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>выделить все</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>скопировать код</source>
        <translation>Copy code</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>строка по номеру</source>
        <translation>Line by number</translation>
    </message>
    <message>
        <source>на начало</source>
        <translation>home</translation>
    </message>
    <message>
        <source>строка N</source>
        <translation>line N</translation>
    </message>
    <message>
        <source>строка с ошибкой</source>
        <translation>error line</translation>
    </message>
    <message>
        <source>в конец</source>
        <translation>end</translation>
    </message>
    <message>
        <source>найти...</source>
        <translation>Find...</translation>
    </message>
    <message>
        <source>заменить...</source>
        <translation>Replace...</translation>
    </message>
    <message>
        <source>Компиляция</source>
        <translation>Compile</translation>
    </message>
    <message>
        <source>полная</source>
        <translation>full compilation</translation>
    </message>
    <message>
        <source>в симулятор</source>
        <translation>to simulator</translation>
    </message>
    <message>
        <source>препроцессинг</source>
        <comment>Compile</comment>
        <translation>preproc. and pass1</translation>
    </message>
    <message>
        <source>проверка при вводе</source>
        <translation>check as you type</translation>
    </message>
    <message>
        <source>Окна</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>расположение по умолчанию</source>
        <translation>default layout</translation>
    </message>
    <message>
        <source>конструктор команды</source>
        <translation>input instruction window</translation>
    </message>
    <message>
        <source>код RISC-V</source>
        <translation>code window</translation>
    </message>
    <message>
        <source>препроцессинг</source>
        <comment>Window</comment>
        <translation>preproc. and pass1 window</translation>
    </message>
    <message>
        <source>Инфо</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>о программе</source>
        <translation>about program</translation>
    </message>
    <message>
        <source>об авторе</source>
        <translation>about author</translation>
    </message>
    <message>
        <source>конструктор</source>
        <translation>constructor</translation>
    </message>
    <message>
        <source>Ошибки</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>счетчик</source>
        <translation>count</translation>
    </message>
    <message>
        <source>МНЕМОН.</source>
        <translation>MNEMONIC</translation>
    </message>
    <message>
        <source>Препроцессинг и проход 1</source>
        <translation> PREPROCESSING &amp; PASS 1</translation>
    </message>
    <message>
        <source>замены:</source>
        <translation>substitutions:</translation>
    </message>
    <message>
        <source>псевдооперации:</source>
        <translation>pseudo-operations:</translation>
    </message>
    <message>
        <source>номера мнемоник:</source>
        <translation>mnemonic numbers:</translation>
    </message>
    <message>
        <source>результаты препроцессинга:</source>
        <translation>preprocessing results:</translation>
    </message>
    <message>
        <source>результаты прохода 1:</source>
        <translation>pass 1 results:</translation>
    </message>
    <message>
        <source>замены</source>
        <translation>substitutions</translation>
    </message>
    <message>
        <source>псевдооперации</source>
        <translation>pseudo-operations</translation>
    </message>
    <message>
        <source>номера мнемоник</source>
        <translation>mnemonic numbers</translation>
    </message>
    <message>
        <source>результаты препроцессинга</source>
        <translation>preprocessing results</translation>
    </message>
    <message>
        <source>результаты прохода 1</source>
        <translation>pass 1 results</translation>
    </message>
    <message>
        <source>Orvanta не загрузил файл %1:
%2</source>
        <translation>Orvanta did not load the file %1:
%2</translation>
    </message>
    <message>
        <source>Orvanta не ответил (%1). Код сохранён: %2</source>
        <translation>Orvanta did not answer (%1). The code is saved: %2</translation>
    </message>
    <message>
        <source>Orvanta не найден. Искали: %1 и orvanta в PATH. Код сохранён: %2</source>
        <translation>Orvanta was not found. Looked for: %1 and orvanta in PATH. The code is saved: %2</translation>
    </message>
    <message>
        <source>Orvanta не запущен: %1. Код сохранён: %2</source>
        <translation>Orvanta did not start: %1. The code is saved: %2</translation>
    </message>
    <message>
        <source>файлы с программами (*.ASM)|*.ASM|все файлы (*,*)|*.*</source>
        <translation>program files (*.ASM)|*.ASM|all files (*.*)|*.*</translation>
    </message>
    <message>
        <source>файлы с кодом (*.COD)|*.COD|все файлы (*,*)|*.*</source>
        <translation>code files (*.COD)|*.COD|all files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Учебный ассемблер для RISC-V (Quillet).

Переводит программу на языке ассемблера RISC-V (базовые наборы RV32I и RV64I и сжатые команды) в код для учебного симулятора Orvanta. F9 - полная компиляция, Ctrl+S - сохранить код (.COD).</source>
        <translation>Educational RISC-V assembler (Quillet).

Translates a program in RISC-V assembly language (the base sets RV32I and RV64I and the compressed instructions) into code for the educational simulator Orvanta. F9 - full compilation, Ctrl+S - save the code (.COD).</translation>
    </message>
    <message>
        <source>Учебный ассемблер для RISC-V написан для занятий по архитектуре ЭВМ: по нему студенты знакомятся с форматами команд RISC-V.

(c) разработчики Quillet. Распространяется по лицензии MIT (файл LICENSE).</source>
        <translation>The educational RISC-V assembler was written for computer architecture classes: with it students learn the RISC-V instruction formats.

(c) the Quillet developers. Released under the MIT licence (the file LICENSE).</translation>
    </message>
    <message>
        <source>индикатор ошибок</source>
        <translation>error indicator</translation>
    </message>
    <message>
        <source>компиляции не было</source>
        <translation>not compiled yet</translation>
    </message>
    <message>
        <source>есть ошибки</source>
        <translation>there are errors</translation>
    </message>
    <message>
        <source>ошибок нет</source>
        <translation>no errors</translation>
    </message>
    <message>
        <source>исходный текст</source>
        <translation>source text</translation>
    </message>
    <message>
        <source>ошибки</source>
        <translation>errors</translation>
    </message>
    <message>
        <source>%1 не найден. Искали:</source>
        <translation>%1 was not found. Looked in:</translation>
    </message>
    <message>
        <source>Нечего сохранять!</source>
        <translation>Nothing to save!</translation>
    </message>
    <message>
        <source>Нет кода!</source>
        <translation>No code!</translation>
    </message>
    <message>
        <source>Весь код скопирован в буфер обмена</source>
        <translation>All the code was copied to the clipboard</translation>
    </message>
    <message>
        <source>Текст программы изменен и не сохранен. Сохранить его?</source>
        <translation>The program text was changed and not saved. Save it?</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>повторить</source>
        <translation>Redo</translation>
    </message>
</context>
</TS>
