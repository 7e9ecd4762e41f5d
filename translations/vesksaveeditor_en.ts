<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>О программе VeskSaveEditor</source>
        <translation>About VeskSaveEditor</translation>
    </message>
    <message>
        <source>VeskSaveEditor, версия %1</source>
        <translation>VeskSaveEditor version %1</translation>
    </message>
</context>
<context>
    <name>CBusyIndicator</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Остановить (Esc)</source>
        <translation>Stop (Esc)</translation>
    </message>
    <message>
        <source>Идёт сохранение: окно закроется, когда оно закончится…</source>
        <translation>Saving: the window closes once the save has finished…</translation>
    </message>
    <message>
        <source>Сохранение…</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>Загрузка сохранения…</source>
        <translation>Opening the save…</translation>
    </message>
    <message>
        <source>Останавливается…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>Сохранение уже не остановить: новый файл заменяет прежний.</source>
        <translation>Too late to stop the save: the new file is replacing the old one.</translation>
    </message>
    <message>
        <source>Загрузку уже не остановить.</source>
        <translation>Too late to stop loading.</translation>
    </message>
</context>
<context>
    <name>CCharacterSheet</name>
    <message>
        <source>Введите целое число от 0 до 4294967295. Прежнее значение восстановлено.</source>
        <translation>Enter a whole number from 0 to 4294967295. The previous value has been restored.</translation>
    </message>
    <message>
        <source>Общие параметры</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Атрибуты</source>
        <translation>Attributes</translation>
    </message>
    <message>
        <source>Навыки (развитие/эффективность)</source>
        <translation>Skills (trained/effective)</translation>
    </message>
    <message>
        <source>Особенности</source>
        <translation>Traits</translation>
    </message>
    <message>
        <source>Умения</source>
        <translation>Abilities</translation>
    </message>
    <message>
        <source>Деньги</source>
        <translation>Money</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation>Experience</translation>
    </message>
    <message>
        <source>До след.</source>
        <translation>To next</translation>
    </message>
    <message>
        <source>Очки навыков</source>
        <translation>Skill points</translation>
    </message>
    <message>
        <source>Очки умений</source>
        <translation>Ability points</translation>
    </message>
    <message>
        <source>%1: действующее значение</source>
        <translation>%1: effective value</translation>
    </message>
</context>
<context>
    <name>CCityPage</name>
    <message>
        <source>доступно</source>
        <translation>open</translation>
    </message>
    <message>
        <source>НЕДОСТУПНО</source>
        <translation>CLOSED</translation>
    </message>
    <message>
        <source>недоступно</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>— нажмите, чтобы открыть или закрыть район</source>
        <translation>— click to open or close a district</translation>
    </message>
</context>
<context>
    <name>CCompareWindow</name>
    <message>
        <source>Прочие данные не сравнить: %1</source>
        <translation>The other data cannot be compared: %1</translation>
    </message>
    <message>
        <source>Сохранения не различаются.</source>
        <translation>The saves do not differ.</translation>
    </message>
    <message>
        <source>Различий: %1</source>
        <translation>Differences: %1</translation>
    </message>
    <message>
        <source>Различий: %1 из %2</source>
        <translation>Differences: %1 of %2</translation>
    </message>
    <message>
        <source>Сравнение: «%1» и открытое сохранение</source>
        <translation>Comparison: “%1” and the open save</translation>
    </message>
    <message>
        <source>Фильтр: часть имени или значения (* и ? — шаблоны)</source>
        <translation>Filter: part of a name or value (* and ? are wildcards)</translation>
    </message>
    <message>
        <source>Фильтр различий</source>
        <translation>Difference filter</translation>
    </message>
    <message>
        <source>Сейчас</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>«Добавлено» — есть только в открытом сохранении, «удалено» — только в «%1». Двойной щелчок или Enter — показать место в редакторе.</source>
        <translation>“Added”: only in the open save; “removed”: only in “%1”. Double-click or Enter shows the place in the editor.</translation>
    </message>
</context>
<context>
    <name>CDifferenceModel</name>
    <message>
        <source>изменено</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>добавлено</source>
        <translation>added</translation>
    </message>
    <message>
        <source>удалено</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>другой тип</source>
        <translation>other type</translation>
    </message>
    <message>
        <source>другой порядок</source>
        <translation>other order</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Карта</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Время сохранения</source>
        <translation>Time saved</translation>
    </message>
    <message>
        <source>Слово заголовка</source>
        <translation>Header word</translation>
    </message>
    <message>
        <source>Блок заголовка</source>
        <translation>Header block</translation>
    </message>
    <message>
        <source>Данные мира</source>
        <translation>World data</translation>
    </message>
    <message>
        <source>Карта «%1»</source>
        <translation>Map “%1”</translation>
    </message>
    <message>
        <source>Данные после блоков</source>
        <translation>Data after the blocks</translation>
    </message>
    <message>
        <source>размер %1</source>
        <translation>size %1</translation>
    </message>
    <message>
        <source>Заголовок</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>Персонажи</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>Локальные переменные</source>
        <translation>Local variables</translation>
    </message>
    <message>
        <source>Глобальные переменные</source>
        <translation>Global variables</translation>
    </message>
    <message>
        <source>Прочие данные сохранения</source>
        <translation>Other data of the save</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Где</source>
        <translation>Where</translation>
    </message>
    <message>
        <source>Что</source>
        <translation>What</translation>
    </message>
</context>
<context>
    <name>CEditingDocument</name>
    <message>
        <source>доступно</source>
        <translation>open</translation>
    </message>
    <message>
        <source>НЕДОСТУПНО</source>
        <translation>CLOSED</translation>
    </message>
    <message>
        <source>Переименование: %1 → %2</source>
        <translation>Rename: %1 → %2</translation>
    </message>
    <message>
        <source>%1: тип %2 → %3</source>
        <translation>%1: type %2 → %3</translation>
    </message>
    <message>
        <source>Новая переменная %1</source>
        <translation>New variable %1</translation>
    </message>
    <message>
        <source>Удаление переменной %1</source>
        <translation>Delete variable %1</translation>
    </message>
    <message>
        <source>Удаление переменных (%1)</source>
        <translation>Delete variables (%1)</translation>
    </message>
