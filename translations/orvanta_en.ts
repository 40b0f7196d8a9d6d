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
    <name>windows::AddressDialog</name>
    <message>
        <source>SelectAddr</source>
        <translation>SelectAddr</translation>
    </message>
    <message>
        <source> Блок 1 </source>
        <translation> Block 1 </translation>
    </message>
    <message>
        <source> Блок 2</source>
        <translation> Block 2</translation>
    </message>
    <message>
        <source>Начальный</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>адрес</source>
        <translation>address</translation>
    </message>
    <message>
        <source>Кол-во</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>ячеек</source>
        <translation>of cells</translation>
    </message>
    <message>
        <source>: начальный адрес</source>
        <translation>: start address</translation>
    </message>
    <message>
        <source>: кол-во ячеек</source>
        <translation>: number of cells</translation>
    </message>
    <message>
        <source>Выберите 8 ячеек по 4 байта</source>
        <translation>Choose 8 cells of 4 bytes</translation>
    </message>
    <message>
        <source>Выберите 8 ячеек по 8 байтов</source>
        <translation>Choose 8 cells of 8 bytes</translation>
    </message>
    <message>
        <source>Адреса ОЗУ: 0&lt;= A &lt;%1h</source>
        <translation>RAM addresses: 0&lt;= A &lt;%1h</translation>
    </message>
</context>
<context>
    <name>windows::CallStackWindow</name>
    <message>
        <source>Вызовы, сделанные раньше, чем помнит история шагов назад, не показаны.</source>
        <translation>Calls made before what the step-back history remembers are not shown.</translation>
    </message>
    <message>
        <source>Вызовов нет: выполняется код вне функций.</source>
        <translation>No calls: the code running is outside any function.</translation>
    </message>
    <message>
        <source>Стек вызовов</source>
        <translation>Call stack</translation>
    </message>
    <message>
        <source>функция</source>
        <translation>function</translation>
    </message>
    <message>
        <source>возврат на</source>
        <translation>returns to</translation>
    </message>
    <message>
        <source>sp при вызове</source>
        <translation>sp at the call</translation>
    </message>
</context>
<context>
    <name>windows::CodeText</name>
    <message>
        <source>точки останова</source>
        <translation>breakpoints</translation>
    </message>
    <message>
        <source>щелчок: точка останова на строке (F2)</source>
        <translation>click: breakpoint on the line (F2)</translation>
    </message>
    <message>
        <source>инструкция: %1</source>
        <translation>instruction: %1</translation>
    </message>
</context>
<context>
    <name>windows::ConsoleWindow</name>
    <message>
        <source>Консоль</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>вывод программы</source>
        <translation>program output</translation>
    </message>
    <message>
        <source>что программа выводит через ECALL (сервисы)</source>
        <translation>what the program writes through ECALL (services)</translation>
    </message>
    <message>
        <source>ввод для программы</source>
        <translation>input for the program</translation>
    </message>
    <message>
        <source>строка для программы; Enter отправляет</source>
        <translation>a line for the program; Enter sends it</translation>
    </message>
    <message>
        <source>конец ввода</source>
        <translation>end of input</translation>
    </message>
    <message>
        <source>больше ввода не будет: чтение получит конец файла</source>
        <translation>no more input will come: a read gets end of file</translation>
    </message>
    <message>
        <source>программа ждет ввода: введите строку и нажмите Enter</source>
        <translation>the program waits for input: type a line and press Enter</translation>
    </message>
    <message>
        <source>программа завершилась с кодом %1</source>
        <translation>the program exited with code %1</translation>
    </message>
    <message>
        <source>сервисы ECALL выключены: ECALL завершает программу</source>
        <translation>ECALL services are off: ECALL ends the program</translation>
    </message>
</context>
<context>
    <name>windows::CoreHelpWindow</name>
    <message>
        <source>help</source>
        <translation>help</translation>
    </message>
    <message>
        <source>Флажок позволяет разрешить
