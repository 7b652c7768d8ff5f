#pragma once

#include "servers/record/RecordService.h"
#include "servers/record/Router.h"
#include "servers/record/web/WebSite.h"

namespace record {

// Every path the server answers, in one table: the game's form posts, /health, and every other
// GET or HEAD for the board's web site. `service` and `site` must outlive the router.
[[nodiscard]] Router MakeRecordRouter(const RecordService& service, const web::WebSite& site);

// The form of a multipart/form-data post; RequestError (400) for any other body.
[[nodiscard]] Form ReadForm(const HttpRequest& request);

}  // namespace record