</context>
<context>
    <name>CFindDlg</name>
    <message>
        <source>Искать</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Недавние файлы</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>Открыть этот сейв</source>
        <translation>Open this save</translation>
    </message>
    <message>
        <source>Глобальные</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Локальные</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Общие ограничения</source>
        <translation>General restrictions</translation>
    </message>
    <message>
        <source>Без имени</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;О программе VeskSaveEditor...</source>
        <translation>&amp;About VeskSaveEditor...</translation>
    </message>
    <message>
        <source>&amp;Создать</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Строка состояния</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>&amp;Панель инструментов</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>Стандартная</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Язык</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Партия</source>
        <translation>Party</translation>
    </message>
    <message>
        <source>Локации</source>
        <translation>Locations</translation>
    </message>
    <message>
        <source>Переменные</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>Предыдущие &amp;версии…</source>
        <translation>Previous &amp;versions…</translation>
    </message>
    <message>
        <source>Вернуть одну из прежних версий этого сохранения</source>
        <translation>Bring back one of the earlier versions of this save</translation>
    </message>
    <message>
        <source>Этого персонажа нет в открытом сохранении.</source>
        <translation>The open save has no such character.</translation>
    </message>
    <message>
        <source>Переменной «%1» нет в открытом сохранении.</source>
        <translation>The open save has no variable “%1”.</translation>
    </message>
    <message>
        <source>Это место сохранения редактор не показывает.</source>
        <translation>The editor does not show this part of a save.</translation>
    </message>
    <message>
        <source>Сравнить &amp;с…</source>
        <translation>Co&amp;mpare with…</translation>
    </message>
    <message>
        <source>Сравнить с &amp;резервной копией</source>
        <translation>Compare with &amp;backup</translation>
    </message>
    <message>
        <source>Показать, чем другое сохранение отличается от открытого</source>
        <translation>Show how another save differs from the open one</translation>
    </message>
    <message>
        <source>Показать, что изменилось после последнего сохранения из редактора (по резервной копии)</source>
        <translation>Show what changed since the last save from the editor (against the backup)</translation>
    </message>
    <message>
        <source>Сжимать сохранение на &amp;одном ядре</source>
        <translation>Compress saves on &amp;one core</translation>
    </message>
    <message>
        <source>Сжимать одним потоком, как прежние версии (медленнее; по умолчанию сжатие идёт на всех ядрах)</source>
        <translation>Compress as one zlib stream, as earlier versions did (slower; by default all cores are used)</translation>
    </message>
    <message>
        <source>П&amp;араметры</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Сохранено: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Прежняя версия восстановлена и открыта.</source>
        <translation>The earlier version was restored and opened.</translation>
    </message>
    <message>
        <source>Загрузка отменена: открытое сохранение осталось как было.</source>
        <translation>Loading cancelled: the open save is as it was.</translation>
    </message>
    <message>
        <source>Сохранение отменено: файл на диске не изменён.</source>
        <translation>Saving cancelled: the file on disk is unchanged.</translation>
    </message>
    <message>
        <source>Восстановление отменено: файл на диске не изменён.</source>
        <translation>Restore cancelled: the file on disk is unchanged.</translation>
    </message>
    <message>
        <source>Готово</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>VeskSaveEditor</source>
        <translation>VeskSaveEditor</translation>
    </message>
    <message>
        <source>Загрузить сейв</source>
        <translation>Load a save</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Сохранить изменения</source>
        <translation>Save the changes</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Отменить последнее изменение</source>
        <translation>Undo the last change</translation>
    </message>
    <message>
        <source>Повторить отменённое изменение</source>
        <translation>Redo the undone change</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Добавить переменную</source>
        <translation>Add a variable</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить переменную</source>
        <translation>Delete the variable</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Поиск переменной</source>
        <translation>Find a variable</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Экспорт списка переменных</source>
        <translation>Export the variable list</translation>
    </message>
    <message>
        <source>Сведения о программе, номер версии и авторские права</source>
        <translation>Display program information, version number and copyright</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>CPreviousVersionsDlg</name>
    <message>
        <source>Предыдущие версии</source>
        <translation>Previous versions</translation>
    </message>
    <message>
        <source>Прежние версии «%1», отложенные перед каждой записью. Выбранная версия займёт место файла, а нынешний файл уйдёт в историю.</source>
        <translation>Earlier versions of “%1”, put aside before each write. The chosen version takes the file&apos;s place, and the present file goes into the history.</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>&amp;Восстановить</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>первая версия</source>
        <translation>first version</translation>
    </message>
    <message>
        <source>повреждена: %1</source>
        <translation>damaged: %1</translation>
    </message>
    <message>
        <source>История пуста: версии появляются при сохранении.</source>
        <translation>The history is empty: versions appear when saving.</translation>
    </message>
    <message>
        <source>&amp;Сравнить с открытым</source>
        <translation>Co&amp;mpare with the open save</translation>
    </message>
    <message>
        <source>%1 Б</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 КБ</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 МБ</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>%1 ГБ</source>
        <translation>%1 GiB</translation>
    </message>
</context>
<context>
    <name>CVariableFilterBar</name>
    <message>
        <source>Фильтр: часть имени или значения (* и ? — шаблоны)</source>
        <translation>Filter: part of a name or value (* and ? are wildcards)</translation>
    </message>
    <message>
        <source>Фильтр переменных</source>
        <translation>Variable filter</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Только &amp;изменённые</source>
        <translation>&amp;Changed only</translation>
    </message>
    <message>
        <source>Показать только переменные, изменённые после загрузки или сохранения (они выделены жирным)</source>
        <translation>Show only the variables changed since the save was loaded or saved (they are shown in bold)</translation>
    </message>
    <message>
        <source>Очистить фильтр</source>
        <translation>Clear the filter</translation>
    </message>
</context>
<context>
    <name>CVariableListPage</name>
    <message>
        <source>Число</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1». Список переменных не экспортирован.</source>
        <translation>Could not write the file “%1”. The variable list was not exported.</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Тип переменной — «%1» или «%2».</source>
        <translation>A variable&apos;s type is “%1” or “%2”.</translation>
    </message>
    <message>
        <source>В этом списке нет переменных.</source>
        <translation>There are no variables in this list.</translation>
    </message>
    <message>
        <source>Ни одна переменная не изменена после загрузки или сохранения.</source>
        <translation>No variable has changed since the save was loaded or saved.</translation>
    </message>
    <message>
        <source>Ни одна переменная не подходит под фильтр.</source>
        <translation>No variable matches the filter.</translation>
    </message>
    <message>
        <source>Переменные</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>Выделить все переменные</source>
        <translation>Select all variables</translation>
    </message>
    <message>
        <source>Ничего не найдено.</source>
        <translation>Nothing found.</translation>
    </message>
</context>
<context>
    <name>CVeskDocManager</name>
    <message>
        <source>Сохранить изменения в «%1»?</source>
        <translation>Save changes to “%1”?</translation>
    </message>
    <message>
        <source>Загрузить заново (правки пропадут)</source>
        <translation>Load again (edits will be lost)</translation>
    </message>
    <message>
        <source>Загрузить заново</source>
        <translation>Load again</translation>
    </message>
    <message>
        <source>Оставить мои правки</source>
        <translation>Keep my edits</translation>
    </message>
    <message>
        <source>Не загружать</source>
        <translation>Do not load</translation>
    </message>
    <message>
        <source>Другая программа (игра?) изменила «%1» на диске, а у вас есть несохранённые правки. Загрузить файл заново, отказавшись от правок, или оставить их? Тогда при сохранении будет вопрос, записать ли поверх.</source>
        <translation>Another program (the game?) changed “%1” on disk, and you have unsaved edits. Load the file again and drop the edits, or keep them? Then saving will ask whether to write over it.</translation>
    </message>
    <message>
        <source>Другая программа (игра?) изменила «%1» на диске. Загрузить его заново?</source>
        <translation>Another program (the game?) changed “%1” on disk. Load it again?</translation>
    </message>
    <message>
        <source>Несохранённые правки пропадут. Вернуть выбранную версию?</source>
        <translation>Unsaved edits will be lost. Bring back the chosen version?</translation>
    </message>
    <message>
        <source>Сравнивать не с чем.</source>
        <translation>Nothing to compare with.</translation>
    </message>
    <message>
        <source>У этого сохранения ещё нет резервной копии «%1»: она появляется при первом сохранении из редактора.</source>
        <translation>This save has no backup “%1” yet: it appears when the editor first saves it.</translation>
    </message>
    <message>
        <source>Не удалось загрузить «%1» для сравнения.</source>
        <translation>Could not load “%1” for comparison.</translation>
    </message>
    <message>
        <source>Не удалось сравнить «%1» с открытым сохранением.</source>
        <translation>Could not compare “%1” with the open save.</translation>
    </message>
    <message>
        <source>Сравнить с сохранением</source>
        <translation>Compare with a save</translation>
    </message>
    <message>
        <source>Сравнить</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>VeskSaveEditor</source>
        <translation>VeskSaveEditor</translation>
    </message>
</context>
<context>
    <name>CVeskLoadDlg</name>
    <message>
        <source>Папка с сохранениями игры не найдена. Искали здесь:
%1
Укажите папку игры (или её папку Save) кнопкой «Открыть папку…» либо откройте файл сохранения кнопкой «Открыть файл…».</source>
        <translation>No game folder with saves was found. Searched here:
%1
Choose the game folder (or its Save folder) with “Open folder…” or open a save file with “Open file…”.</translation>
    </message>
    <message>
        <source>Папка &amp;игры:</source>
        <translation>Game &amp;folder:</translation>
    </message>
    <message>
        <source>Открыть &amp;папку…</source>
        <translation>Open f&amp;older…</translation>
    </message>
    <message>
        <source>Открыть &amp;файл…</source>
        <translation>Open &amp;file…</translation>
    </message>
    <message>
        <source>Папка игры</source>
        <translation>Game folder</translation>
    </message>
    <message>
        <source>Открыть сохранение</source>
        <translation>Open save</translation>
    </message>
    <message>
        <source>Сохранения (*.sav);;Все файлы (*)</source>
        <translation>Saves (*.sav);;All files (*)</translation>
    </message>
    <message>
        <source>сохранений: %1, последнее %2</source>
        <translation>saves: %1, latest %2</translation>
    </message>
    <message>
        <source>сохранений нет</source>
        <translation>no saves</translation>
    </message>
    <message>
        <source>Загрузка игры</source>
        <translation>Load game</translation>
    </message>
    <message>
        <source>Сохраненные</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Автосохраненные</source>
        <translation>Autosaved</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Сейв %1 открыт в редакторе, его нельзя удалить.</source>
        <translation>The save %1 is open in the editor; it cannot be deleted.</translation>
    </message>
    <message>
        <source>Переместить сохранение «%1» в корзину?</source>
        <translation>Move the save “%1” to the trash?</translation>
    </message>
    <message>
        <source>Файла сохранения «%1» уже нет на диске (%2): его удалили или переместили, пока был открыт этот список.</source>
        <translation>The save file “%1” is no longer on disk (%2): it was deleted or moved while this list was open.</translation>
    </message>
    <message>
        <source>Сохранение «%1» перемещено в корзину.</source>
        <translation>The save “%1” was moved to the trash.</translation>
    </message>
    <message>
        <source>Не удалось переместить файл %1 в корзину: для этой папки корзины нет или она недоступна. Файл не удалён.</source>
        <translation>Could not move the file %1 to the trash: this folder has no trash or it cannot be reached. The file was not deleted.</translation>
    </message>
    <message>
        <source>Файла сохранения «%1» уже нет на диске (%2).</source>
        <translation>The save file “%1” is no longer on disk (%2).</translation>
    </message>
    <message>
        <source>Не удалось переместить файл %1 в корзину: его имя не в кодировке UTF-8, а корзина принимает только такие имена. Файл не удалён.</source>
        <translation>Could not move the file %1 to the trash: its name is not in UTF-8, and the trash takes only such names. The file was not deleted.</translation>
    </message>