(или запретить) добавления
к отчету о ходе выполнения
программы.
Если программы нет, то
добавлений не будет
независимо от флажка.</source>
        <translation>The check box turns on
(or off) adding to the
report of the program&apos;s
execution.
Without a program
nothing is added,
whatever the check box.</translation>
    </message>
    <message>
        <source>флажок +в отчет</source>
        <translation>check box +to report</translation>
    </message>
    <message>
        <source> состояния ядра: </source>
        <translation> core states: </translation>
    </message>
</context>
<context>
    <name>windows::CoreWindow</name>
    <message>
        <source>регистр для записи адреса возврата</source>
        <translation>register that holds the return address</translation>
    </message>
    <message>
        <source>указатель стека</source>
        <translation>stack pointer</translation>
    </message>
    <message>
        <source>указатель на область данных</source>
        <translation>pointer to the data area</translation>
    </message>
    <message>
        <source>счетчик адреса команд</source>
        <translation>program counter</translation>
    </message>
    <message>
        <source> Ядро %1</source>
        <translation> Core %1</translation>
    </message>
    <message>
        <source>x0 всегда равен 0!</source>
        <translation>x0 is always 0!</translation>
    </message>
    <message>
        <source> Разрешить: </source>
        <translation> Allow: </translation>
    </message>
    <message>
        <source>в каких регистрах можно менять данные</source>
        <translation>which registers may be changed</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>ввести значения во ВСЕ измененые регистры</source>
        <translation>enter the values into ALL changed registers</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>регистры и их назначение</source>
        <translation>the registers and what they are for</translation>
    </message>
    <message>
        <source>десятичное: %1 (без знака: %2)</source>
        <translation>decimal: %1 (unsigned: %2)</translation>
    </message>
    <message>
        <source>десятичное: %1</source>
        <translation>decimal: %1</translation>
    </message>
    <message>
        <source>изменен последней командой</source>
        <translation>changed by the last command</translation>
    </message>
    <message>
        <source>PC out of memory!</source>
        <translation>PC out of memory!</translation>
    </message>
    <message>
        <source>Значения не введены (не шестнадцатеричные числа, поля отмечены): </source>
        <translation>Values not entered (not hexadecimal numbers, the fields are marked): </translation>
    </message>
    <message>
        <source>не шестнадцатеричное значение: не введено</source>
        <translation>not a hexadecimal value: not entered</translation>
    </message>
</context>
<context>
    <name>windows::EcallChoice</name>
    <message>
        <source>конец программы</source>
        <translation>end of program</translation>
    </message>
    <message>
        <source>сервисы</source>
        <translation>services</translation>
    </message>
    <message>
        <source>ECALL: конец программы / сервисы</source>
        <translation>ECALL: end of program / services</translation>
    </message>
    <message>
        <source>что делает ECALL: завершает программу, или вызывает сервис с номером из a7 (вывод и ввод в окне &quot;Консоль&quot;)</source>
        <translation>what ECALL does: ends the program, or calls the service numbered by a7 (output and input in the &quot;Console&quot; window)</translation>
    </message>
</context>
<context>
    <name>windows::MainWindow</name>
    <message>
        <source># Orvanta, учебный симулятор RISC-V
# (c) разработчики Orvanta</source>
        <translation># Orvanta, the RISC-V teaching simulator
