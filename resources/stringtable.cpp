// The program's string table: message boxes, command prompts and tooltips
// (prompt, a line feed, then the tooltip), the application title and the
// document template string. Texts are UTF-8 here; rString::loadString hands
// them out in Windows-1251.
#include "rstringtable.h"

namespace {
struct Entry {
    uint32_t id;
    const char* text;
};

constexpr Entry kStrings[] = {
    {128, "VeskSaveEditor\n\nVesk Save\nSave files (*.sav)\n.sav\nVeskSaveEditor.Document\nVeskSave Document"},
    {32772, "Добавить переменную\nДобавить"},
    {32773, "Удалить переменную\nУдалить"},
    {32774, "Поиск переменной\nПоиск"},
    {32775, "Экспорт списка переменных\nЭкспорт"},
    {57344, "VeskSaveEditor"},
    {57345, "Ready"},
    {57601, "Загрузить сейв\nЗагрузить"},
    {57603, "Сохранить изменения\nСохранить"},
    {57664, "Display program information, version number and copyright\nAbout"},
    {61204, "Ошибка загрузки файла сохранения."},
    {61205, "Либо программист, либо пользователь - растяпа. Не удалось сохранить файл сейва.\n "},
    {61206, "Переменная с таким именем уже существует."},
    {61207, "Ничего не найдено."},
};
} // namespace

const char* rStringTableLookup(uint32_t id)
{
    for (const Entry& e : kStrings)
        if (e.id == id)
            return e.text;
    return nullptr;
}