</context>
<context>
    <name>CVeskSaveEditorApp</name>
    <message>
        <source>неизвестный язык «%1»: есть ru и en</source>
        <translation>unknown language “%1”: there are ru and en</translation>
    </message>
    <message>
        <source>можно открыть только одно сохранение</source>
        <translation>only one save can be opened</translation>
    </message>
    <message>
        <source>Использование: VeskSaveEditor [--lang ru|en] [--save-folder DIR] [--settings FILE] [SAVE]
Справка: VeskSaveEditor --help
</source>
        <translation>Usage: VeskSaveEditor [--lang ru|en] [--save-folder DIR] [--settings FILE] [SAVE]
Help: VeskSaveEditor --help
</translation>
    </message>
    <message>
        <source>Использование: VeskSaveEditor [--lang ru|en] [--save-folder DIR] [--settings FILE] [SAVE]

Редактор сохранений игры: отряд, районы городов, общие ограничения и переменные.

  SAVE                 открыть это сохранение сразу
  --save-folder DIR    папка игры (с папками Save и Autosave) или её папка Save;
                       предлагается первой, прежде найденных, и запоминается
  --settings FILE      читать этот файл настроек вместо найденного VeskSaveEditor.ini
  --lang ru|en         язык интерфейса (иначе выбранный в меню «Вид», иначе язык системы)
  -h, --help           эта справка
  --version            версия программы

VeskSaveEditor.ini ищется рядом с программой, затем в ../share/VeskSaveEditor/ от её папки,
затем в VeskSaveEditor/ папок данных XDG (~/.local/share, затем каждой из XDG_DATA_DIRS).
</source>
        <translation>Usage: VeskSaveEditor [--lang ru|en] [--save-folder DIR] [--settings FILE] [SAVE]

Editor of the game&apos;s saves: the party, city districts, general restrictions and variables.

  SAVE                 open this save at once
  --save-folder DIR    the game folder (with the folders Save and Autosave) or its Save folder;
                       offered first, before those found, and remembered
  --settings FILE      read this settings file instead of the VeskSaveEditor.ini found
  --lang ru|en         interface language (else the one chosen in the View menu, else the system&apos;s)
  -h, --help           this help
  --version            program version

VeskSaveEditor.ini is looked for beside the program, then in ../share/VeskSaveEditor/ from its folder,
then in VeskSaveEditor/ of the XDG data folders (~/.local/share, then each of XDG_DATA_DIRS).
</translation>
    </message>
    <message>
        <source>Файл настроек: %1
</source>
        <translation>Settings file: %1
</translation>
    </message>
    <message>
        <source>Файл настроек %1 не читается.</source>
        <translation>The settings file %1 cannot be read.</translation>
    </message>
</context>
<context>
    <name>CVeskSaveEditorDoc</name>
    <message>
        <source>Без имени</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Файл сохранения изменила другая программа (игра?) после загрузки. Записать поверх него? Его версия сохранится в истории резервных копий.</source>
        <translation>Another program (the game?) changed the save file after it was loaded. Write over it? Its version will be kept in the backup history.</translation>
    </message>
    <message>
        <source>VeskSaveEditor</source>
        <translation>VeskSaveEditor</translation>
    </message>
    <message>
        <source>Ошибка загрузки файла сохранения.</source>
        <translation>Error loading the save file.</translation>
    </message>
    <message>
        <source>Либо программист, либо пользователь - растяпа. Не удалось сохранить файл сейва.</source>
        <translation>Either the programmer or the user has bungled. The save file could not be saved.</translation>
    </message>
</context>
<context>
    <name>CharacterFieldCommand</name>
    <message>
        <source>есть</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>VeskSaveEditor</source>
        <translation>VeskSaveEditor</translation>
    </message>
</context>
<context>
    <name>GameTerms</name>
    <message>
        <source>Сила</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Ловкость</source>
        <translation>Agility</translation>
    </message>
    <message>
        <source>Здоровье</source>
        <translation>Health</translation>
    </message>
    <message>
        <source>Восприятие</source>
        <translation>Perception</translation>
    </message>
    <message>
        <source>Интеллект</source>
        <translation>Intelligence</translation>
    </message>
    <message>
        <source>Внушительность</source>
        <translation>Impressiveness</translation>
    </message>
    <message>
        <source>Пистолеты и дробовики</source>
        <translation>Pistols and shotguns</translation>
    </message>
    <message>
        <source>Тяжёлое оружие</source>
        <translation>Heavy weapons</translation>
    </message>
    <message>
        <source>Имперское оружие</source>
        <translation>Imperial weapons</translation>
    </message>
    <message>
        <source>Метательное оружие</source>
        <translation>Throwing weapons</translation>
    </message>
    <message>
        <source>Рукопашный бой</source>
        <translation>Hand-to-hand</translation>
    </message>
    <message>
        <source>Разведка</source>
        <translation>Scouting</translation>
    </message>
    <message>
        <source>Ремонт</source>
        <translation>Repair</translation>
    </message>
    <message>
        <source>Медицина</source>
        <translation>Medicine</translation>
    </message>
    <message>
        <source>Ловкость рук</source>
        <translation>Sleight of hand</translation>
    </message>
    <message>
        <source>Торговля</source>
        <translation>Trade</translation>
    </message>
    <message>
        <source>Сова</source>
        <translation>Night owl</translation>
    </message>
    <message>
        <source>Вор</source>
        <translation>Thief</translation>
    </message>
    <message>
        <source>Доктор</source>
        <translation>Doctor</translation>
    </message>
    <message>
        <source>Оружейник</source>
        <translation>Gunsmith</translation>
    </message>
    <message>
        <source>Бык</source>
        <translation>Bull</translation>
    </message>
    <message>
        <source>Камикадзе</source>
        <translation>Kamikaze</translation>
    </message>
    <message>
        <source>Авторитет</source>
        <translation>Authority</translation>
    </message>
    <message>
        <source>Сильный удар</source>
        <translation>Heavy blow</translation>
    </message>
    <message>
        <source>Одиночный выстрел</source>
        <translation>Single shot</translation>
    </message>
    <message>
        <source>Однорукий</source>
        <translation>One-handed</translation>
    </message>
    <message>
        <source>Железный кулак</source>
        <translation>Iron fist</translation>
    </message>
    <message>
        <source>Против лома нет приема</source>
        <translation>No defence against a crowbar</translation>
    </message>
    <message>
        <source>Острое лезвие</source>
        <translation>Sharp blade</translation>
    </message>
    <message>
        <source>Бешеный Бык</source>
        <translation>Mad bull</translation>
    </message>
    <message>
        <source>Мясник</source>
        <translation>Butcher</translation>
    </message>
    <message>
        <source>Лучший друг</source>
        <translation>Best friend</translation>
    </message>
    <message>
        <source>В тылу врага</source>
        <translation>Behind enemy lines</translation>
    </message>
    <message>
        <source>Кулибин</source>
        <translation>Tinkerer</translation>
    </message>
    <message>
        <source>Хакер</source>
        <translation>Hacker</translation>
    </message>
    <message>
        <source>Старший брат</source>
        <translation>Big brother</translation>
    </message>
    <message>
        <source>Ботаник</source>
        <translation>Nerd</translation>
    </message>
    <message>
        <source>Молотов</source>
        <translation>Molotov</translation>
    </message>
    <message>
        <source>Ниндзя</source>
        <translation>Ninja</translation>
    </message>
    <message>
        <source>Хирург</source>
        <translation>Surgeon</translation>
    </message>
    <message>
        <source>Крыса</source>
        <translation>Rat</translation>
    </message>
    <message>
        <source>Не пойман - не вор</source>
        <translation>Not caught, not a thief</translation>
    </message>
    <message>
        <source>Туземец</source>
        <translation>Native</translation>
    </message>
    <message>
        <source>Охотник</source>
        <translation>Hunter</translation>
    </message>
    <message>
        <source>Барыга</source>
        <translation>Huckster</translation>
    </message>
    <message>
        <source>Человек-невидимка</source>
        <translation>Invisible man</translation>
    </message>
    <message>
        <source>Орлиный глаз</source>
        <translation>Eagle eye</translation>
    </message>
    <message>
        <source>Один в поле - воин</source>
        <translation>One-man army</translation>
    </message>
    <message>
        <source>Один за всех, и все за одного</source>
        <translation>One for all, all for one</translation>
    </message>
    <message>
        <source>Броненосец</source>
        <translation>Armadillo</translation>
    </message>
    <message>
        <source>Полный Пэ</source>
        <translation>Total wreck</translation>
    </message>
    <message>
        <source>Убить Билла</source>
        <translation>Kill Bill</translation>
    </message>
    <message>
        <source>Огненный шквал</source>
        <translation>Firestorm</translation>
    </message>
    <message>
        <source>Черная метка</source>
        <translation>Black spot</translation>
    </message>
    <message>
        <source>Счастливый билет</source>
        <translation>Lucky ticket</translation>
    </message>
    <message>
        <source>Анти-хрюша</source>
        <translation>Anti-piggy</translation>
    </message>
    <message>
        <source>Атас</source>
        <translation>Lookout</translation>
    </message>
    <message>
        <source>Пулеметчик Ганс</source>
        <translation>Hans the gunner</translation>
    </message>
    <message>
        <source>Терминатор</source>
        <translation>Terminator</translation>
    </message>
    <message>
        <source>Подарок</source>
        <translation>Gift</translation>
    </message>
    <message>
        <source>Снайпер</source>
        <translation>Sniper</translation>
    </message>
    <message>
        <source>Прицельная очередь</source>
        <translation>Aimed burst</translation>
    </message>
    <message>
        <source>Козырь</source>
        <translation>Trump card</translation>
    </message>
    <message>
        <source>Тузик</source>
        <translation>Doggy</translation>
    </message>
    <message>
        <source>Шило</source>
        <translation>Awl</translation>
    </message>
    <message>
        <source>Разрешен</source>
        <translation>Allowed</translation>
    </message>
    <message>
        <source>Запрещен</source>
        <translation>Forbidden</translation>
    </message>
    <message>
        <source>Доступ к глобальной карте</source>
        <translation>Access to the world map</translation>
    </message>
    <message>
        <source>Переход между районами</source>
        <translation>Moving between districts</translation>
    </message>
