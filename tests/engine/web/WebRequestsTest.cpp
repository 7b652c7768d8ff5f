/*
 * Runs WebRequests against a real HTTP server on another thread of the same process, while the
 * test thread steps the World by hand until the request reports itself done. What a handler
 * records is shared by the two threads, so it sits under a mutex and is declared before the
 * server, whose destructor joins its thread. A Gate decides when a delayed reply may go out.
 */
#include "engine/web/WebRequests.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/engine/web/LoopbackServer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::Gate;
using testing::LoopbackServer;

// Frames of 0.02 s with a little real time between them, so the loopback server gets to answer.
bool StepUntilDone(World& world, const AsyncOperation& operation, int maxFrames = 5000) {
  // The bound turns a request that never ends into a false instead of a hang: 5000 frames sleep at
  // least 5 s in all, far past the 0.3 s time-out set further down.
  for (int i = 0; i < maxFrames && !operation.isDone(); ++i) {
    world.Step(0.02f);
    std::this_thread::sleep_for(1ms);
  }
  return operation.isDone();
}

// 3 x 2 pixels, each of its own colour, as a PNG file.
std::string SmallPng() {
  const unsigned char pixels[] = {255, 0, 0, 255,   0, 255, 0, 255,   0, 0, 255, 255,
                                  10, 20, 30, 40,  50, 60, 70, 80,  90, 100, 110, 120};
  std::string out;
  // stb calls back before it returns, so out is complete on the next line. The last argument is
  // the row stride: 3 pixels of 4 bytes.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
      &out, 3, 2, 4, pixels, 3 * 4);
  return out;
}

int RefusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 from the zeroed struct, which asks the system for a free one; getsockname
  // then reads back its number.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);  // bound but never listened on: a connection there is refused
  return ntohs(address.sin_port);
}

struct Part {
  std::string name, value, contentType;
};

// Member order matters: the scope and the service reference both need the world, and the scope
// ends before the world is destroyed.
struct WebRequestsTest : ::testing::Test {
  World world;
  World::Scope scope{world};
  WebRequests& web = world.Service<WebRequests>();
};

TEST_F(WebRequestsTest, FormFieldsArriveInOrderAsUtf8TextPartsWithTheAddedHeader) {
  std::mutex mutex;
  std::vector<Part> parts;
  std::string key;
  LoopbackServer server([&](httplib::Server& s) {
    s.Post("/form", [&](const httplib::Request& request, httplib::Response& response,
                        const httplib::ContentReader& read) {
      std::lock_guard lock(mutex);
      key = request.get_header_value("X-Archery-Key");
      // httplib calls the first lambda once at the start of each part and the second with its
      // content, which may come in several pieces. Hence a part starts with an empty value and the
      // bytes are appended to the last one.
      read(
          [&](const httplib::MultipartFormData& part) {
            parts.push_back({part.name, "", part.content_type});
            return true;
          },
          [&](const char* data, size_t length) {
            parts.back().value.append(data, length);
            return true;
          });
      // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
      // the 3 would become part of \x92.
      response.set_content("\xEA\xB9\x80\xE2\x96\x92" "3", "text/plain; charset=utf-8");
    });
  });

  WebForm form;
  form.AddField("Name", "\xEA\xB9\x80\xEA\xB6\x81\xEC\x88\x98");  // 김궁수
  form.AddField("Game", "Test");
  form.AddField("Score", "870");
  form.AddField("Note", "line\r\n--boundary-like \"quoted\" \xE2\x96\xA6");
  auto request = WebRequest::Post(server.url("/form"), form);
  ASSERT_TRUE(request->SetRequestHeader("X-Archery-Key", "k3y"));
  web.Send(request);
  ASSERT_TRUE(StepUntilDone(world, *request));

  EXPECT_EQ(request->result(), WebResult::Success) << request->error();
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "\xEA\xB9\x80\xE2\x96\x92" "3");
  std::lock_guard lock(mutex);
  ASSERT_EQ(parts.size(), 4u);
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].name, form.fields()[i].name);
    EXPECT_EQ(parts[i].value, form.fields()[i].value);
    EXPECT_EQ(parts[i].contentType, "text/plain; charset=utf-8");
  }
  EXPECT_EQ(key, "k3y");
}

TEST_F(WebRequestsTest, APictureDownloadDecodesTopRowFirstAlsoBehindARedirect) {
  const std::string png = SmallPng();
  LoopbackServer server([&](httplib::Server& s) {
    s.Get("/avatar.png", [&](const httplib::Request&, httplib::Response& r) { r.set_content(png, "image/png"); });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/avatar.png"); });
  });
  for (const char* path : {"/avatar.png", "/moved"}) {
    SCOPED_TRACE(path);
    auto request = web.Send(WebRequest::GetTexture(server.url(path)));
    ASSERT_TRUE(StepUntilDone(world, *request));
    ASSERT_EQ(request->result(), WebResult::Success) << request->error();
    const Texture& picture = *request->texture();
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.rgba.size(), 24u);
    // With the rows upside down, byte 5 would be 60, from the middle pixel of the second row, and
    // byte 23 would be 255.
    EXPECT_EQ(picture.rgba[4 * 1 + 1], 255);  // row 0, pixel 1: green
    EXPECT_EQ(picture.rgba[4 * 5 + 3], 120);  // row 1, pixel 2: its own alpha
  }
}