# (c) the Orvanta developers</translation>
    </message>
    <message>
        <source>загрузить...</source>
        <translation>load...</translation>
    </message>
    <message>
        <source>код ==&gt; ОЗУ</source>
        <translation>code ==&gt; RAM</translation>
    </message>
    <message>
        <source>загрузить .WAT ...</source>
        <translation>load .WAT ...</translation>
    </message>
    <message>
        <source>сохранить .WAT ...</source>
        <translation>save .WAT ...</translation>
    </message>
    <message>
        <source>с начала</source>
        <translation>from the start</translation>
    </message>
    <message>
        <source>продолжить</source>
        <translation>continue</translation>
    </message>
    <message>
        <source>1 инструкция</source>
        <translation>1 instruction</translation>
    </message>
    <message>
        <source>шаг назад</source>
        <translation>step back</translation>
    </message>
    <message>
        <source>точка останова</source>
        <translation>breakpoint</translation>
    </message>
    <message>
        <source>убрать все точки</source>
        <translation>remove all breakpoints</translation>
    </message>
    <message>
        <source>остановить</source>
        <translation>stop</translation>
    </message>
    <message>
        <source>сброс PC</source>
        <translation>reset PC</translation>
    </message>
    <message>
        <source>сброс машины</source>
        <translation>reset machine</translation>
    </message>
    <message>
        <source>наблюдение значений</source>
        <translation>watch values</translation>
    </message>
    <message>
        <source>выполнение инструкций</source>
        <translation>instruction execution</translation>
    </message>
    <message>
        <source>память</source>
        <translation>memory</translation>
    </message>
    <message>
        <source>имена регистров ABI</source>
        <translation>ABI register names</translation>
    </message>
    <message>
        <source>по регистрам</source>
        <translation>registers</translation>
    </message>
    <message>
        <source>по окну выполнения</source>
        <translation>execution window</translation>
    </message>
    <message>
        <source>о программе</source>
        <translation>about the program</translation>
    </message>
    <message>
        <source>об авторе</source>
        <translation>about the authors</translation>
    </message>
    <message>
        <source>возможности имитатора</source>
        <translation>what the simulator offers</translation>
    </message>
    <message>
        <source>Системная информация</source>
        <translation>System information</translation>
    </message>
    <message>
        <source>Системная информация:
 
макс. кол. ядер: %1
ядер в наличии: %2
объем ОЗУ (байт): %3
макс. разряд. (бит): %4</source>
        <translation>System information:
 
max. cores: %1
cores present: %2
RAM size (bytes): %3
max. width (bits): %4</translation>
    </message>
    <message>
        <source>базовый набор выработает всегда!</source>
        <translation>the base set always runs!</translation>
    </message>
    <message>
        <source>выполнять 64-битные команды</source>
        <translation>run 64-bit instructions</translation>
    </message>
    <message>
        <source>выполнять 16-битные сжатые команды (C.ADDI, C.LW, ...)</source>
        <translation>run 16-bit compressed instructions (C.ADDI, C.LW, ...)</translation>
    </message>
    <message>
        <source>%1-bit mode</source>
        <translation>%1-bit mode</translation>
    </message>
    <message>
        <source>текущая разрядность вычислений</source>
        <translation>the current width of computation</translation>
    </message>
    <message>
        <source> Load</source>
        <translation> Load</translation>
    </message>
    <message>
        <source>загрузить программу и  доп. файлы к ней</source>
        <translation>load a program and its extra files</translation>
    </message>
    <message>
        <source> Run</source>
        <translation> Run</translation>
    </message>
    <message>
        <source>запустить программу в ОЗУ</source>
        <translation>run the program in RAM</translation>
    </message>
    <message>
        <source>скорость</source>
        <translation>speed</translation>
    </message>
    <message>
        <source>скорость выполнения: инструкций в секунду, или макс.</source>
        <translation>speed of a run: instructions per second, or max.</translation>
    </message>
    <message>
        <source>код программы; можно править и  ввести в ОЗУ</source>
        <translation>program code; can be edited and entered into RAM</translation>
    </message>
    <message>
        <source>код программы</source>
        <translation>program code</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Запуск</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Окна</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Инфо</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>ядро %1</source>
        <translation>core %1</translation>
    </message>
    <message>
        <source>копировать код программы в ОЗУ</source>
        <translation>copy the program code into RAM</translation>
    </message>
    <message>
        <source>отменить последнюю выполненную инструкцию</source>
        <translation>undo the last instruction executed</translation>
    </message>
    <message>
        <source>поставить или убрать точку останова на строке с курсором</source>
        <translation>set or remove a breakpoint on the cursor&apos;s line</translation>
    </message>
    <message>
        <source>обнулить регистры и ОЗУ и снова ввести код программы</source>
        <translation>clear the registers and RAM and enter the program code again</translation>
    </message>
    <message>
        <source>в колонке инструкций: ZERO, RA, SP... вместо X0, X1, X2...</source>
        <translation>in the instruction column: ZERO, RA, SP... instead of X0, X1, X2...</translation>
    </message>
    <message>
        <source>Файл не прочитан.
