/*
 * Decodes the two encodings of form posts, multipart and URL-encoded, into name and value pairs in
 * the order they came. For multipart, MultipartBoundary takes the boundary from the content type
 * and ParseMultipart cuts the body along it, asking PartName for each part's field name. Input
 * that breaks the format ends in a RequestError with status 400, so no partial form is returned.
 */
#include "servers/record/FormBody.h"

#include "servers/record/HttpText.h"
#include "servers/record/RequestError.h"

namespace record {

namespace {

[[noreturn]] void Malformed() { throw RequestError(400, "bad request"); }

std::string Unquote(std::string_view value) {
  value = TrimSpaces(value);
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  std::string out;
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    // A backslash gives way to the character after it, so "a\"b" in quotes yields a"b. One
    // directly before the closing quote has nothing to escape and is kept.
    if (value[i] == '\\' && i + 2 < value.size()) ++i;
    out += value[i];
  }
  return out;
}

// Calls `visit(name, value)` for each "; name=value" parameter after the first item of a header.
template <class Visit>
std::string_view SplitParameters(std::string_view header, Visit visit) {
  const auto semicolon = header.find(';');
  const std::string_view first = TrimSpaces(header.substr(0, semicolon));
  std::string_view rest = semicolon == std::string_view::npos ? std::string_view{} : header.substr(semicolon + 1);
  while (!rest.empty()) {
    // A quoted value may hold a ';'.
    std::size_t end = 0;
    bool quoted = false;
    for (; end < rest.size() && (quoted || rest[end] != ';'); ++end) {
      if (rest[end] == '"') quoted = !quoted;
      // Skips the escaped character, so that \" does not end the quoted value. This can carry end
      // past the end of the text, hence the bounds checks below.
      if (quoted && rest[end] == '\\') ++end;
    }
    const std::string_view parameter = rest.substr(0, std::min(end, rest.size()));
    const auto equals = parameter.find('=');
    // The value is passed on untrimmed and still quoted, for Unquote to handle; a parameter
    // without '=' is skipped.
    if (equals != std::string_view::npos) visit(TrimSpaces(parameter.substr(0, equals)), parameter.substr(equals + 1));
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
  }
  return first;
}

// The field name a part's headers give it; Malformed() when there is none.
std::string PartName(std::string_view headers) {
  std::optional<std::string> name;
  while (!headers.empty()) {
    const auto lineEnd = headers.find("\r\n");
    const std::string_view line = headers.substr(0, lineEnd);
    headers = lineEnd == std::string_view::npos ? std::string_view{} : headers.substr(lineEnd + 2);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) Malformed();
    if (!EqualsIgnoringCase(TrimSpaces(line.substr(0, colon)), "Content-Disposition")) continue;
    const std::string_view kind = SplitParameters(line.substr(colon + 1), [&](std::string_view key, std::string_view value) {
      // Keys are compared whole, so "filename" is not taken for "name". If the name is repeated,
      // the last one counts.
      if (EqualsIgnoringCase(key, "name")) name = Unquote(value);
    });
    if (!EqualsIgnoringCase(kind, "form-data")) Malformed();
  }
  if (!name) Malformed();
  return *name;
}

// The value of one hex digit in either case, or -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> MultipartBoundary(std::string_view contentType) {
  std::optional<std::string> boundary;
  const std::string_view type = SplitParameters(contentType, [&](std::string_view key, std::string_view value) {
    if (EqualsIgnoringCase(key, "boundary") && !boundary) boundary = Unquote(value);
  });
  // No value means some other content type, which is not an error; a bad boundary is refused only
  // once the type is known to be multipart.
  if (!EqualsIgnoringCase(type, "multipart/form-data")) return std::nullopt;
  // The multipart standard limits a boundary to 70 characters.
  if (!boundary || boundary->empty() || boundary->size() > 70) Malformed();
  return boundary;
}

Form ParseMultipart(std::string_view body, std::string_view boundary) {
  const std::string delimiter = "--" + std::string(boundary);
  // The line break before a delimiter belongs to the delimiter, so it is not part of the preceding
  // value, which may hold line breaks of its own.
  const std::string separator = "\r\n" + delimiter;
  // A preamble before the first delimiter is allowed, and ignored.
  std::size_t at = body.starts_with(delimiter) ? 0 : body.find(separator);
  if (at == std::string_view::npos) Malformed();
  at += body.starts_with(delimiter) ? delimiter.size() : separator.size();
  Form form;
  for (;;) {
    const std::string_view rest = body.substr(at);
    if (rest.starts_with("--")) return form;  // the close delimiter; an epilogue is ignored
    // Also refuses a delimiter that merely begins a longer word: with boundary X, a line "--Xy"
    // ends here.
    if (!rest.starts_with("\r\n")) Malformed();
    at += 2;
    std::size_t headersEnd = 0;
    std::size_t contentStart = 0;
    // A blank line at once means a part without headers. Searching for the double line break would
    // run on into later content; instead PartName gets an empty text and refuses it.
    if (body.substr(at).starts_with("\r\n")) {
      headersEnd = at;
      contentStart = at + 2;
    } else {
      headersEnd = body.find("\r\n\r\n", at);
      if (headersEnd == std::string_view::npos) Malformed();
      contentStart = headersEnd + 4;
    }
    std::string name = PartName(body.substr(at, headersEnd - at));
    const std::size_t contentEnd = body.find(separator, contentStart);
    if (contentEnd == std::string_view::npos) Malformed();
    form.Add(std::move(name), std::string(body.substr(contentStart, contentEnd - contentStart)));
    // Now just past the next delimiter, where the loop expects "--" or a line break. With boundary
    // X, "--X" starts at 3, and each later step skips the 5 characters of the separator.
    at = contentEnd + separator.size();
  }
}

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+' && plusIsSpace) {
      out += ' ';
    } else if (text[i] == '%') {
      // Both digits must lie within the text, so "%4" at the end is malformed. "%4A" gives 4 * 16
      // + 10 = 74, the letter J.
      const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0) Malformed();
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> fields;
  while (!text.empty()) {
    const auto amp = text.find('&');
    // Split before decoding, so an encoded "%26" or "%3D" stays part of its name or value.
    const std::string_view pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
    // Empty pairs are skipped: "a=1&&b" gives a with "1" and b with an empty value. Only the first
    // '=' divides, so "a=b=c" gives a the value "b=c".
    if (pair.empty()) continue;
    const auto equals = pair.find('=');
    fields.emplace_back(PercentDecode(pair.substr(0, equals), true),
                        equals == std::string_view::npos ? std::string{} : PercentDecode(pair.substr(equals + 1), true));
  }
  return fields;
}

}  // namespace record