</context>
<context>
    <name>GameText</name>
    <message>
        <source>Символ «%1» нельзя сохранить в файле игры: игра понимает только русский и латинский алфавит (Windows-1251).</source>
        <translation>The character “%1” cannot be stored in the game&apos;s file: the game understands only the Russian and Latin alphabets (Windows-1251).</translation>
    </message>
    <message>
        <source>Ошибка %1.</source>
        <translation>Error %1.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>указана в --save-folder</source>
        <translation>given with --save-folder</translation>
    </message>
    <message>
        <source>выбрана вами</source>
        <translation>chosen by you</translation>
    </message>
    <message>
        <source>Документы</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>%1, префикс %2</source>
        <translation>%1, prefix %2</translation>
    </message>
    <message>
        <source>Proton, библиотека %1, приложение %2</source>
        <translation>Proton, library %1, app %2</translation>
    </message>
    <message>
        <source>Steam, библиотека %1, папка игры %2</source>
        <translation>Steam, library %1, game folder %2</translation>
    </message>
</context>
<context>
    <name>SavePlace</name>
    <message>
        <source>слово заголовка</source>
        <translation>header word</translation>
    </message>
    <message>
        <source>название</source>
        <translation>title</translation>
    </message>
    <message>
        <source>имя карты</source>
        <translation>map name</translation>
    </message>
    <message>
        <source>время сохранения</source>
        <translation>time of saving</translation>
    </message>
    <message>
        <source>число персонажей</source>
        <translation>number of party members</translation>
    </message>
    <message>
        <source>локальных переменных</source>
        <translation>local variables</translation>
    </message>
    <message>
        <source>глобальных переменных</source>
        <translation>global variables</translation>
    </message>
    <message>
        <source>персонаж %1</source>
        <translation>party member %1</translation>
    </message>
    <message>
        <source>блок карты %1</source>
        <translation>map block %1</translation>
    </message>
    <message>
        <source>список %1, переменная «%2»</source>
        <translation>list of %1, variable “%2”</translation>
    </message>
</context>
<context>
    <name>SettingsLocation</name>
    <message>
        <source>Файл настроек %1 не найден. Искали:
  %2</source>
        <translation>The settings file %1 was not found. Searched:
  %2</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Файл не является сохранением игры: нет сигнатуры «ErSg».</source>
        <translation>The file is not a game save: there is no “ErSg” signature.</translation>
    </message>
    <message>
        <source>У персонажа «%s» нет имени в разделе [humans] файла настроек.</source>
        <translation>The character “%s” has no name in the [humans] section of the settings file.</translation>
    </message>
    <message>
        <source>Персонаж «%s» не найден на текущей карте.</source>
        <translation>The character “%s” is not on the current map.</translation>
    </message>
    <message>
        <source>Запись персонажа «%s» не читается.</source>
        <translation>The record of the character “%s” cannot be read.</translation>
    </message>
    <message>
        <source>На текущей карте нет ни одного персонажа партии.</source>
        <translation>There is no party character on the current map.</translation>
    </message>
    <message>
        <source>Блок мира повреждён: данные не распаковываются.</source>
        <translation>The world block is damaged: its data does not decompress.</translation>
    </message>
    <message>
        <source>Блок текущей карты «%s» повреждён: данные не распаковываются.</source>
        <translation>The block of the current map “%s” is damaged: its data does not decompress.</translation>
    </message>
    <message>
        <source>Блок карты «%s» выходит за конец файла.</source>
        <translation>The block of the map “%s” runs past the end of the file.</translation>
    </message>
    <message>
        <source>Текст «%s» длиннее 63 байт: формат сохранения его не вмещает.</source>
        <translation>The text “%s” is longer than 63 bytes: the save format cannot hold it.</translation>
    </message>
    <message>
        <source>Файл сохранения изменился на диске после загрузки (его перезаписала игра?). Загрузите его заново.</source>
        <translation>The save file changed on disk after it was loaded (did the game overwrite it?). Load it again.</translation>
    </message>
    <message>
        <source>Не удаётся прочитать исходный файл сохранения %s.</source>
        <translation>Cannot read the original save file %s.</translation>
    </message>
    <message>
        <source>Не удаётся создать временный файл %s.</source>
        <translation>Cannot create the temporary file %s.</translation>
    </message>
    <message>
        <source>Не удалось записать %s (диск заполнен?).</source>
        <translation>Could not write %s (is the disk full?).</translation>
    </message>
    <message>
        <source>Не удаётся сохранить резервную копию %s.</source>
        <translation>Cannot keep the backup copy %s.</translation>
    </message>
    <message>
        <source>Не удаётся заменить файл сохранения %s.</source>
        <translation>Cannot replace the save file %s.</translation>
    </message>
    <message>
        <source>Сохранение не загружено.</source>
        <translation>No save is loaded.</translation>
    </message>
    <message>
        <source>Сохранение повреждено: нулевой байт внутри имени или текста (%s).</source>
        <translation>The save is damaged: a zero byte inside a name or text (%s).</translation>
    </message>
    <message>
        <source>Файл %s не найден.</source>
        <translation>The file %s was not found.</translation>
    </message>
    <message>
        <source>Нет доступа к файлу %s.</source>
        <translation>No access to the file %s.</translation>
    </message>
    <message>
        <source>%s — это папка, а не файл сохранения.</source>
        <translation>%s is a folder, not a save file.</translation>
    </message>
    <message>
        <source>%s — не обычный файл (канал, устройство или сокет).</source>
        <translation>%s is not a regular file (a pipe, device or socket).</translation>
    </message>
    <message>
        <source>Символические ссылки на пути %s замкнуты в петлю.</source>
        <translation>The symbolic links on the path %s form a loop.</translation>
    </message>
    <message>
        <source>Файл %s слишком велик для сохранения игры: длины в его формате 32-битные, больше 2 ГиБ он вместить не может.</source>
        <translation>The file %s is too large for a game save: the lengths in its format are 32-bit, it cannot hold more than 2 GiB.</translation>
    </message>
    <message>
        <source>Не удаётся открыть файл %s.</source>
        <translation>Cannot open the file %s.</translation>
    </message>
    <message>
        <source>Сохранение сейчас записывает другая программа (папка %s). Попробуйте ещё раз, когда она закончит.</source>
        <translation>Another program is writing a save right now (folder %s). Try again when it has finished.</translation>
    </message>
    <message>
        <source>Не удаётся заблокировать папку файла %s на время записи.</source>
        <translation>Cannot lock the folder of the file %s while writing.</translation>
    </message>
    <message>
        <source>На месте резервной копии %s не обычный файл: сохранение не выполнено.</source>
        <translation>Where the backup copy %s belongs there is something other than a regular file: nothing was saved.</translation>
    </message>
    <message>
        <source>Сохранено, но прежняя версия не попала в историю резервных копий.</source>
        <translation>Saved, but the previous version did not get into the backup history.</translation>
    </message>
    <message>
        <source>Версия %s повреждена: её нельзя восстановить.</source>
        <translation>The version %s is damaged: it cannot be restored.</translation>
    </message>
    <message>
        <source>Файл %s переписан другой программой на месте, и прежнего файла, из которого сохранение было загружено, больше нет: загрузите его заново.</source>
        <translation>Another program rewrote the file %s in place, and the file the save was loaded from is gone: load it again.</translation>
    </message>
    <message>
        <source>Нет надёжной папки для временных файлов: не подошли ни TMPDIR (или /tmp), ни XDG_RUNTIME_DIR, ни ~/.cache.</source>
        <translation>There is no safe folder for temporary files: neither TMPDIR (or /tmp), nor XDG_RUNTIME_DIR, nor ~/.cache would do.</translation>
    </message>
    <message>
        <source>Ошибка загрузки файла сохранения.</source>
        <translation>Error loading the save file.</translation>
    </message>
    <message>
        <source>Либо программист, либо пользователь - растяпа. Не удалось сохранить файл сейва.
 </source>
        <translation>Either the programmer or the user has bungled. The save file could not be saved.
 </translation>
    </message>
    <message>
        <source>Переменная с таким именем уже существует.</source>
        <translation>A variable with this name already exists.</translation>
    </message>
    <message>
        <source>Заголовок сохранения обрывается на поле «%s».</source>
        <translation>The save header breaks off at the field “%s”.</translation>
    </message>
    <message>
        <source>Текст в поле «%1$s» слишком длинный: длина %2$u, а формат сохранения вмещает не больше 63 байт.</source>
        <translation>The text in the field “%1$s” is too long: its length is %2$u, and the save format holds no more than 63 bytes.</translation>
    </message>
    <message>
        <source>Файл обрывается перед блоком мира: нет длины блока.</source>
        <translation>The file breaks off before the world block: the block has no length.</translation>
    </message>
    <message>
        <source>Список %s не читается.</source>
        <translation>The list of %s cannot be read.</translation>
    </message>
    <message>
        <source>В заголовке указано неправдоподобное число персонажей: %1$.0s%2$u.</source>
        <translation>The header gives an implausible number of characters: %1$.0s%2$u.</translation>
    </message>
    <message>
        <source>Остановлено по вашей просьбе: ничего не изменилось.</source>
        <translation>Stopped at your request: nothing was changed.</translation>
    </message>
    <message>
        <source>%s назван как резервная копия (.bak): его копия .bak была бы им самим, поэтому на месте он не сохраняется. Сохраните его под другим именем.</source>
        <translation>%s is named like a backup (.bak): its own .bak backup would be itself, so it is not saved in place. Save it under another name.</translation>
    </message>
    <message>
        <source>%s — не обычный файл: сохранение туда не записывается.</source>
        <translation>%s is not a regular file: no save is written there.</translation>
    </message>
    <message>
        <source>Версию из резервной копии %s не удалось поместить в историю резервных копий: сохранение не выполнено, ничего не изменилось.</source>
        <translation>The version in the backup %s could not be put into the backup history: nothing was saved, nothing changed.</translation>
    </message>
    <message>
        <source>Папка %s не найдена.</source>
        <translation>The folder %s does not exist.</translation>
    </message>