</source>
        <translation>The file was not read.
</translation>
    </message>
    <message>
        <source>Найден файл настроек .wat
Загрузить?</source>
        <translation>A .wat settings file was found.
Load it?</translation>
    </message>
    <message>
        <source>Файл не прочитан.
%1: файл слишком велик (байт: %2); файл настроек может занимать не больше %3 КБ.</source>
        <translation>The file was not read.
%1: the file is too large (bytes: %2); a settings file may take at most %3 KB.</translation>
    </message>
    <message>
        <source>Файл настроек не записан.
</source>
        <translation>The settings file was not written.
</translation>
    </message>
    <message>
        <source>Orvanta: учебный симулятор RISC-V (RV32I и RV64I).
Загружает код программы (.COD) в ОЗУ на 4096 байт и выполняет его по шагам или целиком.</source>
        <translation>Orvanta: the RISC-V teaching simulator (RV32I and RV64I).
Loads a program&apos;s code (.COD) into 4096 bytes of RAM and runs it step by step or as a whole.</translation>
    </message>
    <message>
        <source>Orvanta: (c) разработчики Orvanta.
Распространяется по лицензии MIT (файл LICENSE).</source>
        <translation>Orvanta: (c) the Orvanta developers.
Released under the MIT licence (the file LICENSE).</translation>
    </message>
    <message>
        <source> Учебный симулятор RISC-V. (c) разработчики Orvanta</source>
        <translation> RISC-V teaching simulator. (c) the Orvanta developers</translation>
    </message>
    <message>
        <source>расположение по умолчанию</source>
        <translation>default layout</translation>
    </message>
    <message>
        <source>файлы с кодом|*.COD|все файлы|*.*</source>
        <translation>code files|*.COD|all files|*.*</translation>
    </message>
    <message>
        <source>файлы настройки (*.wat)|*.wat|все файлы (*.*)|*.*</source>
        <translation>settings files (*.wat)|*.wat|all files (*.*)|*.*</translation>
    </message>
    <message>
        <source>файлы настроки (*.wat)|*.wat|все файлы (*.*)|*.*</source>
        <translation>settings files (*.wat)|*.wat|all files (*.*)|*.*</translation>
    </message>
    <message>
        <source>макс.</source>
        <translation>max.</translation>
    </message>
    <message>
        <source>выполнять умножение и деление (MUL, DIV, REM, ...)</source>
        <translation>run multiply and divide (MUL, DIV, REM, ...)</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>пауза</source>
        <translation>pause</translation>
    </message>
    <message>
        <source>остановить выполнение после текущей инструкции; Shift+F9 продолжит (Pause)</source>
        <translation>stop the run after the current instruction; Shift+F9 continues (Pause)</translation>
    </message>
    <message>
        <source>состояние</source>
        <translation>state</translation>
    </message>
    <message>
        <source>программа выполняется</source>
        <translation>the program is running</translation>
    </message>
    <message>
        <source>остановлена на точке останова</source>
        <translation>stopped at a breakpoint</translation>
    </message>
    <message>
        <source>строка %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>Shift+F9 - продолжить, F7 - шаг</source>
        <translation>Shift+F9 - continue, F7 - step</translation>
    </message>
    <message>
        <source>остановлена командой &quot;остановить&quot;</source>
        <translation>stopped by &quot;stop&quot;</translation>
    </message>
    <message>
        <source>инструкций выполнено: %1</source>
        <translation>instructions run: %1</translation>
    </message>
    <message>
        <source>сохранить трассу...</source>
        <translation>save trace...</translation>
    </message>
    <message>
        <source>Трасса сохраняется, когда программа не выполняется: &quot;пауза&quot; (Pause) остановит её, не завершая.</source>
        <translation>The trace is saved while the program is not running: &quot;pause&quot; (Pause) stops it without ending it.</translation>
    </message>
    <message>
        <source>Трасса пуста: с загрузки программы или &quot;с начала&quot; не выполнено ни одной инструкции.</source>
        <translation>The trace is empty: no instruction has run since the program was loaded or &quot;from the start&quot;.</translation>
    </message>
    <message>
        <source>Трасса не записана.
