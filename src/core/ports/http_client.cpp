/*
 * Maps each stage of a transfer to a fixed Russian text; the results are string literals, so a
 * caller may keep the pointer and must not free it.
 */
#include "core/ports/http_client.h"

namespace ql {

const char* HttpEventText(HttpEvent event) {
  switch (event) {
  case HttpEvent::HostResolved:
    return "Поиск сервера...";
  case HttpEvent::InvalidHost:
    return "Неверный адрес сервера!";
  case HttpEvent::Connected:
    return "Подключение...";
  case HttpEvent::ConnectionFailed:
    return "Не удалось подключиться!";
  case HttpEvent::SendingRequest:
    return "Запрос на загрузку...";
  case HttpEvent::PacketReceived:
    return "Загрузка...";
  case HttpEvent::Redirect:
    return "Перенаправление...";
  case HttpEvent::AuthenticationNeeded:
    return "Аутентификация...";
  case HttpEvent::Success:
    return "Успешная загрузка";
  case HttpEvent::Failure:
    return "Ошибка загрузки!";
  case HttpEvent::Disconnected:
    return "Отключились";
  }
  // Reached only by a value outside the enumerators, so the result is never null.
  return "";
}

} // namespace ql