</context>
<context>
    <name>VariableEdit</name>
    <message>
        <source>Нет свободного имени для новой переменной.</source>
        <translation>There is no free name for a new variable.</translation>
    </message>
    <message>
        <source>Не удалось создать файл экспорта.</source>
        <translation>Could not create the export file.</translation>
    </message>
    <message>
        <source>Не удалось записать файл экспорта (диск заполнен?).</source>
        <translation>Could not write the export file (is the disk full?).</translation>
    </message>
    <message>
        <source>Значение «%1» не число: числовой переменной нужно целое десятичное число.</source>
        <translation>The value “%1” is not a number: a number variable needs a whole decimal number.</translation>
    </message>
    <message>
        <source>Число «%1» не помещается в числовую переменную (от -2147483648 до 2147483647).</source>
        <translation>The number “%1” does not fit into a number variable (from -2147483648 to 2147483647).</translation>
    </message>
    <message>
        <source>Имя переменной не может быть пустым.</source>
        <translation>A variable&apos;s name cannot be empty.</translation>
    </message>
</context>
<context>
    <name>vesk-save</name>
    <message>
        <source>vesk-save: у «%1» нет версий в истории резервных копий.</source>
        <translation>vesk-save: “%1” has no versions in the backup history.</translation>
    </message>
    <message>
        <source>(повреждена)</source>
        <translation>(damaged)</translation>
    </message>
    <message>
        <source>номер версии — целое от 1, а не «%1».</source>
        <translation>the version number is a whole number from 1, not “%1”.</translation>
    </message>
    <message>
        <source>vesk-save: в истории «%1» нет версии %2 (список: vesk-save backups).</source>
        <translation>vesk-save: the history of “%1” has no version %2 (list: vesk-save backups).</translation>
    </message>
    <message>
        <source>Справка: vesk-save --help</source>
        <translation>Help: vesk-save --help</translation>
    </message>
    <message>
        <source>список переменных должен быть global или local, а не «%1».</source>
        <translation>the variable list must be global or local, not “%1”.</translation>
    </message>
    <message>
        <source>Переменной «%1» нет в этом списке.</source>
        <translation>There is no variable “%1” in this list.</translation>
    </message>
    <message>
        <source>Папка «%1» не найдена.</source>
        <translation>The folder “%1” was not found.</translation>
    </message>
    <message>
        <source>В папке «%1» нет сохранений.</source>
        <translation>There are no saves in the folder “%1”.</translation>
    </message>
    <message>
        <source>состояние должно быть open или closed, а не «%1».</source>
        <translation>the state must be open or closed, not “%1”.</translation>
    </message>
    <message>
        <source>Города «%1» нет в разделе [cities] файла настроек.</source>
        <translation>There is no city “%1” in the [cities] section of the settings file.</translation>
    </message>
    <message>
        <source>У города «%1» нет района «%2». Районы: %3.</source>
        <translation>The city “%1” has no district “%2”. Districts: %3.</translation>
    </message>
    <message>
        <source>Имя переменной «%1» длиннее 63 байт: формат сохранения его не вмещает.</source>
        <translation>The variable name “%1” is longer than 63 bytes: the save format cannot hold it.</translation>
    </message>
    <message>
        <source>Значение «%1» не беззнаковое 32-битное десятичное число (0–4294967295).</source>
        <translation>The value “%1” is not an unsigned 32-bit decimal number (0–4294967295).</translation>
    </message>
    <message>
        <source>Особенности и умения принимают только 0 или 1, а не «%1».</source>
        <translation>Traits and abilities take only 0 or 1, not “%1”.</translation>
    </message>
    <message>
        <source>ограничение должно быть global_map или map_movement, а не «%1».</source>
        <translation>the restriction must be global_map or map_movement, not “%1”.</translation>
    </message>
    <message>
        <source>состояние должно быть allowed или forbidden, а не «%1».</source>
        <translation>the state must be allowed or forbidden, not “%1”.</translation>
    </message>
    <message>
        <source>В сохранении нет переменной «%1»: ограничение не изменено (переменная не создаётся).</source>
        <translation>The save has no variable “%1”: the restriction is unchanged (the variable is not created).</translation>
    </message>
    <message>
        <source>тип должен быть number или string, а не «%1».</source>
        <translation>the type must be number or string, not “%1”.</translation>
    </message>
    <message>
        <source>--create ждёт number или string, а не «%1».</source>
        <translation>--create expects number or string, not “%1”.</translation>
    </message>
    <message>
        <source>Файл настроек: %1
</source>
        <translation>Settings file: %1