</source>
        <translation>The trace was not written.
</translation>
    </message>
    <message>
        <source>Трасса достигла предела в %1 байт: записаны первые %2 инструкций из %3.</source>
        <translation>The trace reached its limit of %1 bytes: the first %2 instructions of %3 were written.</translation>
    </message>
    <message>
        <source>Трасса записана: инструкций - %1.</source>
        <translation>Trace written: %1 instructions.</translation>
    </message>
    <message>
        <source>трасса (*.jsonl)|*.jsonl|все файлы (*.*)|*.*</source>
        <translation>traces (*.jsonl)|*.jsonl|all files (*.*)|*.*</translation>
    </message>
    <message>
        <source>остановы</source>
        <translation>stops</translation>
    </message>
    <message>
        <source>остановлена</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>инструкция по адресу %1 записала %2 байт в %3: было %4, стало %5</source>
        <translation>the instruction at %1 wrote %2 bytes at %3: was %4, now %5</translation>
    </message>
    <message>
        <source>инструкция по адресу %1 прочитала %2 байт из %3: %4</source>
        <translation>the instruction at %1 read %2 bytes at %3: %4</translation>
    </message>
    <message>
        <source>условие выполнилось после инструкции по адресу %1</source>
        <translation>the condition became true after the instruction at %1</translation>
    </message>
    <message>
        <source>точка останова по адресу %1</source>
        <translation>breakpoint at %1</translation>
    </message>
    <message>
        <source>Останов: </source>
        <translation>Stop: </translation>
    </message>
    <message>
        <source>шаг с обходом</source>
        <translation>step over</translation>
    </message>
    <message>
        <source>выполнить до возврата</source>
        <translation>run to return</translation>
    </message>
    <message>
        <source>назад до остановки</source>
        <translation>back to the last stop</translation>
    </message>
    <message>
        <source>назад до записи...</source>
        <translation>back to the write...</translation>
    </message>
    <message>
        <source>стек вызовов</source>
        <translation>call stack</translation>
    </message>
    <message>
        <source>назад до записи</source>
        <translation>back to the write</translation>
    </message>
    <message>
        <source>регистр (x10, a0) или адрес ячейки (0x100, 256)</source>
        <translation>a register (x10, a0) or a cell&apos;s address (0x100, 256)</translation>
    </message>
    <message>
        <source>откуда это значение?</source>
        <translation>where does this value come from?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; - не регистр x1..x31 и не адрес в ОЗУ.</source>
        <translation>&quot;%1&quot; is neither a register x1..x31 nor an address in RAM.</translation>
    </message>
