/*
 * Declares the command line, parses it once and hands control to the one subcommand that was
 * given. The tree commands are called directly, while the other groups register their options
 * through add() and are then asked in turn through run(). The result of the chosen command becomes
 * the exit code.
 */
#include "cli/page_commands.h"
#include "cli/publish_command.h"
#include "cli/search_commands.h"
#include "cli/tree_commands.h"
#include "cli/update_command.h"
#include "core/state/main_state.h"

#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"Quillora: командная строка архива статей", "quillora-cli"};
  app.require_subcommand(1);
  std::string base = ql::DefaultBaseDir().string();
  app.add_option("--base", base, "папка архива (по умолчанию base/ рядом с программой)");

  auto* tree = app.add_subcommand("tree", "файлы дерева статей");
  tree->require_subcommand(1);

  auto* dump = tree->add_subcommand("dump", "вывести дерево");
  bool json = false;
  std::string dumpFile;
  dump->add_flag("--json", json, "в формате JSON");
  dump->add_option("FILE", dumpFile, "файл дерева (по умолчанию tree.info в папке архива)");

  auto* check = tree->add_subcommand("check", "проверить, читается ли файл дерева");
  std::string checkFile;
  check->add_option("FILE", checkFile, "файл дерева")->required();

  auto* importList = tree->add_subcommand("import-list", "построить tree.info из menu.list");

  // The parser writes into the variables and command objects declared here, so they have to live
  // in main() until the commands have run.
  ql::cli::SearchCommands searchCommands;
  searchCommands.add(app);
  ql::cli::PageCommands pageCommands;
  pageCommands.add(app);
  ql::cli::UpdateCommand updateCommand;
  updateCommand.add(app);
  ql::cli::PublishCommand publishCommand;
  publishCommand.add(app);

  try {
    // CallForHelp derives from ParseError, so its handler has to come first, or asking for help
    // would end with 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    // Prints the message; the library's own code is dropped for 2.
    app.exit(error);
    return 2;
  }

  // Read only after parsing, since --base may have replaced the default.
  const std::filesystem::path baseDir = base;
  if (dump->parsed())
    return ql::cli::DumpTree(dumpFile.empty() ? baseDir / "tree.info"
                                              : std::filesystem::path(dumpFile),
                             json, std::cout, std::cerr);
  if (check->parsed())
    return ql::cli::CheckTree(checkFile, std::cerr);
  if (importList->parsed())
    return ql::cli::ImportList(baseDir, std::cout, std::cerr);
  // The test asks whether there is a code, not whether it is nonzero: a success of 0 also ends
  // here, and none passes on to the next group.
  if (const auto code = searchCommands.run(baseDir, std::cout, std::cerr))
    return *code;
  if (const auto code = pageCommands.run(baseDir, std::cout, std::cerr))
    return *code;
  if (const auto code = updateCommand.run(baseDir, std::cout, std::cerr))
    return *code;
  if (const auto code = publishCommand.run(baseDir, std::cout, std::cerr))
    return *code;
  return 2;
}
