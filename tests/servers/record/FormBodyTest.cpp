/*
 * Checks the form parsing functions directly, with no server: finding the multipart boundary in a
 * Content-Type, splitting a multipart body into fields, and decoding URL-encoded pairs. Input that
 * cannot be parsed must throw RequestError.
 */
#include "servers/record/FormBody.h"

#include <gtest/gtest.h>

#include "servers/record/RequestError.h"

namespace {

// Another media type gives nullopt, even with a boundary parameter, while multipart without a
// usable boundary throws. The quoted case holds a semicolon, so splitting blindly at semicolons
// would return a wrong value.
TEST(FormBodyTest, TheBoundaryIsReadFromAnyWellFormedContentType) {
  struct Case {
    const char* contentType;
    std::optional<std::string> boundary;
  };
  const Case cases[] = {
      {"multipart/form-data; boundary=abc", "abc"},
      {"Multipart/Form-Data;BOUNDARY=abc", "abc"},
      {"multipart/form-data; charset=utf-8; boundary=\"a;b c\"; x=y", "a;b c"},
      {"application/x-www-form-urlencoded", std::nullopt},
      {"text/plain; boundary=abc", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(record::MultipartBoundary(c.contentType), c.boundary) << c.contentType;
  for (const char* bad : {"multipart/form-data", "multipart/form-data; boundary=", "multipart/form-data; boundary=\"\""}) {
    EXPECT_THROW((void)record::MultipartBoundary(bad), record::RequestError) << bad;
  }
}

TEST(FormBodyTest, MultipartPartsBecomeFieldsAndBrokenBodiesAre400) {
  // The second part has a lower-case header name, an unquoted field name and a line break in its
  // value; only a line break followed by the delimiter ends a part. Preamble and epilogue are
  // dropped.
  const std::string body =
      "preamble\r\n--xx\r\nContent-Disposition: form-data; name=\"Game\"\r\nContent-Type: text/plain\r\n\r\nArchery\r\n"
      "--xx\r\ncontent-disposition: form-data; name=Name; filename=\"n.txt\"\r\n\r\nRo\r\nbin\r\n--xx--\r\nepilogue";
  const record::Form form = record::ParseMultipart(body, "xx");
  EXPECT_EQ(form.Text("Game", 16), "Archery");
  EXPECT_EQ(form.Text("Name", 16), "Ro\r\nbin");

  for (const char* bad : {"", "--xx", "--xx\r\nno headers", "--xx\r\nContent-Disposition: form-data\r\n\r\nv\r\n--xx--",
                          "--xx\r\nContent-Disposition: attachment; name=a\r\n\r\nv\r\n--xx--",
                          "--xx\r\nContent-Disposition: form-data; name=a\r\n\r\nnever closed"}) {
    EXPECT_THROW((void)record::ParseMultipart(bad, "xx"), record::RequestError) << bad;
  }
}

TEST(FormBodyTest, UrlEncodedPairsAreDecoded) {
  using Fields = std::vector<std::pair<std::string, std::string>>;
  // The empty pair between the two ampersands is skipped, and a name without "=" gets an empty
  // value.
  EXPECT_EQ(record::ParseUrlEncoded("name=Robin+Hood&page=2&&flag&k=%EA%B9%80"),
            (Fields{{"name", "Robin Hood"}, {"page", "2"}, {"flag", ""}, {"k", "\xEA\xB9\x80"}}));
  // With false, a plus sign stays a plus instead of becoming a space.
  EXPECT_EQ(record::PercentDecode("a+b%2B", false), "a+b+");
  for (const char* bad : {"a=%", "a=%4", "a=%G1"}) EXPECT_THROW((void)record::ParseUrlEncoded(bad), record::RequestError) << bad;
}

}  // namespace