</translation>
    </message>
    <message>
        <source>неизвестный язык «%1»: есть ru и en.</source>
        <translation>unknown language “%1”: there are ru and en.</translation>
    </message>
    <message>
        <source>не указана команда.</source>
        <translation>no command given.</translation>
    </message>
    <message>
        <source>неизвестная команда «%1».</source>
        <translation>unknown command “%1”.</translation>
    </message>
    <message>
        <source>нужно: vesk-save %1</source>
        <translation>expected: vesk-save %1</translation>
    </message>
    <message>
        <source>-o годится только для команд, которые меняют сохранение.</source>
        <translation>-o is only for commands that change the save.</translation>
    </message>
    <message>
        <source>-o ждёт имя файла.</source>
        <translation>-o expects a file name.</translation>
    </message>
    <message>
        <source>--create годится только для команды set.</source>
        <translation>--create is only for the command set.</translation>
    </message>
    <message>
        <source>--create ждёт number или string.</source>
        <translation>--create expects number or string.</translation>
    </message>
    <message>
        <source>--first и --bak годятся только для команды restore.</source>
        <translation>--first and --bak are only for the command restore.</translation>
    </message>
    <message>
        <source>restore берёт одну версию: N, --first или --bak.</source>
        <translation>restore takes one version: N, --first or --bak.</translation>
    </message>
    <message>
        <source>--wait ждёт число секунд от 0 до 86400, а не «%1».</source>
        <translation>--wait expects a number of seconds from 0 to 86400, not “%1”.</translation>
    </message>
    <message>
        <source>--save-folder годится только для команд where и list.</source>
        <translation>--save-folder is only for the commands where and list.</translation>
    </message>
    <message>
        <source>--save-folder ждёт имя папки.</source>
        <translation>--save-folder expects a folder name.</translation>
    </message>
    <message>
        <source>файл настроек «%1» не читается.</source>
        <translation>the settings file “%1” cannot be read.</translation>
    </message>
    <message>
        <source>Папка игры с сохранениями не найдена. Искали здесь:%1
Укажите папку: vesk-save list ПАПКА или --save-folder ПАПКА.</source>
        <translation>No game folder with saves was found. Searched here:%1
Name the folder: vesk-save list FOLDER or --save-folder FOLDER.</translation>
    </message>
    <message>
        <source>vesk-save: файл правок «%1» не читается: %2</source>
        <translation>vesk-save: the edit file “%1” cannot be read: %2</translation>
    </message>
    <message>
        <source>vesk-save: файл правок «%1» больше %2 МиБ: это не файл правок.</source>
        <translation>vesk-save: the edit file “%1” is larger than %2 MiB: it is not an edit file.</translation>
    </message>
    <message>
        <source>логическое значение</source>
        <translation>a boolean</translation>
    </message>
    <message>
        <source>число %1</source>
        <translation>the number %1</translation>
    </message>
    <message>
        <source>строка</source>
        <translation>a string</translation>
    </message>
    <message>
        <source>массив</source>
        <translation>an array</translation>
    </message>
    <message>
        <source>объект</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>неизвестное значение</source>
        <translation>an unknown value</translation>
    </message>
    <message>
        <source>Справка: vesk-save help apply</source>
        <translation>Help: vesk-save help apply</translation>
    </message>
    <message>
        <source>vesk-save: правка %1: %2</source>
        <translation>vesk-save: edit %1: %2</translation>
    </message>
    <message>
        <source>ждём объект с &quot;op&quot;, а не %1.</source>
        <translation>expected an object with &quot;op&quot;, not %1.</translation>
    </message>
    <message>
        <source>нет &quot;op&quot; (set, create, rename, retype, delete, character, location, restriction).</source>
        <translation>no &quot;op&quot; (set, create, rename, retype, delete, character, location, restriction).</translation>
    </message>
    <message>
        <source>неизвестная правка &quot;%1&quot; (set, create, rename, retype, delete, character, location, restriction).</source>
        <translation>unknown edit &quot;%1&quot; (set, create, rename, retype, delete, character, location, restriction).</translation>
    </message>
    <message>
        <source>у правки &quot;%1&quot; нет поля &quot;%2&quot;; её поля: %3.</source>
        <translation>the edit &quot;%1&quot; has no field &quot;%2&quot;; its fields: %3.</translation>
    </message>
    <message>
        <source>поле &quot;%1&quot; ждёт %2, а не %3.</source>
        <translation>the field &quot;%1&quot; expects %2, not %3.</translation>
    </message>
    <message>
        <source>строку или целое число</source>
        <translation>a string or a whole number</translation>
    </message>
    <message>
        <source>строку</source>
        <translation>a string</translation>
    </message>
    <message>
        <source>у правки &quot;%1&quot; нет поля &quot;%2&quot;.</source>
        <translation>the edit &quot;%1&quot; has no field &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>vesk-save: правка %1 (%2) не принята, сохранение не изменено: %3</source>
        <translation>vesk-save: edit %1 (%2) refused, the save is unchanged: %3</translation>
    </message>
    <message>
        <source>файл правок не JSON: %1 (байт %2).</source>
        <translation>the edit file is not JSON: %1 (byte %2).</translation>
    </message>
    <message>
        <source>файл правок должен быть массивом JSON объектов-правок.</source>
        <translation>the edit file must be a JSON array of edit objects.</translation>
    </message>
    <message>
        <source>восстановлено из %1</source>
        <translation>restored from %1</translation>
    </message>
    <message>
        <source>без изменений</source>
        <translation>no changes</translation>
    </message>
    <message>
        <source>У города «%1» нет страницы районов.</source>
        <translation>The city “%1” has no district page.</translation>
    </message>
    <message>
        <source>Неизвестное поле персонажа «%1». Поля: %2.</source>
        <translation>Unknown character field “%1”. Fields: %2.</translation>
    </message>
    <message>
        <source>Переменной «%1» нет в списке %2.</source>
        <translation>There is no variable “%1” in the list %2.</translation>
    </message>
    <message>
        <source> Создать: set --create number|string или правка &quot;create&quot;.</source>
        <translation> To create it: set --create number|string or the edit &quot;create&quot;.</translation>
    </message>
    <message>
        <source>%1: новая (%2) = %3</source>
        <translation>%1: new (%2) = %3</translation>
    </message>
    <message>
        <source>%1: удалена</source>
        <translation>%1: deleted</translation>
    </message>
    <message>
        <source>неизвестная правка</source>
        <translation>unknown edit</translation>
    </message>
    <message>
        <source>Персонажа «%1» в сохранении нет. Персонажи: %2 (id: %3).</source>
        <translation>There is no character “%1” in the save. Characters: %2 (ids: %3).</translation>
    </message>
    <message>
        <source>открыт</source>
        <translation>open</translation>
    </message>
    <message>
        <source>закрыт</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>разрешено</source>
        <translation>allowed</translation>
    </message>
    <message>
        <source>запрещено</source>
        <translation>forbidden</translation>
    </message>
    <message>
        <source>модель сохранения в JSON (с --compact в одну строку)
</source>
        <translation>the save&apos;s model as JSON (on one line with --compact)
</translation>
    </message>
    <message>
        <source>найденные папки игры (Документы, префиксы Wine и Proton):
путь&lt;TAB&gt;где найдена&lt;TAB&gt;число сохранений&lt;TAB&gt;время последнего
</source>
        <translation>game folders found (Documents, Wine and Proton prefixes):
path&lt;TAB&gt;where found&lt;TAB&gt;number of saves&lt;TAB&gt;time of the latest
</translation>
    </message>
    <message>
        <source>значение переменной; у числовой — целое в начале VALUE (как читает &quot;%d&quot;);
нет переменной — ошибка, если не дан --create
</source>
        <translation>a variable&apos;s value; for a number the integer at the start of VALUE (as &quot;%d&quot; reads it);
no such variable is an error unless --create is given
</translation>
    </message>
    <message>
        <source>переименовать (занятое имя не принимается)
</source>
        <translation>rename (a name in use is refused)
</translation>
    </message>
    <message>
        <source>сменить тип переменной
</source>
        <translation>change a variable&apos;s type
</translation>
    </message>
    <message>
        <source>удалить переменную
</source>
        <translation>delete a variable
</translation>
    </message>
    <message>
        <source>поле персонажа; CHARACTER — имя (без учёта регистра) или id персонажа (hero ...);
VALUE — беззнаковое 32-битное десятичное число, у trait/ability 0 или 1;
FIELD: money, level, experience, nextLevelExperience, skillPoints,
abilityPoints, strength, agility, perception, intelligence,
impressiveness, health, skill0..skill9, trait0..trait9, ability0..ability38
</source>
        <translation>a character&apos;s field; CHARACTER is a name (in any case) or a character id (hero ...);
