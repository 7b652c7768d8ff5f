/*
 * Small text helpers that treat their input as plain bytes and ignore the locale.
 */
#include "servers/record/HttpText.h"

#include <algorithm>

namespace record {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// The four-iterator std::equal also compares lengths, so a prefix does not match and neither view
// is read past its end.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view TrimSpaces(std::string_view text) noexcept {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Other bytes, space included, become '?', so "a b" gives "a?b"; empty text gives "-".
std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, 128)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte >= 0x21 && byte < 0x7F ? c : '?';
  }
  if (text.size() > 128) out += "...";
  return out.empty() ? "-" : out;
}

}  // namespace record
