#include "servers/record/RecordRoutes.h"

#include "servers/record/FormBody.h"
#include "servers/record/RequestError.h"

namespace record {

namespace {

HttpResponse Health(const HttpRequest&) { return HttpResponse::Text(200, "ok"); }

HttpResponse ServeForm(const RecordService& service, const Route& route, const HttpRequest& request) {
  const Reply reply = service.Serve(route, ReadForm(request), request.Header("X-Archery-Key"));
  return HttpResponse::Text(reply.status, reply.body);
}

}  // namespace

Form ReadForm(const HttpRequest& request) {
  const std::optional<std::string_view> contentType = request.Header("Content-Type");
  const std::optional<std::string> boundary = contentType ? MultipartBoundary(*contentType) : std::nullopt;
  if (!boundary) throw RequestError(400, "expected a multipart/form-data body");
  return ParseMultipart(request.body, *boundary);
}

Router MakeRecordRouter(const RecordService& service) {
  Router router;
  router.Get("/health", &Health, Runs::InPlace);
  for (const Route& route : Routes()) {
    router.Post(std::string(route.path), [&service, &route](const HttpRequest& request) { return ServeForm(service, route, request); });
  }
  return router;
}

}  // namespace record
