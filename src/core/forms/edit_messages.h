#pragma once

#include "core/ports/ui.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace ql {

// A message box of the catalogue edits: kind, UTF-8 text with %s and %d
// placeholders, help topic.
struct EditMessage {
  MessageKind kind;
  const char* text;
  int helpTopic;
};

namespace msg {
using enum MessageKind;
inline constexpr EditMessage kNoCategoryName{Information, "Введите название категории!", 68};
inline constexpr EditMessage kNoSubCategoryName{Information, "Введите название подкатегории!", 71};
inline constexpr EditMessage kForbiddenChars{Warning,
                                             "В заголовке используются недопустимые символы!", 35};
inline constexpr EditMessage kCategoryExists{Information,
                                             "Категория с таким названием уже существует!", 32};
inline constexpr EditMessage kSubCategoryExists{
    Information, "Подкатегория с таким названием уже существует!", 33};
inline constexpr EditMessage kNoArticleName{Information, "Введите название статьи!", 79};
inline constexpr EditMessage kArticleExists{Information, "Статья с таким названием уже существует!",
                                            34};
inline constexpr EditMessage kFileTaken{Information, "Такой файл уже присвоен статье\n\r\"%s\"!",
                                        80};
inline constexpr EditMessage kNoFile{Information, "Нужно выбрать файл статьи!", 81};
inline constexpr EditMessage kFileNotInBase{
    Information,
    "Присваиваемый статье файл\n\r\"%s\"\n\r\n\rдолжен располагаться в каталоге\n\r\"%s\"", 51};
inline constexpr EditMessage kNoCategory{Information, "Нужно выбрать категорию!", 82};
inline constexpr EditMessage kNoSubCategory{Information, "Нужно выбрать подкатегорию!", 83};
inline constexpr EditMessage kUnusedFormat{Warning, "Этот формат файлов не используется!", 52};
inline constexpr EditMessage kOneFileAtATime{
    Information, "Перетаскивать файлы в программу нужно по одному!", 53};
// A typed character that the archive's code page cannot hold.
inline constexpr EditMessage kNotEncodable{
    Warning, "Этот текст нельзя сохранить в архиве: %s.\n\rЗамените этот символ другим.", 35};
inline constexpr EditMessage kConfirmDeleteOne{Confirmation,
                                               "Вы действительно хотите удалить\n\r\"%s\"?", 41};
inline constexpr EditMessage kConfirmDeleteMany{Confirmation,
                                                "Удалить выделенные узлы [%d] дерева?", 40};
inline constexpr EditMessage kOnlyOneCategory{
    Information, "Перемещение не может быть произведено, т.к. есть только одна категория", 43};
inline constexpr EditMessage kOnlyOneSubCategory{
    Information, "Перемещение не может быть произведено, т.к. есть только одна подкатегория", 44};
inline constexpr EditMessage kMixedLevels{
    Information,
    "Перемещение не может быть произведено: выделены узлы разных уровней.\n\r"
    "Выделите только статьи или только подкатегории.",
    20};
inline constexpr EditMessage kBrokenStructure{
    Error,
    "При перемещении не должна быть нарушена структура дерева, уровень элементов должен "
    "оставаться неизменным! Отпускать кнопку мыши нужно над предполагаемым родительским "
    "элементом!",
    30};
} // namespace msg

// Shows the message with its placeholders filled in order (each argument
// replaces the next %s or %d); confirmations get OK and Cancel.
MessageResult ShowMessage(Ui& ui, const EditMessage& message,
                          std::initializer_list<std::string> arguments = {});

// A typed UTF-8 text in the archive's code page; when a character does not
// fit, tells the user which one (when a Ui is given) and gives nothing.
std::optional<std::string> EncodeTyped(Ui* ui, const std::string& utf8);

} // namespace ql
