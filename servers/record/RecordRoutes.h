#pragma once

#include "servers/record/RecordService.h"
#include "servers/record/Router.h"

namespace record {

// Every path the server answers, in one table; `service` must outlive the router.
[[nodiscard]] Router MakeRecordRouter(const RecordService& service);

// The form of a multipart/form-data post; RequestError (400) for any other body.
[[nodiscard]] Form ReadForm(const HttpRequest& request);

}  // namespace record
