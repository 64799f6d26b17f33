#pragma once

class QCoreApplication;

namespace ql {

// Qt's own texts (file dialogs, standard buttons, context menus) in Russian,
// from the translations installed with Qt; false when they are missing.
bool InstallQtTranslations(QCoreApplication& application);

} // namespace ql
