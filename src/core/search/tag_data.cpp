/*
 * Holds the HTML tag reference as constant tables: group titles, shared name sets and one row per
 * tag. A row points to its group by number and lists attributes and events as words separated by
 * spaces. A word that starts with "@" stands for a whole set, whose members `TagNameSet` returns
 * for the name without that sign. The sets contain no such references themselves, so replacing
 * each reference once gives the complete list. Everything here is constant data with no order of
 * calls to respect.
 */
#include "core/search/tag_data.h"

#include <cstring>

namespace ql::search {

// The position of a title is the group number used in the second field of the `kTagSources` rows,
// counted from 0: "Таблицы" is 5 and "Специальные теги" is 8. Inserting or moving a title
// therefore means renumbering the rows of every group that shifts. A new group at the end needs
// the array size raised as well.
const std::array<const char*, 9> kTagGroups = {
    "Структура документа",
    "Заголовок документа",
    "Структура тела документа",
    "Символы и текст",
    "Списки",
    "Таблицы",
    "Фреймы",
    "Формы",
    "Специальные теги",
};

// Looks up a set by its bare name: "core" finds the six common attributes, while "@core" finds
// nothing, so the sign must be cut off first. The comparison is exact, letter case included, and
// `name` must not be null. The result points to constant text that lives as long as the program,
// so the caller neither frees nor changes it.
const char* TagNameSet(const char* name) {
  // Pairs the bare set name with its members, written as one text with single spaces between them,
  // the same form the rows use.
  struct Set {
    const char* name;
    const char* names;
  };
  // Adjacent literals are joined without a separator, so each continued piece must end in a space;
  // otherwise the last name of one piece and the first of the next would fuse into one. A change
  // to a set reaches every row that cites it: an event added to "bind" applies to TABLE, APPLET
  // and OBJECT together. "core", "ie" and "data" hold attributes, the other four hold events.
  static const Set sets[] = {
      {"core", "class id lang dir style title"},
      {"ie", "accesskey tabindex language"},
      {"data", "datafld datasrc dataformatas"},
      {"mouse", "onclick ondblclick onmousedown onmouseup onmouseover onmousemove onmouseout "
                "onkeypress onkeydown onkeyup onhelp"},
      {"iex", "ondragstart onselectstart onfilterchange onlosecapture onpropertychange "
              "onreadystatechange onbeforecopy onbeforecut onbeforepaste oncopy oncut onpaste "
              "oncontextmenu ondrag ondragend ondragenter ondragleave ondragover ondrop"},
      {"focus", "onfocus onblur onbeforeeditfocus onresize onscroll"},
      {"bind", "onafterupdate onbeforeupdate onerrorupdate oncellchange ondataavailable "
               "ondatasetchanged ondatasetcomplete onrowenter onrowexit onrowsdelete "
               "onrowsinserted"},
  };
  // A plain scan is enough for seven entries. The names are distinct, so their order has no effect
  // on the result.
  for (const auto& set : sets)
    if (std::strcmp(set.name, name) == 0)
      return set.names;
  // An unknown name gives an empty text, not null, so the result can be used as a list without a
  // check. It also means that a misspelt reference in a row raises no error and merely adds no
  // names. Since none of the sets is empty, an empty result does tell that the name was not found.
  return "";
}

namespace {
// Shared by TD and TH, so that both kinds of cell offer the same attributes. It has 18 names of
// its own, and the six behind "@core" bring the total to 24.
constexpr const char* kCell = "abbr align axis background bgcolor bordercolor bordercolordark "
                              "bordercolorlight char charoff colspan headers height nowrap "
                              "rowspan scope valign width @core";
// Shared by THEAD, TBODY and TFOOT. TR keeps a list of its own because it also takes a height and
// border colours; a name added here does not reach it.
constexpr const char* kRows = "align bgcolor char charoff valign @core";
// Shared by LAYER and ILAYER. It has no "@core" reference, so common attributes such as `class`
// and `style` are not listed for these two tags.
constexpr const char* kLayer = "above background below bgcolor clip height left name pagex pagey "
                               "src top visibility width z-index";
// Written out instead of citing "@mouse" or "@focus", because layers take only two events from the
// first set and two from the second, plus `onload`.
constexpr const char* kLayerEvents = "onfocus onblur onload onmouseover onmouseout";
// For tags with no attributes beyond the common ones. A tag that has more writes its own names and
// cites "@core" after them, as BLOCKQUOTE does with `cite`.
constexpr const char* kText = "@core";
// Stands for the eleven mouse, keyboard and help events. Rows that need further events cite
// "@mouse" directly and add to it, as P does with "@iex". Having `kText` as attributes does not
// imply these events: BLINK and NOBR leave their event list empty.
constexpr const char* kTextEvents = "@mouse";
} // namespace

// Each row gives the tag name without brackets, the group number, a description, the attributes
// and the events; an empty text means that none are listed. TD, for example, has group 5,
// "Таблицы", with its lists taken from `kCell` and `kTextEvents`. Rows stand group by group in
// ascending number, and a new one belongs inside its group's block. The array size must change
// with the number of rows: one row too many does not compile, but one too few does, and leaves a
// value-initialised row at the end. Some descriptions contain a line break, so they are not
// single-line texts.
const std::array<TagSource, 112> kTagSources = {{
    // Структура документа
    {"HTML", 0,
     "Показывает, что создаётся документ формата HTML. Всё содержимое документа должно "
     "находиться между двумя тегами <HTML> и </HTML>, за исключением тега <!DOCTYPE>, который "
     "указывает версию языка HTML и ставится в самом начале документа.",
     "version lang dir", ""},
    {"HEAD", 0,
     "Заголовок документа: название, описание, стили и сценарии.\nСодержимое заголовка "
     "на странице не показывается.",
     "profile lang dir", ""},
    {"BODY", 0, "Тело документа: всё, что браузер показывает на странице.",
     "alink background bgcolor bgproperties bottommargin leftmargin link rightmargin scroll "
     "text topmargin vlink @core @ie",
     "@mouse @iex @focus onload onunload onbeforeunload onafterprint onbeforeprint onselect"},
    {"!DOCTYPE", 0, "Объявляет версию языка HTML; ставится первой строкой документа.", "", ""},
    {"FRAMESET", 0, "Делит окно браузера на фреймы.\nЗаменяет тег <BODY> в документе с фреймами.",
     "border bordercolor cols frameborder framespacing rows @core",
     "onload onunload onbeforeunload onafterprint onbeforeprint onfocus onblur"},
    // Заголовок документа
    {"BASE", 1, "Задаёт базовый адрес для относительных ссылок документа.", "href target", ""},
    {"BASEFONT", 1, "Задаёт шрифт текста всего документа по умолчанию.", "color face size", ""},
    {"ISINDEX", 1, "Строка поиска по документу; устаревший тег.", "action prompt @core", ""},
    {"LINK", 1, "Связывает документ с другим файлом, например с таблицей стилей.",
     "charset href hreflang media rel rev target type @core", "onload onerror"},
    {"META", 1,
     "Сведения о документе для браузеров и поисковых машин: кодировка, ключевые слова, "
     "описание.",
     "content http-equiv name scheme url", ""},
    {"SCRIPT", 1, "Сценарий на языке JavaScript или VBScript.",
     "charset defer event for language src type", "onload onerror onreadystatechange"},
    {"STYLE", 1, "Таблица стилей, встроенная в документ.", "media type title disabled",
     "onload onerror"},
    {"TITLE", 1, "Название документа; браузер показывает его в заголовке окна.", "", ""},
    // Структура тела документа
    {"ADDRESS", 2, "Контактные сведения автора; обычно выводятся курсивом.", kText, kTextEvents},
    {"AREA", 2, "Область карты-изображения, ведущая по ссылке.",
     "alt coords href nohref shape target accesskey tabindex @core", "@mouse @focus"},
    {"BLOCKQUOTE", 2, "Длинная цитата, выделенная отступами.", "cite @core", kTextEvents},
    {"CENTER", 2, "Выравнивает содержимое по центру; устаревший тег.", kText, kTextEvents},
    {"DEL", 2, "Текст, удалённый из документа; обычно показывается зачёркнутым.",
     "cite datetime @core", kTextEvents},
    {"DIV", 2, "Блок документа, к которому применяются выравнивание и стили.",
     "align nowrap @core @data", "@mouse @iex @focus"},
    {"H1", 2, "Заголовок первого, самого крупного уровня.", "align @core", kTextEvents},
    {"H2", 2, "Заголовок второго уровня.", "align @core", kTextEvents},
    {"H3", 2, "Заголовок третьего уровня.", "align @core", kTextEvents},
    {"H4", 2, "Заголовок четвёртого уровня.", "align @core", kTextEvents},
    {"H5", 2, "Заголовок пятого уровня.", "align @core", kTextEvents},
    {"H6", 2, "Заголовок шестого, самого мелкого уровня.", "align @core", kTextEvents},
    {"HR", 2, "Горизонтальная линия.", "align color noshade size width @core", kTextEvents},
    {"IMG", 2,
     "Вставляет в документ рисунок.\nАтрибут ALT задаёт текст, который показывается вместо "
     "рисунка.",
     "align alt border controls dynsrc height hspace ismap longdesc loop loopdelay lowsrc name "
     "src start suppress usemap vspace width @core @data",
     "@mouse @iex onabort onerror onload"},
    {"INS", 2, "Текст, добавленный в документ; обычно показывается подчёркнутым.",
     "cite datetime @core", kTextEvents},
    {"MAP", 2, "Карта-изображение: набор областей со ссылками.", "name @core", kTextEvents},
    {"P", 2,
     "Тег <P> определяет параграф в документе. Заметка: вставлять пустые параграфы не "
     "рекомендуется, т.к. это игнорируется браузерами.",
     "align @core", "@mouse @iex"},
    {"SPAN", 2, "Часть строки, к которой применяются стили.", "@core @data", "@mouse @iex @focus"},
    {"!-- --", 2, "Комментарий: текст между <!-- и --> браузер не показывает.", "", ""},
    // Символы и текст
    {"ABBR", 3, "Сокращение; полная форма задаётся атрибутом TITLE.", kText, kTextEvents},
    {"ACRONYM", 3, "Аббревиатура.", kText, kTextEvents},
    {"B", 3, "Полужирный текст.", kText, kTextEvents},
    {"BIG", 3, "Текст крупнее основного.", kText, kTextEvents},
    {"BLINK", 3, "Мигающий текст; понимают не все браузеры.", kText, ""},
    {"BR", 3, "Перевод строки.", "clear @core", ""},
    {"CITE", 3, "Ссылка на источник или цитата; обычно курсив.", kText, kTextEvents},
    {"CODE", 3, "Фрагмент программного кода, моноширинный шрифт.", kText, kTextEvents},
    {"DFN", 3, "Определяемый термин.", kText, kTextEvents},
    {"EM", 3, "Выделенный текст; обычно курсив.", kText, kTextEvents},
    {"FONT", 3, "Шрифт, размер и цвет текста.", "color face size point-size weight @core",
     kTextEvents},
    {"I", 3, "Курсив.", kText, kTextEvents},
    {"KBD", 3, "Текст, который вводит пользователь с клавиатуры.", kText, kTextEvents},
    {"LISTING", 3, "Листинг программы; устаревший тег, вместо него <PRE>.", kText, ""},
    {"NOBR", 3, "Текст, который нельзя переносить на другую строку.", kText, ""},
    {"PLAINTEXT", 3, "Весь дальнейший текст выводится как есть; устаревший тег.", kText, ""},
    {"PRE", 3,
     "Заранее отформатированный текст: пробелы и переводы строк сохраняются.\nВыводится "
     "моноширинным шрифтом.",
     "width wrap @core", kTextEvents},
    {"Q", 3, "Короткая цитата внутри строки.", "cite @core", kTextEvents},
    {"S", 3, "Зачёркнутый текст.", kText, kTextEvents},
    {"SAMP", 3, "Пример вывода программы.", kText, kTextEvents},
    {"SMALL", 3, "Текст мельче основного.", kText, kTextEvents},
    {"STRIKE", 3, "Зачёркнутый текст.", kText, kTextEvents},
    {"STRONG", 3, "Сильно выделенный текст; обычно полужирный.", kText, kTextEvents},
    {"SUB", 3, "Нижний индекс.", kText, kTextEvents},
    {"SUP", 3, "Верхний индекс.", kText, kTextEvents},
    {"TT", 3, "Моноширинный шрифт, как у телетайпа.", kText, kTextEvents},
    {"U", 3, "Подчёркнутый текст.", kText, kTextEvents},
    {"VAR", 3, "Имя переменной.", kText, kTextEvents},
    {"WBR", 3, "Место, где внутри <NOBR> можно перенести строку.", "", ""},
    {"XMP", 3, "Пример кода, выводится как есть; устаревший тег.", kText, ""},
    // Списки
    {"DD", 4, "Определение термина в списке определений.", kText, kTextEvents},
    {"DIR", 4, "Список каталогов; устаревший тег.", "compact @core", kTextEvents},
    {"DL", 4, "Список определений: термины <DT> и их описания <DD>.", "compact @core", kTextEvents},
    {"DT", 4, "Термин в списке определений.", kText, kTextEvents},
    {"LI", 4, "Элемент списка.", "type value @core", kTextEvents},
    {"MENU", 4, "Список меню; устаревший тег.", "compact @core", kTextEvents},
    {"OL", 4, "Нумерованный список.\nВид и начало нумерации задают атрибуты TYPE и START.",
     "compact start type @core", kTextEvents},
    {"UL", 4, "Маркированный список.", "compact type @core", kTextEvents},
    // Таблицы
    {"CAPTION", 5, "Заголовок таблицы.", "align valign @core", kTextEvents},
    {"COL", 5, "Свойства одного или нескольких столбцов таблицы.",
     "align char charoff span valign width @core", ""},
    {"COLGROUP", 5, "Группа столбцов таблицы с общими свойствами.",
     "align char charoff span valign width @core", ""},
    {"TABLE", 5,
     "Таблица.\nСтроки задаются тегом <TR>, ячейки тегами <TD> и <TH>.\nТаблицы часто служат "
     "для разметки всей страницы.",
     "align background bgcolor border bordercolor bordercolordark bordercolorlight cellpadding "
     "cellspacing cols datapagesize frame height rules summary width @core @data",
     "@mouse @iex @focus @bind"},
    {"TBODY", 5, "Тело таблицы: основная группа строк.", kRows, kTextEvents},
    {"TD", 5, "Ячейка таблицы.", kCell, kTextEvents},
    {"TFOOT", 5, "Нижняя группа строк таблицы.", kRows, kTextEvents},
    {"TH", 5, "Ячейка заголовка таблицы; текст выделяется и центрируется.", kCell, kTextEvents},
    {"THEAD", 5, "Верхняя группа строк таблицы.", kRows, kTextEvents},
    {"TR", 5, "Строка таблицы.",
     "align bgcolor bordercolor bordercolordark bordercolorlight char charoff height valign "
     "@core",
     kTextEvents},
    // Фреймы
    {"FRAME", 6, "Один фрейм внутри <FRAMESET>: окно со своим документом.",
     "bordercolor frameborder longdesc marginheight marginwidth name noresize scrolling src "
     "@core",
     "onload onunload onfocus onblur"},
    {"IFRAME", 6, "Плавающий фрейм внутри страницы.",
     "align frameborder height hspace longdesc marginheight marginwidth name scrolling src "
     "vspace width @core",
     "onload onfocus onblur"},
    {"NOFRAMES", 6, "Текст для браузеров, которые не показывают фреймы.", kText, ""},
    // Формы
    {"BUTTON", 7, "Кнопка, внутри которой может быть текст и рисунок.",
     "disabled name type value @core @ie @data", "@mouse @focus"},
    {"FIELDSET", 7, "Рамка вокруг группы полей формы.", "align @core", kTextEvents},
    {"FORM", 7,
     "Форма для ввода данных.\nДанные отправляются по адресу из атрибута ACTION методом из "
     "атрибута METHOD.",
     "accept accept-charset action enctype method name target @core", "@mouse onsubmit onreset"},
    {"HTMLAREA", 7, "Поле для ввода размеченного текста.", "cols name rows wrap @core",
     "@focus onchange"},
    {"INPUT", 7,
     "Поле формы: строка ввода, пароль, флажок, переключатель, кнопка или файл.\nВид поля "
     "задаёт атрибут TYPE.",
     "accept align alt border checked disabled hspace maxlenght name readonly size src type "
     "usemap value vspace @core @ie @data",
     "@mouse @focus onchange onselect onerror onload onabort"},
    {"LABEL", 7, "Подпись к полю формы.", "for accesskey @core", kTextEvents},
    {"LEGEND", 7, "Заголовок рамки <FIELDSET>.", "align accesskey @core", kTextEvents},
    {"OPTGROUP", 7, "Группа пунктов списка <SELECT>.", "disabled label @core", ""},
    {"OPTION", 7, "Пункт списка <SELECT>.", "disabled label selected value @core", ""},
    {"SELECT", 7, "Раскрывающийся список или список с выбором нескольких пунктов.",
     "disabled multiple name size @core @ie @data", "@mouse @focus onchange"},
    {"TEXTAREA", 7, "Многострочное поле ввода текста.",
     "cols disabled name readonly rows wrap @core @ie @data", "@mouse @focus onchange onselect"},
    // Специальные теги
    {"A", 8,
     "Ссылка на другой документ или закладка внутри документа.\nАдрес задаёт атрибут HREF, "
     "имя закладки атрибут NAME.",
     "charset coords href hreflang methods name rel rev shape target type urn @core @ie @data",
     "@mouse @iex @focus"},
    {"APPLET", 8, "Вставляет в документ Java-апплет.",
     "align alt archive code codebase height hspace mayscript name object vspace width @core "
     "@data",
     "@mouse @bind onload onerror"},
    {"BDO", 8, "Меняет направление письма текста.", "lang dir", ""},
    {"BGSOUND", 8, "Фоновый звук страницы.", "balance loop src volume", ""},
    {"COMMENT", 8, "Комментарий, который браузер не показывает.", kText, ""},
    {"EMBED", 8, "Вставляет объект, который показывает подключаемый модуль браузера.",
     "align height hidden hspace name palette pluginspage pluginurl src type units vspace width",
     "onload"},
    {"ILAYER", 8, "Слой внутри строки текста; понимает только Netscape.", kLayer, kLayerEvents},
    {"KEYGEN", 8, "Создаёт пару ключей для отправки с формой.", "challenge name", ""},
    {"LAYER", 8, "Слой с собственным положением на странице; понимает только Netscape.", kLayer,
     kLayerEvents},
    {"MARQUEE", 8, "Бегущая строка.",
     "align behavior bgcolor direction height hspace loop scrollamount scrolldelay truespeed "
     "vspace width @core @data",
     "@mouse onstart onfinish"},
    {"MULTICOL", 8, "Текст в несколько колонок; понимает только Netscape.", "cols gutter width",
     ""},
    {"NOEMBED", 8, "Текст для браузеров без подключаемого модуля для <EMBED>.", "", ""},
    {"NOLAYER", 8, "Текст для браузеров, которые не понимают слоёв.", "", ""},
    {"NOSCRIPT", 8, "Текст для браузеров, в которых сценарии отключены.", kText, ""},
    {"OBJECT", 8, "Вставляет в документ объект: элемент ActiveX, апплет, рисунок.",
     "align archive border classid code codebase codetype data declare height hspace name "
     "stanby tabindex type usemap vspace width @core @data",
     "@mouse @bind onerror onreadystatechange"},
    {"PARAM", 8, "Параметр объекта <OBJECT> или апплета <APPLET>.", "name type value valuetype",
     ""},
    {"SERVER", 8, "Сценарий, который выполняет сервер.", "", ""},
    {"SPACER", 8, "Пустое место заданного размера; понимает только Netscape.",
     "align height size type width", ""},
}};

} // namespace ql::search