VALUE is an unsigned 32-bit decimal number, 0 or 1 for trait/ability;
FIELD: money, level, experience, nextLevelExperience, skillPoints,
abilityPoints, strength, agility, perception, intelligence,
impressiveness, health, skill0..skill9, trait0..trait9, ability0..ability38
</translation>
    </message>
    <message>
        <source>открыть или закрыть район: global_disabled_&lt;CITY&gt;_&lt;DISTRICT&gt;; только районы,
которые показывает страница города (CITY из раздела [cities] файла настроек)
</source>
        <translation>open or close a district: global_disabled_&lt;CITY&gt;_&lt;DISTRICT&gt;; only districts
the city&apos;s page shows (CITY from the [cities] section of the settings file)
</translation>
    </message>
    <message>
        <source>общее ограничение; переменная, которой нет, не создаётся
</source>
        <translation>a general restriction; a missing variable is not created
</translation>
    </message>
    <message>
        <source>правки из JSON-файла EDITS (&quot;-&quot; — stdin) по порядку, все или ни одной, одна запись
и одна копия .bak. EDITS — массив объектов с &quot;op&quot; и полями команды:
  {&quot;op&quot;:&quot;set&quot;,&quot;list&quot;:&quot;global&quot;,&quot;name&quot;:&quot;q_stage&quot;,&quot;value&quot;:3}
  {&quot;op&quot;:&quot;create&quot;,&quot;list&quot;:&quot;local&quot;,&quot;name&quot;:&quot;n&quot;,&quot;type&quot;:&quot;string&quot;,&quot;value&quot;:&quot;текст&quot;}
  {&quot;op&quot;:&quot;rename&quot;,&quot;list&quot;:&quot;global&quot;,&quot;name&quot;:&quot;old&quot;,&quot;newName&quot;:&quot;new&quot;}
  {&quot;op&quot;:&quot;retype&quot;,&quot;list&quot;:&quot;global&quot;,&quot;name&quot;:&quot;x&quot;,&quot;type&quot;:&quot;number&quot;}
  {&quot;op&quot;:&quot;delete&quot;,&quot;list&quot;:&quot;local&quot;,&quot;name&quot;:&quot;x&quot;}
  {&quot;op&quot;:&quot;character&quot;,&quot;character&quot;:&quot;hero&quot;,&quot;field&quot;:&quot;money&quot;,&quot;value&quot;:50000}
  {&quot;op&quot;:&quot;location&quot;,&quot;city&quot;:&quot;NORCITY&quot;,&quot;district&quot;:&quot;ungan&quot;,&quot;state&quot;:&quot;open&quot;}
  {&quot;op&quot;:&quot;restriction&quot;,&quot;restriction&quot;:&quot;global_map&quot;,&quot;state&quot;:&quot;forbidden&quot;}
Отказ в одной правке — её номер (с 0) и причина в stderr, файл не меняется.
--dry-run: ничего не записывает, печатает правки, которые что-то меняют:
номер&lt;TAB&gt;op&lt;TAB&gt;что изменится
</source>
        <translation>the edits of the JSON file EDITS (&quot;-&quot; is stdin) in order, all or none, one write
and one .bak copy. EDITS is an array of objects with &quot;op&quot; and the command&apos;s fields:
  {&quot;op&quot;:&quot;set&quot;,&quot;list&quot;:&quot;global&quot;,&quot;name&quot;:&quot;q_stage&quot;,&quot;value&quot;:3}
  {&quot;op&quot;:&quot;create&quot;,&quot;list&quot;:&quot;local&quot;,&quot;name&quot;:&quot;n&quot;,&quot;type&quot;:&quot;string&quot;,&quot;value&quot;:&quot;text&quot;}
  {&quot;op&quot;:&quot;rename&quot;,&quot;list&quot;:&quot;global&quot;,&quot;name&quot;:&quot;old&quot;,&quot;newName&quot;:&quot;new&quot;}
  {&quot;op&quot;:&quot;retype&quot;,&quot;list&quot;:&quot;global&quot;,&quot;name&quot;:&quot;x&quot;,&quot;type&quot;:&quot;number&quot;}
  {&quot;op&quot;:&quot;delete&quot;,&quot;list&quot;:&quot;local&quot;,&quot;name&quot;:&quot;x&quot;}
  {&quot;op&quot;:&quot;character&quot;,&quot;character&quot;:&quot;hero&quot;,&quot;field&quot;:&quot;money&quot;,&quot;value&quot;:50000}
  {&quot;op&quot;:&quot;location&quot;,&quot;city&quot;:&quot;NORCITY&quot;,&quot;district&quot;:&quot;ungan&quot;,&quot;state&quot;:&quot;open&quot;}
  {&quot;op&quot;:&quot;restriction&quot;,&quot;restriction&quot;:&quot;global_map&quot;,&quot;state&quot;:&quot;forbidden&quot;}
A refused edit: its number (from 0) and the reason on stderr, the file is unchanged.
--dry-run: writes nothing, prints the edits that change something:
number&lt;TAB&gt;op&lt;TAB&gt;what changes
</translation>
    </message>
    <message>
        <source>список переменных в текстовый файл (Windows-1251, CR LF)
</source>
        <translation>the variable list into a text file (Windows-1251, CR LF)
</translation>
    </message>
    <message>
        <source>прочитать и записать без изменений
</source>
        <translation>read and write back unchanged
</translation>
    </message>
    <message>
        <source>история резервных копий: N&lt;TAB&gt;время (UTC)&lt;TAB&gt;размер&lt;TAB&gt;заголовок
</source>
        <translation>the backup history: N&lt;TAB&gt;time (UTC)&lt;TAB&gt;size&lt;TAB&gt;title
</translation>
    </message>
    <message>
        <source>вернуть версию N из истории (1 — последняя), первую или .bak;
текущий файл сначала уходит в историю
</source>
        <translation>bring back version N of the history (1 is the latest), the first or .bak;
the current file goes into the history first
</translation>
    </message>
    <message>
        <source>справка (по одной команде: vesk-save help COMMAND)
</source>
        <translation>help (for one command: vesk-save help COMMAND)
</translation>
    </message>
    <message>
        <source>Использование: vesk-save [--settings INI] КОМАНДА АРГУМЕНТЫ...

Читает и правит сохранения игры тем же ядром, что и редактор VeskSaveEditor.
Вывод в UTF-8, аргументы в UTF-8; текст, которого нет в Windows-1251, не принимается.

Команды:
</source>
        <translation>Usage: vesk-save [--settings INI] COMMAND ARGUMENTS...

Reads and edits the game&apos;s saves with the same core as the editor VeskSaveEditor.
Output in UTF-8, arguments in UTF-8; text that Windows-1251 cannot hold is refused.

Commands:
</translation>
    </message>
    <message>
        <source>нужно: vesk-save help [COMMAND]</source>
        <translation>expected: vesk-save help [COMMAND]</translation>
    </message>
    <message>
        <source>Использование: vesk-save [--settings INI] </source>
        <translation>Usage: vesk-save [--settings INI] </translation>
    </message>
    <message>
        <source>Все команды и параметры: vesk-save --help</source>
        <translation>All commands and options: vesk-save --help</translation>
    </message>
    <message>
        <source>--compact годится только для команды dump.</source>
        <translation>--compact is only for the command dump.</translation>
    </message>
    <message>
        <source>--dry-run годится только для команды apply.</source>
        <translation>--dry-run is only for the command apply.</translation>
    </message>
    <message>
        <source>-v годится только для команд, которые меняют сохранение.</source>
        <translation>-v is only for commands that change the save.</translation>
    </message>
    <message>
        <source>с --backup указывается одно сохранение: vesk-save diff SAVE --backup.</source>
        <translation>with --backup give one save: vesk-save diff SAVE --backup.</translation>
    </message>
    <message>
        <source>vesk-save: у «%1» нет резервной копии «%2».
</source>
        <translation>vesk-save: “%1” has no backup copy “%2”.
</translation>
    </message>
    <message>
        <source>нужно: vesk-save diff A B [--json] [--include-order] или vesk-save diff SAVE --backup</source>
        <translation>expected: vesk-save diff A B [--json] [--include-order] or vesk-save diff SAVE --backup</translation>
    </message>
    <message>
        <source>vesk-save: «%1» и «%2» — один и тот же файл.
</source>
        <translation>vesk-save: “%1” and “%2” are the same file.
</translation>
    </message>
    <message>
        <source>vesk-save: сохранения не сравнить: </source>
        <translation>vesk-save: the saves cannot be compared: </translation>
    </message>
    <message>
        <source>что отличается: строка на отличие (global.q_bridge_stage: 2 → 3, + local.l_chest_29 = 12);
