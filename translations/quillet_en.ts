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
</context>
</TS>
