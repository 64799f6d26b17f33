#pragma once

#include "platform/ui.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace ql {

// A message box of the catalogue edits: kind, UTF-8 text with %s and %d
// placeholders, help topic.
struct MessageSpec {
  MessageKind kind;
  const char* text;
  int helpTopic;
};

namespace msg {
using enum MessageKind;
inline constexpr MessageSpec kNoCategoryName{Information, "Введите название категории!", 68};
inline constexpr MessageSpec kNoSubCategoryName{Information, "Введите название подкатегории!", 71};
inline constexpr MessageSpec kForbiddenChars{Warning,
                                             "В заголовке используются недопустимые символы!", 35};
inline constexpr MessageSpec kCategoryExists{Information,
                                             "Категория с таким названием уже существует!", 32};
inline constexpr MessageSpec kSubCategoryExists{
    Information, "Подкатегория с таким названием уже существует!", 33};
inline constexpr MessageSpec kNoArticleName{Information, "Введите название статьи!", 79};
inline constexpr MessageSpec kArticleExists{Information, "Статья с таким названием уже существует!",
                                            34};
inline constexpr MessageSpec kFileTaken{Information, "Такой файл уже присвоен статье\n\r\"%s\"!",
                                        80};
inline constexpr MessageSpec kNoFile{Information, "Нужно выбрать файл статьи!", 81};
inline constexpr MessageSpec kFileNotInBase{
    Information,
    "Присваиваемый статье файл\n\r\"%s\"\n\r\n\rдолжен располагаться в каталоге\n\r\"%s\"", 51};
inline constexpr MessageSpec kNoCategory{Information, "Нужно выбрать категорию!", 82};
inline constexpr MessageSpec kNoSubCategory{Information, "Нужно выбрать подкатегорию!", 83};
inline constexpr MessageSpec kUnusedFormat{Warning, "Этот формат файлов не используется!", 52};
inline constexpr MessageSpec kOneFileAtATime{
    Information, "Перетаскивать файлы в программу нужно по одному!", 53};
// A typed character that the archive's code page cannot hold.
inline constexpr MessageSpec kNotEncodable{
    Warning, "Этот текст нельзя сохранить в архиве: %s.\n\rЗамените этот символ другим.", 35};
inline constexpr MessageSpec kConfirmDeleteOne{Confirmation,
                                               "Вы действительно хотите удалить\n\r\"%s\"?", 41};
inline constexpr MessageSpec kConfirmDeleteMany{Confirmation,
                                                "Удалить выделенные узлы [%d] дерева?", 40};
inline constexpr MessageSpec kOnlyOneCategory{
    Information, "Перемещение не может быть произведено, т.к. есть только одна категория", 43};
inline constexpr MessageSpec kOnlyOneSubCategory{
    Information, "Перемещение не может быть произведено, т.к. есть только одна подкатегория", 44};
inline constexpr MessageSpec kMixedLevels{
    Information,
    "Перемещение не может быть произведено: выделены узлы разных уровней.\n\r"
    "Выделите только статьи или только подкатегории.",
    20};
inline constexpr MessageSpec kBrokenStructure{
    Error,
    "При перемещении не должна быть нарушена структура дерева, уровень элементов должен "
    "оставаться неизменным! Отпускать кнопку мыши нужно над предполагаемым родительским "
    "элементом!",
    30};
} // namespace msg

// Shows the message with its placeholders filled in order (each argument
// replaces the next %s or %d); confirmations get OK and Cancel.
MessageResult ShowMessage(Ui& ui, const MessageSpec& spec,
                          std::initializer_list<std::string> arguments = {});

// A typed UTF-8 text in the archive's code page; when a character does not
// fit, tells the user which one (when a Ui is given) and gives nothing.
std::optional<std::string> EncodeTyped(Ui* ui, const std::string& utf8);

} // namespace ql