</context>
<context>
    <name>windows::MemoryWindow</name>
    <message>
        <source>адрес</source>
        <translation>address</translation>
    </message>
    <message>
        <source>содержимое</source>
        <translation>contents</translation>
    </message>
    <message>
        <source> Память</source>
        <translation> Memory</translation>
    </message>
    <message>
        <source>Объем ОЗУ (байт): %1</source>
        <translation>RAM size (bytes): %1</translation>
    </message>
    <message>
        <source> Режим отображения </source>
        <translation> Display mode </translation>
    </message>
    <message>
        <source>группировка по 1, 2, 4 или 8  байтов</source>
        <translation>grouped by 1, 2, 4 or 8 bytes</translation>
    </message>
    <message>
        <source>содержимое ОЗУ</source>
        <translation>RAM contents</translation>
    </message>
    <message>
        <source>следить за записью</source>
        <translation>watch writes</translation>
    </message>
    <message>
        <source>следить за чтением</source>
        <translation>watch reads</translation>
    </message>
    <message>
        <source>следить за записью и чтением</source>
        <translation>watch writes and reads</translation>
    </message>
    <message>
        <source>назад до записи</source>
        <translation>back to the write</translation>
    </message>
</context>
<context>
    <name>windows::NeedsNotice</name>
    <message>
        <source>умножение и деление (M)</source>
        <translation>multiply and divide (M)</translation>
    </message>
    <message>
        <source>сжатые команды (RVC)</source>
        <translation>compressed instructions (RVC)</translation>
    </message>
    <message>
        <source>сервисы ECALL (ввод и вывод в окне &quot;Консоль&quot;)</source>
        <translation>ECALL services (input and output in the &quot;Console&quot; window)</translation>
    </message>
    <message>
        <source>Программе нужны: %1</source>
        <translation>The program needs: %1</translation>
    </message>
    <message>
        <source>включить</source>
        <translation>turn on</translation>
    </message>
    <message>
        <source>включить то, что нужно программе</source>
        <translation>turn on what the program needs</translation>
    </message>
    <message>
        <source>скрыть</source>
        <translation>hide</translation>
    </message>
</context>
<context>
    <name>windows::Orvanta</name>
    <message>
        <source>файл с кодом</source>
        <translation>code file</translation>
    </message>
</context>
<context>
    <name>windows::RegisterHelpWindow</name>
    <message>
        <source>help</source>
        <translation>help</translation>
    </message>
    <message>
        <source>регистры</source>
        <translation>registers</translation>
    </message>
    <message>
        <source>Справка по регистрам не загружена.</source>
        <translation>The register help was not loaded.</translation>
    </message>
    <message>
        <source>%1
%2 не найден. Искали:</source>
        <translation>%1
%2 not found. Looked in:</translation>
    </message>
