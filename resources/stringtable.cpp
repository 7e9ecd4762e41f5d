// The program's string table: the messages the save layer, the editor and
// the command-line tool share (why a file does not load or save, and the
// headline above such a reason) and the document template string. Texts are
// UTF-8 here; tableString and rString::loadString hand them out in
// Windows-1251.
#include "stringtable.h"

#include "rcodepage.h"
#include "rstringtable.h"

#include <string>

// Marks the texts for lupdate (context "StringTable"): the interface composes
// them with QCoreApplication::translate, so they reach the user translated.
// The table itself stays free of Qt.
#define QT_TRANSLATE_NOOP(context, text) text

namespace {
// One table row: a numeric id and its UTF-8 text, which lives in static storage for the whole run.
struct Entry {
    uint32_t id;
    const char* text;
};

// Lookup is a linear scan, so the rows need no order (10129 sits after 10140) and, were an id ever
// listed twice, only its first row would be found. In 10112, "%1$.0s" takes the detail argument
// with zero precision and prints nothing, so the callers can still pass the same
// detail-then-number pair as for 10102.
constexpr Entry kStrings[] = {
    {128, "VeskSaveEditor\n\nVesk Save\nSave files (*.sav)\n.sav\nVeskSaveEditor.Document\nVeskSave Document"},
    // Reasons given by the save layer; printf formats with the detail (%s) and a number (%u).
    {10100, QT_TRANSLATE_NOOP("StringTable", "Файл не является сохранением игры: нет сигнатуры «ErSg».")},
    {10101, QT_TRANSLATE_NOOP("StringTable", "Заголовок сохранения обрывается на поле «%s».")},
    {10102,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "Текст в поле «%1$s» слишком длинный: длина %2$u, а формат сохранения вмещает не больше 63 байт.")},
    {10103, QT_TRANSLATE_NOOP("StringTable", "Файл обрывается перед блоком мира: нет длины блока.")},
    {10104, QT_TRANSLATE_NOOP("StringTable", "Список %s не читается.")},
    {10105, QT_TRANSLATE_NOOP("StringTable", "У персонажа «%s» нет имени в разделе [humans] файла настроек.")},
    {10106, QT_TRANSLATE_NOOP("StringTable", "Персонаж «%s» не найден на текущей карте.")},
    {10107, QT_TRANSLATE_NOOP("StringTable", "Запись персонажа «%s» не читается.")},
    {10108, QT_TRANSLATE_NOOP("StringTable", "На текущей карте нет ни одного персонажа партии.")},
    {10109, QT_TRANSLATE_NOOP("StringTable", "Блок мира повреждён: данные не распаковываются.")},
    {10110, QT_TRANSLATE_NOOP("StringTable", "Блок текущей карты «%s» повреждён: данные не распаковываются.")},
    {10111, QT_TRANSLATE_NOOP("StringTable", "Блок карты «%s» выходит за конец файла.")},
    {10112, QT_TRANSLATE_NOOP("StringTable", "В заголовке указано неправдоподобное число персонажей: %1$.0s%2$u.")},
    {10113, QT_TRANSLATE_NOOP("StringTable", "Текст «%s» длиннее 63 байт: формат сохранения его не вмещает.")},
    {10114,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "Файл сохранения изменился на диске после загрузки (его перезаписала игра?). Загрузите его заново.")},
    {10115, QT_TRANSLATE_NOOP("StringTable", "Не удаётся прочитать исходный файл сохранения %s.")},
    {10116, QT_TRANSLATE_NOOP("StringTable", "Не удаётся создать временный файл %s.")},
    {10117, QT_TRANSLATE_NOOP("StringTable", "Не удалось записать %s (диск заполнен?).")},
    {10118, QT_TRANSLATE_NOOP("StringTable", "Не удаётся сохранить резервную копию %s.")},
    {10119, QT_TRANSLATE_NOOP("StringTable", "Не удаётся заменить файл сохранения %s.")},
    {10120, QT_TRANSLATE_NOOP("StringTable", "Сохранение не загружено.")},
    {10121, QT_TRANSLATE_NOOP("StringTable", "Сохранение повреждено: нулевой байт внутри имени или текста (%s).")},
    {10122, QT_TRANSLATE_NOOP("StringTable", "Файл %s не найден.")},
    {10123, QT_TRANSLATE_NOOP("StringTable", "Нет доступа к файлу %s.")},
    {10124, QT_TRANSLATE_NOOP("StringTable", "%s — это папка, а не файл сохранения.")},
    {10125, QT_TRANSLATE_NOOP("StringTable", "%s — не обычный файл (канал, устройство или сокет).")},
    {10126, QT_TRANSLATE_NOOP("StringTable", "Символические ссылки на пути %s замкнуты в петлю.")},
    {10127,
     QT_TRANSLATE_NOOP("StringTable",
                       "Файл %s слишком велик для сохранения игры: длины в его формате 32-битные, больше 2 ГиБ он "
                       "вместить не может.")},
    {10128, QT_TRANSLATE_NOOP("StringTable", "Не удаётся открыть файл %s.")},
    {10130,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "Сохранение сейчас записывает другая программа (папка %s). Попробуйте ещё раз, когда она закончит.")},
    {10131, QT_TRANSLATE_NOOP("StringTable", "Не удаётся заблокировать папку файла %s на время записи.")},
    {10132, QT_TRANSLATE_NOOP("StringTable", "На месте резервной копии %s не обычный файл: сохранение не выполнено.")},
    {10133, QT_TRANSLATE_NOOP("StringTable", "Сохранено, но прежняя версия не попала в историю резервных копий.")},
    {10134, QT_TRANSLATE_NOOP("StringTable", "Версия %s повреждена: её нельзя восстановить.")},
    {10135,
     QT_TRANSLATE_NOOP("StringTable",
                       "Файл %s переписан другой программой на месте, и прежнего файла, из которого сохранение было "
                       "загружено, больше нет: загрузите его заново.")},
    {10136, QT_TRANSLATE_NOOP("StringTable", "Остановлено по вашей просьбе: ничего не изменилось.")},
    {10137,
     QT_TRANSLATE_NOOP("StringTable",
                       "%s назван как резервная копия (.bak): его копия .bak была бы им самим, поэтому на месте он "
                       "не сохраняется. Сохраните его под другим именем.")},
    {10138, QT_TRANSLATE_NOOP("StringTable", "%s — не обычный файл: сохранение туда не записывается.")},
    {10139,
     QT_TRANSLATE_NOOP("StringTable",
                       "Версию из резервной копии %s не удалось поместить в историю резервных копий: сохранение не "
                       "выполнено, ничего не изменилось.")},
    {10140, QT_TRANSLATE_NOOP("StringTable", "Папка %s не найдена.")},
    {10129,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "Нет надёжной папки для временных файлов: не подошли ни TMPDIR (или /tmp), ни XDG_RUNTIME_DIR, ни ~/.cache.")},
    {61204, QT_TRANSLATE_NOOP("StringTable", "Ошибка загрузки файла сохранения.")},
    {61205,
     QT_TRANSLATE_NOOP("StringTable",
                       "Либо программист, либо пользователь - растяпа. Не удалось сохранить файл сейва.\n ")},
    {61206, QT_TRANSLATE_NOOP("StringTable", "Переменная с таким именем уже существует.")},
};
}  // namespace

// Looks the id up by scanning kStrings front to back. The pointer it returns refers to the static
// table, so it stays valid after the call and must not be freed.
const char* stringTableText(uint32_t id)
{
    for (const Entry& e : kStrings)
        if (e.id == id)
            return e.text;
    // An id missing from the table gives null rather than an empty string, so callers can tell "no
    // such string" from a text.
    return nullptr;
}

// Converts the UTF-8 text to Windows-1251 on each call. For example, id 10120 yields its Cyrillic
// message re-encoded, and id 99 yields an empty rString.
rString tableString(uint32_t id)
{
    const char* utf8 = stringTableText(id);
    // Holds the converted bytes only until the rString is built from them below.
    std::string text;
    // The null check runs first, so utf8ToCp1251 never receives a null pointer. An unknown id and
    // a failed conversion give the same empty result.
    if (!utf8 || !utf8ToCp1251(utf8, text))
        return rString();
    // rString is built from a C string, so the text ends at its first zero byte.
    return rString(text.c_str());
}

// Call this before anything reads strings through rString::loadString or rObject::getErrorText.
void installStringTable()
{
    // Passes the lookup function itself. It reads only the static table, so the installed pointer
    // stays valid for the whole run.
    rInstallStringTable(&stringTableText);
}