TEST_F(WebRequestsTest, FailuresEndTheRequestWithTheirKindAndAText) {
  Gate never;
  LoopbackServer server([&](httplib::Server& s) {
    s.Get("/text", [](const httplib::Request&, httplib::Response& r) { r.set_content("not a picture", "text/plain"); });
    s.Get("/big", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(5000, 'x'), "text/plain"); });
    s.Post("/silent", [&](const httplib::Request&, httplib::Response& r) {
      never.Wait(5s);
      r.set_content("late", "text/plain");
    });
  });
  WebForm form;
  form.AddField("Game", "Test");
  const std::string refused = "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/LeaderBoard/UpdateScore.php";
  // A request that has to fail, and how. A status of 0 means that no HTTP status arrived. errorHas
  // is only a piece of the error text, so "onnect" fits a capital or a small first letter.
  struct Case {
    const char* what;
    std::function<std::shared_ptr<WebRequest>()> make;
    WebResult result;
    long status;
    const char* errorHas;
  };
  const Case cases[] = {
      {"404", [&] { return WebRequest::Post(server.url("/missing"), form); }, WebResult::ProtocolError, 404, "404"},
      {"refused", [&] { return WebRequest::Post(refused, form); }, WebResult::ConnectionError, 0, "onnect"},
      {"not a picture", [&] { return WebRequest::GetTexture(server.url("/text")); }, WebResult::DataProcessingError,
       200, "not a picture"},
      {"too large", [&] { return WebRequest::GetTexture(server.url("/big")); }, WebResult::ConnectionError, 200,
       "larger than"},
      {"time-out", [&] { return WebRequest::Post(server.url("/silent"), form); }, WebResult::ConnectionError, 0,
       "timed out"},
      {"local file", [] { return WebRequest::GetTexture("file:///etc/hostname"); }, WebResult::ConnectionError, 0,
       "file"},
  };
  // Both limits fall between the cases. 4096 bytes let the 13 of "not a picture" through but not
  // the 5000 of /big, which still reports the 200 that came ahead of its body. 0.3 s run out long
  // before the 5 s that /silent may wait.
  web.setMaxReplyBytes(4096);
  web.setTimeoutSeconds(0.3f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto request = web.Send(c.make());
    ASSERT_TRUE(StepUntilDone(world, *request));
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->responseCode(), c.status);
    EXPECT_FALSE(request->error().empty());
    EXPECT_NE(request->error().find(c.errorHas), std::string::npos) << request->error();
    EXPECT_EQ(request->texture(), nullptr);
  }
  // Lets the /silent handler go if it still waits; the server's destructor would otherwise sit out
  // the rest of its 5 s.
  never.Open();
}

// Waits for a request the way scene code does and notes the frame it went on in.
struct Awaiter : Component {
  // Stays -1, which is no frame number, until the routine gets past its co_await.
  int64_t resumedInFrame = -1;
  Routine Await(std::shared_ptr<WebRequest> request) {
    co_await request;
    resumedInFrame = time().frameCount();
  }
};

TEST_F(WebRequestsTest, ASlowServerHoldsNoFrameAndTheReplyEndsOnTheMainThreadBeforeRoutinesResume) {
  Gate reply;
  LoopbackServer server([&](httplib::Server& s) {
    s.Post("/slow", [&](const httplib::Request&, httplib::Response& r) {
      reply.Wait(10s);
      r.set_content("done", "text/plain");
    });
  });
  Awaiter& awaiter = world.CreateObject("Awaiter").AddComponent<Awaiter>();
  WebForm form;
  form.AddField("Game", "Test");
  auto request = web.Send(WebRequest::Post(server.url("/slow"), form));
  // No mutex guards these two: the callback has to run on the thread that steps the world, which
  // is what completedOn checks.
  int64_t completedInFrame = -1;
  std::thread::id completedOn;
  request->OnComplete([&](WebRequest&) {
    completedInFrame = world.time().frameCount();
    completedOn = std::this_thread::get_id();
  });
  awaiter.StartCoroutine(awaiter.Await(request));

  // Were a frame to wait on the server, the first one would take the gate's whole ten seconds
  // and the reply would be in before the frames below ran out.
  for (int i = 0; i < 30; ++i) {
    world.Step(0.02f);
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(web.inFlightCount(), 1u);

  reply.Open();
  ASSERT_TRUE(StepUntilDone(world, *request));
  EXPECT_EQ(request->text(), "done");
  EXPECT_EQ(completedOn, std::this_thread::get_id());
  // StepUntilDone stops right after the frame that ended the request, so the world's count still
  // names that frame. The routine must have gone on in the same one, not a frame later.
  EXPECT_EQ(completedInFrame, world.time().frameCount());
  EXPECT_EQ(awaiter.resumedInFrame, completedInFrame);
  EXPECT_EQ(web.inFlightCount(), 0u);
}

}  // namespace
}  // namespace engine