</context>
<context>
    <name>windows::ReportWindow</name>
    <message>
        <source> Ход выполнения инструкций</source>
        <translation> Instruction execution</translation>
    </message>
    <message>
        <source>Ход выполнения инструкций</source>
        <translation>Instruction execution</translation>
    </message>
    <message>
        <source>очистка</source>
        <translation>clear</translation>
    </message>
    <message>
        <source>удалять ли данные о предыдущих инструкциях</source>
        <translation>whether to remove the lines of earlier instructions</translation>
    </message>
    <message>
        <source> ядро %1 </source>
        <translation> core %1 </translation>
    </message>
    <message>
        <source>+в отчет</source>
        <translation>+to report</translation>
    </message>
    <message>
        <source>добавлять ли данные о работе ядра (см. Help)</source>
        <translation>whether to add the core&apos;s work to the report (see Help)</translation>
    </message>
    <message>
        <source>состояние ядра (см. Help)</source>
        <translation>core state (see Help)</translation>
    </message>
    <message>
        <source>состояние ядра %1</source>
        <translation>state of core %1</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>windows::StopsWindow</name>
    <message>
        <source>Остановы</source>
        <translation>Stops</translation>
    </message>
    <message>
        <source>Точки останова (F2 в окне кода), условия и наблюдение за памятью. Выполнение останавливается после инструкции, которая записала или прочитала наблюдаемые байты.</source>
        <translation>Breakpoints (F2 in the code window), conditions and watched memory. A run stops after the instruction that wrote or read the watched bytes.</translation>
    </message>
    <message>
        <source>вкл.</source>
        <translation>on</translation>
    </message>
    <message>
        <source>вид</source>
        <translation>kind</translation>
    </message>
    <message>
        <source>где</source>
        <translation>where</translation>
    </message>
    <message>
        <source>условие</source>
        <translation>condition</translation>
    </message>
    <message>
        <source>срабатываний</source>
        <translation>hits</translation>
    </message>
    <message>
        <source>наблюдать за памятью...</source>
        <translation>watch memory...</translation>
    </message>
    <message>
        <source>условие...</source>
        <translation>condition...</translation>
    </message>
    <message>
        <source>удалить</source>
        <translation>delete</translation>
    </message>
    <message>
        <source>включено</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выключено</source>
        <translation>off</translation>
    </message>
    <message>
        <source>точка останова</source>
        <translation>breakpoint</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>точка останова с условием</source>
        <translation>breakpoint with a condition</translation>
    </message>
    <message>
        <source>остановиться, когда</source>
        <translation>stop when</translation>
    </message>
    <message>
        <source>после каждой инструкции</source>
        <translation>after every instruction</translation>
    </message>
    <message>
        <source>запись в память</source>
        <translation>memory write</translation>
    </message>
    <message>
        <source>чтение памяти</source>
        <translation>memory read</translation>
    </message>
    <message>
        <source>запись и чтение памяти</source>
        <translation>memory write and read</translation>
    </message>
    <message>
        <source>%1, байт: %2</source>
        <translation>%1, bytes: %2</translation>
    </message>
    <message>
        <source>Наблюдение не добавлено: адрес %1 вне ОЗУ (0 - %2).</source>
        <translation>The watch was not added: address %1 is outside RAM (0 - %2).</translation>
    </message>
    <message>
        <source>Наблюдать за памятью</source>
        <translation>Watch memory</translation>
    </message>
    <message>
        <source>например 0x100 или 256</source>
        <translation>for example 0x100 or 256</translation>
    </message>
    <message>
        <source>запись</source>
        <translation>write</translation>
    </message>
    <message>
        <source>чтение</source>
        <translation>read</translation>
    </message>
    <message>
        <source>запись и чтение</source>
        <translation>write and read</translation>
    </message>
    <message>
        <source>адрес:</source>
        <translation>address:</translation>
    </message>
    <message>
        <source>байт:</source>
        <translation>bytes:</translation>
    </message>
    <message>
        <source>останов при:</source>
        <translation>stop on:</translation>
    </message>
    <message>
        <source>Наблюдение не добавлено: &quot;%1&quot; - не адрес (число или 0x...).</source>
        <translation>The watch was not added: &quot;%1&quot; is not an address (a number or 0x...).</translation>
    </message>
    <message>
        <source>Условие</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>например a0 &gt;= 100 &amp;&amp; t1 != 0, mem32[0x100] == 55</source>
        <translation>for example a0 &gt;= 100 &amp;&amp; t1 != 0, mem32[0x100] == 55</translation>
    </message>
    <message>
        <source>пусто: проверять после каждой инструкции</source>
        <translation>empty: checked after every instruction</translation>
    </message>
    <message>
        <source>условие:</source>
        <translation>condition:</translation>
    </message>
    <message>
        <source>адрес инструкции:</source>
        <translation>instruction address:</translation>
    </message>
    <message>
        <source>останов с раза:</source>
        <translation>stop from hit:</translation>
    </message>
    <message>
        <source>Условие не добавлено: &quot;%1&quot; - не адрес в ОЗУ.</source>
        <translation>The condition was not added: &quot;%1&quot; is not an address in RAM.</translation>
    </message>
    <message>
        <source>Условие не добавлено.
%1</source>
        <translation>The condition was not added.
