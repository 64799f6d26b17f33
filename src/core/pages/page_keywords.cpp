/*
 * Holds the search words that go into generated pages, as UTF-8 text, and hands them out as one
 * list per row of the fixed page table. The lists are tied to the rows by position alone: the
 * table builder takes entry i for row i and converts it to Windows-1251, after which
 * FillPageHeader copies it into the page. It goes in unescaped and between quotes, so a double
 * quote inside a list would end the attribute early and break the page's markup.
 */
#include "core/pages/page_table.h"

namespace ql::pages {
namespace {

// Entry 0, which serves the all-articles row and also any title not in the table, since
// FindPageKeywords falls back to row 0. Adjacent literals are joined with nothing between them, so
// each line but the last has to end in a comma and a space.
constexpr std::string_view kAll =
    "программирование, статьи, архив статей, исходные коды, примеры, Delphi, Pascal, C++, "
    "Windows API, WinAPI, базы данных, SQL, сети, сокеты, HTTP, JavaScript, графика, игры, "
    "мультимедиа, компоненты, классы, интерфейс, файлы, алгоритмы, сортировка, поиск, потоки, "
    "синтаксис, технологии, рабочий стол";

constexpr std::string_view kDatabases =
    "базы данных, SQL, запросы, таблицы, индексы, транзакции, InterBase, Firebird, Paradox, "
    "dBase, Access, ADO, BDE, ODBC, dbExpress, TTable, TQuery, TDataSet, поля, записи, "
    "хранимые процедуры, триггеры, отчёты, SELECT, JOIN";

constexpr std::string_view kGraphics =
    "графика, игры, Canvas, TCanvas, TBitmap, растр, пиксели, палитра, цвет, спрайты, "
    "анимация, OpenGL, DirectX, DirectDraw, Direct3D, шрифты, рисование, линии, фигуры, "
    "JPEG, BMP, GIF, картинки, изображения, трёхмерная графика";

constexpr std::string_view kInternet =
    "интернет, сети, сокеты, TCP, UDP, IP, HTTP, FTP, SMTP, POP3, почта, браузер, HTML, "
    "JavaScript, CGI, сервер, клиент, WinSock, Indy, прокси, URL, загрузка, сайт, "
    "протоколы, локальная сеть";

constexpr std::string_view kComponents =
    "компоненты, классы, VCL, объекты, наследование, свойства, методы, события, TComponent, "
    "TControl, TWinControl, редактор свойств, пакеты, ООП, интерфейсы, конструкторы, "
    "деструкторы, виртуальные методы, RTTI, published, собственный компонент, шаблоны, "
    "контейнеры, списки, TList";

constexpr std::string_view kMultimedia =
    "мультимедиа, звук, музыка, видео, MIDI, WAV, MP3, AVI, MCI, TMediaPlayer, DirectSound, "
    "микшер, громкость, CD-ROM, аудио, воспроизведение, запись, кодеки, waveOut, "
    "проигрыватель, плейлист, частота, каналы, эффекты, медиа";

constexpr std::string_view kSystem =
    "операционная система, железо, Windows, реестр, процессы, потоки, память, драйверы, "
    "порты, COM-порт, принтер, клавиатура, мышь, процессор, BIOS, сервисы, службы, "
    "мьютексы, семафоры, критические секции, DLL, системная информация, диски, "
    "выключение, перезагрузка";

constexpr std::string_view kApplication =
    "программа, интерфейс, формы, окна, диалоги, меню, панели инструментов, кнопки, "
    "сообщения, цикл сообщений, TForm, TApplication, горячие клавиши, подсказки, "
    "строка состояния, значки, курсоры, перетаскивание, буфер обмена, настройки, "
    "ini-файлы, справка, заставка, локализация, параметры командной строки";

constexpr std::string_view kDesktop =
    "рабочий стол, панель задач, системный трей, значок в трее, ярлыки, обои, "
    "заставка экрана, меню Пуск, Explorer, оболочка, Shell API, ассоциации файлов, "
    "автозагрузка, разрешение экрана, темы, окна рабочего стола, уведомления, "
    "корзина, папки, контекстное меню";

// Lists may share words, as "шаблоны" here and in kComponents, because a page gets the words of
// one list.
constexpr std::string_view kSyntax =
    "синтаксис, язык, Pascal, Object Pascal, C++, операторы, типы данных, строки, "
    "массивы, записи, указатели, исключения, процедуры, функции, модули, циклы, условия, "
    "константы, переменные, перегрузка, шаблоны, приведение типов, директивы компилятора, "
    "ассемблер, inline";

constexpr std::string_view kTechnologies =
    "технологии, COM, DCOM, ActiveX, OLE, Automation, CORBA, XML, DDE, MAPI, TAPI, "
    "сериализация, шифрование, сжатие, CRC32, хеширование, алгоритмы, сортировка, поиск, "
    "деревья, графы, динамическое программирование, многопоточность, отладка, оптимизация";

constexpr std::string_view kFiles =
    "файловая система, файлы, папки, каталоги, диски, атрибуты файлов, поиск файлов, "
    "FindFirst, FindNext, копирование, удаление, переименование, потоки, TFileStream, "
    "отображение файлов в память, текстовые файлы, двоичные файлы, размер файла, "
    "дата файла, пути, длинные имена, сетевые диски, архивы, ZIP, ini-файлы";

constexpr std::string_view kAuthors =
    "авторы, авторы статей, рейтинг авторов, статьи, публикации, программисты, "
    "разработчики, список авторов, работы авторов, архив статей, программирование, "
    "Delphi, C++, Windows API, исходные коды, примеры, советы, уроки, книги, сообщество";

} // namespace

// The order has to match kRows: kInternet, for instance, is entry 3 and goes to the row of
// _internet_.html. A list inserted or left out would shift the words of the pages after it, and
// with fewer than 14 entries the table builder would read past the end. The vector is built on the
// first call and lives until the program ends, so the returned reference stays valid.
const std::vector<std::string_view>& PageKeywordLists() {
  // The two authors pages share one list.
  static const std::vector<std::string_view> lists = {
      kAll,         kDatabases, kGraphics, kInternet,     kComponents, kMultimedia, kSystem,
      kApplication, kDesktop,   kSyntax,   kTechnologies, kFiles,      kAuthors,    kAuthors};
  return lists;
}

} // namespace ql::pages
