/*
 * Connects the router to the form service and the web site. A form post is parsed by ReadForm(),
 * run by RecordService::Serve(), and its Reply becomes a text response. A GET without a path of
 * its own goes to the site, whose response is copied over field by field.
 */
#include "servers/record/RecordRoutes.h"

#include "servers/record/FormBody.h"
#include "servers/record/RequestError.h"

namespace record {

namespace {

HttpResponse Health(const HttpRequest&) { return HttpResponse::Text(200, "ok"); }

HttpResponse ServeForm(const RecordService& service, const Route& route, const HttpRequest& request) {
  // ReadForm() runs before Serve() is entered, so its RequestError is not caught there; it travels
  // on to Router::Handle(), which makes the 400 reply.
  const Reply reply = service.Serve(route, ReadForm(request), request.Header("X-Archery-Key"));
  return HttpResponse::Text(reply.status, reply.body);
}

// The site takes the path as sent: a name in it is percent-decoded there, exactly once.
HttpResponse ServePage(const web::WebSite& site, const HttpRequest& request) {
  const web::WebResponse page = site.Handle(web::WebRequest{request.method, request.path, request.query, request.headers});
  HttpResponse response;
  response.status = page.status;
  response.body = page.body;
  response.contentType = page.contentType;
  response.headers = page.headers;
  return response;
}

}  // namespace

Form ReadForm(const HttpRequest& request) {
  const std::optional<std::string_view> contentType = request.Header("Content-Type");
  const std::optional<std::string> boundary = contentType ? MultipartBoundary(*contentType) : std::nullopt;
  if (!boundary) throw RequestError(400, "expected a multipart/form-data body");
  return ParseMultipart(request.body, *boundary);
}

Router MakeRecordRouter(const RecordService& service, const web::WebSite& site) {
  Router router;
  router.Get("/health", &Health, Runs::InPlace);
  for (const Route& route : Routes()) {
    // The handler keeps a reference to the Route itself. That holds after the loop because
    // Routes() spans a static table, not a temporary.
    router.Post(std::string(route.path), [&service, &route](const HttpRequest& request) { return ServeForm(service, route, request); });
  }
  // Every other GET (and so HEAD) is the web site's.
  router.Get("/*", [&site](const HttpRequest& request) { return ServePage(site, request); });
  return router;
}

}  // namespace record
