/*
 * Turns a help topic number into a place in the help pages. HelpLocation answers 0 with the
 * contents page and looks any other number up in a fixed table, while HelpTopics hands out that
 * same table for walking through.
 */
#include "core/desktop/help_topics.h"

#include <array>

namespace ql::desktop {
namespace {

// Holds only the page; the anchor is derived from the number, so a page that serves many topics
// needs an anchor for each. The numbers have gaps, such as 3 and 7. The search is linear and needs
// no sorting, but a repeated number would be answered by its first row.
constexpr std::array kTopics = std::to_array<HelpTopic>({
    {2, "info.html"},         {4, "update.html"},  {5, "stats.html"},   {6, "integration.html"},
    {8, "tree.html"},         {9, "tree.html"},    {11, "info.html"},   {12, "search.html"},
    {17, "info.html"},        {19, "safety.html"}, {20, "tree.html"},   {21, "start.html"},
    {22, "tree.html"},        {23, "tree.html"},   {24, "safety.html"}, {25, "start.html"},
    {26, "start.html"},       {27, "safety.html"}, {28, "start.html"},  {29, "start.html"},
    {30, "tree.html"},        {31, "viewer.html"}, {32, "tree.html"},   {33, "tree.html"},
    {34, "tree.html"},        {35, "tree.html"},   {36, "start.html"},  {37, "integration.html"},
    {38, "integration.html"}, {39, "safety.html"}, {40, "tree.html"},   {41, "tree.html"},
    {42, "viewer.html"},      {43, "tree.html"},   {44, "tree.html"},   {45, "safety.html"},
    {46, "safety.html"},      {47, "safety.html"}, {48, "safety.html"}, {49, "notes.html"},
    {50, "notes.html"},       {51, "tree.html"},   {52, "tree.html"},   {53, "tree.html"},
    {54, "notes.html"},       {55, "notes.html"},  {57, "notes.html"},  {58, "notes.html"},
    {62, "notes.html"},       {63, "start.html"},  {64, "search.html"}, {68, "tree.html"},
    {71, "tree.html"},        {75, "safety.html"}, {77, "safety.html"}, {78, "safety.html"},
    {79, "tree.html"},        {80, "tree.html"},   {81, "tree.html"},   {82, "tree.html"},
    {83, "tree.html"},        {84, "update.html"}, {86, "update.html"}, {87, "update.html"},
    {88, "update.html"},      {89, "update.html"},
});

} // namespace

// The view points at a constant with static lifetime, so it stays valid.
std::span<const HelpTopic> HelpTopics() {
  return kTopics;
}

// 12 gives "search.html#t12", 0 gives "index.html", and 3, which has no row, gives nothing.
std::optional<std::string> HelpLocation(int topic) {
  if (topic == 0)
    return std::string(kHelpContents);
  for (const HelpTopic& entry : kTopics)
    if (entry.topic == topic)
      return std::string(entry.page) + "#t" + std::to_string(topic);
  return std::nullopt;
}

} // namespace ql::desktop