%1</translation>
    </message>
</context>
<context>
    <name>windows::WatchWindow</name>
    <message>
        <source> Наблюдение значений</source>
        <translation> Watch values</translation>
    </message>
    <message>
        <source> Выбор </source>
        <translation> Choice </translation>
    </message>
    <message>
        <source>можно выбрать для наблюдения до 8 регистров</source>
        <translation>up to 8 registers can be chosen to watch</translation>
    </message>
    <message>
        <source>Ядро</source>
        <translation>Core</translation>
    </message>
    <message>
        <source>Регистр</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Вкл.</source>
        <translation>On</translation>
    </message>
    <message>
        <source>ядро, строка %1</source>
        <translation>core, row %1</translation>
    </message>
    <message>
        <source>регистр, строка %1</source>
        <translation>register, row %1</translation>
    </message>
    <message>
        <source>вкл., строка %1</source>
        <translation>on, row %1</translation>
    </message>
    <message>
        <source>Регистры</source>
        <translation>Registers</translation>
    </message>
    <message>
        <source> N</source>
        <translation> N</translation>
    </message>
    <message>
        <source> Регистр</source>
        <translation> Register</translation>
    </message>
    <message>
        <source> Значение</source>
        <translation> Value</translation>
    </message>
    <message>
        <source>Возможна запись настроек
этого окна в файл!</source>
        <translation>The settings of this window
can be saved to a file!</translation>
    </message>
    <message>
        <source>Память</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>ввод адр.</source>
        <translation>addresses</translation>
    </message>
    <message>
        <source>выбор для наблюдения адресов ОЗУ</source>
        <translation>choose the RAM addresses to watch</translation>
    </message>
    <message>
        <source> Адрес</source>
        <translation> Address</translation>
    </message>
    <message>
        <source>Некорректный адрес1: %1
Весь ввод игнорируется!!!</source>
        <translation>Invalid address1: %1
All input is ignored!!!</translation>
    </message>
    <message>
        <source>Некорректный адрес2: %1
Весь ввод игнорируется!!!</source>
        <translation>Invalid address2: %1
All input is ignored!!!</translation>
    </message>
    <message>
        <source>Файл настроек %1, строка %2: %3</source>
        <translation>Settings file %1, line %2: %3</translation>
    </message>
    <message>
        <source>Файл настроек %1: нет строки %2 (нужно 11 строк).</source>
        <translation>Settings file %1: there is no line %2 (11 lines are needed).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не целое десятичное число.</source>
        <translation>&quot;%1&quot; is not a decimal integer.</translation>
    </message>
    <message>
        <source>ядра %1 нет.</source>
        <translation>there is no core %1.</translation>
    </message>
    <message>
        <source>регистр %1 не от 0 до 31.</source>
        <translation>register %1 is not from 0 to 31.</translation>
    </message>
    <message>
        <source>кол-во ячеек %1 не от 1 до 8.</source>
        <translation>number of cells %1 is not from 1 to 8.</translation>
    </message>
    <message>
        <source>адрес %1: ячейка не помещается в ОЗУ.</source>
        <translation>address %1: the cell does not fit in RAM.</translation>
    </message>
    <message>
        <source>кол-во ячеек %1, а должно быть %2.</source>
        <translation>number of cells %1, but it must be %2.</translation>
    </message>
    <message>
        <source>вне ОЗУ</source>
        <translation>outside RAM</translation>
    </message>
    <message>
        <source>следить за записью</source>
        <translation>watch writes</translation>
    </message>
    <message>
        <source>следить за чтением</source>
        <translation>watch reads</translation>
    </message>
    <message>
        <source>следить за записью и чтением</source>
        <translation>watch writes and reads</translation>
    </message>
    <message>
        <source>непонятная строка останова &quot;%1&quot;.</source>
        <translation>not a stop: &quot;%1&quot;.</translation>
    </message>
</context>
</TS>