с --backup — сохранение и его копия .bak (она — старая сторона); --include-order — и порядок
записей в списках. Код 0 — одинаковы, 1 — отличаются, 2 — ошибка в командной строке
или файл не читается
</source>
        <translation>what differs: a line per difference (global.q_bridge_stage: 2 → 3, + local.l_chest_29 = 12);
with --backup the save and its .bak copy (the old side); --include-order: the order of
the lists&apos; entries too. Status 0: the same, 1: they differ, 2: an error on the command line
or a file cannot be read
</translation>
    </message>
    <message>
        <source>--json годится только для команд where, list, vars и diff.</source>
        <translation>--json is only for the commands where, list, vars and diff.</translation>
    </message>
    <message>
        <source>--backup и --include-order годятся только для команды diff.</source>
        <translation>--backup and --include-order are only for the command diff.</translation>
    </message>
    <message>
        <source>чтение…</source>
        <translation>reading…</translation>
    </message>
    <message>
        <source>запись…</source>
        <translation>writing…</translation>
    </message>
    <message>
        <source>в поле &quot;%1&quot; строка с \u0000: нулевой символ в тексте игры не сохраняется.</source>
        <translation>member &quot;%1&quot; holds a string with \u0000: the game&apos;s text cannot hold a NUL character.</translation>
    </message>
    <message>
        <source>в поле &quot;%1&quot; одиночный суррогат %2: это не символ (нужна пара).</source>
        <translation>member &quot;%1&quot; holds a lone surrogate %2: that is no character (it needs its pair).</translation>
    </message>
    <message>
        <source>поле &quot;%1&quot; указано дважды.</source>
        <translation>member &quot;%1&quot; is given twice.</translation>
    </message>
    <message>
        <source>правка %1: %2</source>
        <translation>edit %1: %2</translation>
    </message>
    <message>
        <source>vesk-save: резервной копии %1 нет.</source>
        <translation>vesk-save: there is no backup %1.</translation>
    </message>
    <message>
        <source>путь к папке сохранения не разрешается: %1.</source>
        <translation>the path to the save&apos;s folder does not resolve: %1.</translation>
    </message>
    <message>
        <source>предупреждение: историю прежнего вида «%1» прочесть или перенести нельзя, она оставлена как есть.</source>
        <translation>warning: the history kept in the earlier way “%1” cannot be read or moved; it is left as it is.</translation>
    </message>
    <message>
        <source>переменные: имя&lt;TAB&gt;Число|Строка&lt;TAB&gt;значение; с --json — в &quot;variables&quot; объекты
name, type, storedKind, value, text
</source>
        <translation>variables: name&lt;TAB&gt;Number|String&lt;TAB&gt;value; with --json the objects in &quot;variables&quot;:
name, type, storedKind, value, text
</translation>
    </message>
    <message>
        <source>сохранения папки игры (Save и Autosave) или папки Save/Autosave, новые первыми:
путь&lt;TAB&gt;save|autosave&lt;TAB&gt;заголовок&lt;TAB&gt;время сохранения (из файла);
без FOLDER — первая найденная папка игры. Путь с управляющими символами,
кавычкой, обратной косой чертой или байтами не в UTF-8 — в кавычках, как у git
(\t, \n, \&quot;, \\, \NNN). С -z записи кончаются NUL, путь — его байты без кавычек.
С --json — в &quot;saves&quot; объекты path, kind, title, savedAt, size (имя не в UTF-8 —
ещё pathBytes, его байты в base64); нечитаемый файл — с error (слово) и message
вместо title и savedAt
</source>
        <translation>the saves of a game folder (Save and Autosave) or of a Save/Autosave folder, newest first:
path&lt;TAB&gt;save|autosave&lt;TAB&gt;title&lt;TAB&gt;time saved (from the file);
without FOLDER the first game folder found. A path with control characters,
a double quote, a backslash or bytes that are not UTF-8 is quoted as git does
(\t, \n, \&quot;, \\, \NNN). With -z records end in NUL, the path is its bytes, unquoted.
With --json the objects in &quot;saves&quot;: path, kind, title, savedAt, size (a name that is not UTF-8
also has pathBytes, its bytes in base64); a file that does not read has error (a word) and message
instead of title and savedAt
</translation>
    </message>
    <message>
        <source>
Параметры:
  --settings INI                файл настроек (по умолчанию найденный VeskSaveEditor.ini, см. ниже)
  -o, --output OUT              команды правки пишут в OUT; SAVE не меняется, копия .bak не делается
                                (OUT, который и есть SAVE или ссылка на него, — правка на месте)
  -v, --verbose                 команды правки печатают, что изменилось (по строке на правку)
  --dry-run                     (apply) только показать изменения, ничего не записывать
  --create number|string        (set) создать переменную этого типа, если её нет
  --save-folder DIR             (where, list) папка игры, которую искать первой
  --json                        (where, list, vars, diff) вывод в JSON
  -z                            (list) записи через NUL, пути — их байты, без кавычек
  --backup                      (diff) сравнить с копией .bak
  --include-order               (diff) сравнивать и порядок записей в списках переменных
  --compact                     (dump) JSON в одну строку
  --wait SECONDS                сколько ждать, пока другая программа пишет в ту же папку
                                (по умолчанию 60; 0 — не ждать)
  --single-thread               сжимать записываемое сохранение одним потоком zlib
                                на одном ядре (по умолчанию сжатие идёт на всех ядрах)
  --lang ru|en                  язык сообщений (по умолчанию язык системы: LC_ALL, LC_MESSAGES, LANG)
  -h, --help                    эта справка; КОМАНДА --help — справка по команде
  --version                     версия программы

Без -o правка записывается как в редакторе: через временный файл, прежний файл
остаётся рядом с расширением .bak, новый занимает его место. Команды правки
при успехе ничего не печатают (с -v — что изменилось).
Отрицательное число пишется как есть (-5); текст, начинающийся с &apos;-&apos;, — после &quot;--&quot;.

Код завершения: 0 — успех; 1 — сохранение не читается или не записывается, правка
не принята, не найдены папка игры или сохранения либо stdout не принял вывод
(причина в stderr; закрытый канал — без сообщения); 2 — ошибка в командной строке
или в файле правок. При ошибке stdout пуст.

VeskSaveEditor.ini ищется рядом с программой, затем в ../share/VeskSaveEditor/ от её папки,
затем в VeskSaveEditor/ папок данных XDG (~/.local/share, затем каждой из XDG_DATA_DIRS).
</source>
        <translation>
Options:
  --settings INI                settings file (by default the VeskSaveEditor.ini found, see below)
  -o, --output OUT              edit commands write to OUT; SAVE stays unchanged, no .bak copy is made
                                (an OUT that is SAVE or a link to it edits in place)
  -v, --verbose                 edit commands print what changed (a line per edit)
  --dry-run                     (apply) only show the changes, write nothing
  --create number|string        (set) create the variable with this type when it is missing
  --save-folder DIR             (where, list) the game folder to look at first
  --json                        (where, list, vars, diff) output as JSON
  -z                            (list) records end in NUL, paths as their bytes, unquoted
  --backup                      (diff) compare with the .bak copy
  --include-order               (diff) compare the order of the variable lists&apos; entries too
  --compact                     (dump) JSON on one line
  --wait SECONDS                how long to wait while another program writes into the same folder
                                (60 by default; 0: do not wait)
  --single-thread               compress the save written as one zlib stream
                                on one core (by default all cores compress)
  --lang ru|en                  language of the messages (by default the system&apos;s: LC_ALL, LC_MESSAGES, LANG)
  -h, --help                    this help; COMMAND --help: help on the command
  --version                     program version

Without -o an edit is written as in the editor: through a temporary file, the previous file
stays beside it with the extension .bak, the new one takes its place. Edit commands
print nothing on success (with -v what changed).
A negative number is written as it is (-5); text starting with &apos;-&apos; goes after &quot;--&quot;.

Exit status: 0 success; 1 the save cannot be read or written, an edit was refused,
no game folder or saves were found, or stdout did not take the output
(the reason on stderr; a closed pipe without a message); 2 an error on the command line
or in the edit file. On an error stdout is empty.

VeskSaveEditor.ini is looked for beside the program, then in ../share/VeskSaveEditor/ from its folder,
then in VeskSaveEditor/ of the XDG data folders (~/.local/share, then each of XDG_DATA_DIRS).
</translation>
    </message>
    <message>
        <source>-z годится только для команды list.</source>
        <translation>-z is only for the list command.</translation>
    </message>
    <message>
        <source>-z и --json вместе не годятся.</source>
        <translation>-z and --json do not go together.</translation>
    </message>
</context>
</TS>
