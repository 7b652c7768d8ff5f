/*
 * Opens libcurl at run time and fills a table of typed function pointers, each looked up by its
 * symbol name. The work is done once and its outcome kept, so later callers get the same table or
 * the same failure.
 */
#include "engine/web/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

bool Bind(const SharedLibrary& l, CurlLibrary& c, std::string* e) {
  // The chain stops at the first symbol that fails to bind and leaves the later pointers unset, so
  // the table is usable only as a whole.
  const bool all =
      l.Bind(c.global_init, "curl_global_init", e) && l.Bind(c.easy_init, "curl_easy_init", e) &&
      l.Bind(c.easy_cleanup, "curl_easy_cleanup", e) && l.Bind(c.easy_setopt, "curl_easy_setopt", e) &&
      l.Bind(c.easy_getinfo, "curl_easy_getinfo", e) && l.Bind(c.easy_strerror, "curl_easy_strerror", e) &&
      l.Bind(c.mime_init, "curl_mime_init", e) && l.Bind(c.mime_free, "curl_mime_free", e) &&
      l.Bind(c.mime_addpart, "curl_mime_addpart", e) && l.Bind(c.mime_name, "curl_mime_name", e) &&
      l.Bind(c.mime_data, "curl_mime_data", e) && l.Bind(c.mime_type, "curl_mime_type", e) &&
      l.Bind(c.slist_append, "curl_slist_append", e) && l.Bind(c.slist_free_all, "curl_slist_free_all", e) &&
      l.Bind(c.multi_init, "curl_multi_init", e) && l.Bind(c.multi_cleanup, "curl_multi_cleanup", e) &&
      l.Bind(c.multi_add_handle, "curl_multi_add_handle", e) &&
      l.Bind(c.multi_remove_handle, "curl_multi_remove_handle", e) &&
      l.Bind(c.multi_perform, "curl_multi_perform", e) && l.Bind(c.multi_info_read, "curl_multi_info_read", e);
  // libcurl wants its global set-up before other calls; `global_init` may itself be unbound unless
  // everything was found.
  if (all) c.global_init(CURL_GLOBAL_DEFAULT);
  return all;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
  static const BoundLibrary<CurlLibrary> bound = BindLibrary<CurlLibrary>("libcurl.so.4", Bind);
  return bound.Get(error);
}

}  // namespace engine
