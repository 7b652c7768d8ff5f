#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Finished {
  int status;
  std::string out;
};

Finished Archery(const std::string& arguments) {
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + ARCHERY_PROGRAM + "' " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  Finished run{-1, {}};
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CheckScenes, EveryFaultOfEveryFileIsReportedWithItsPlaceAndTheRunFails) {
  Finished run = Archery(std::string("--check-scenes --content '") + ARCHERY_BROKEN_CONTENT + "'");
  EXPECT_EQ(run.status, 1);
  for (const char* line : {
           "broken-content/scenes/BadJson.json: line 3, column 24: syntax error while parsing object key - "
           "unexpected '}'; expected string literal\n",
           "broken-content/scenes/Faulty.json: /objects/0/position: expected Vector3 [x, y, z], found \"ahead\"\n",
           "broken-content/scenes/Faulty.json: /objects/0/components/1/class: unknown class \"Spinner\"\n",
           "broken-content/scenes/Faulty.json: /objects/0/components/0/sortingOrder: expected Int, found 1.5\n",
           "broken-content/scenes/Faulty.json: /objects/0/components/2/progressBar: no object at \"Loading/Bar\"\n",
           "broken-content/scenes/Faulty.json: /objects/0/components/2/progresText: unknown field \"progresText\"\n",
           "broken-content/scenes/Faulty.json: /objects/0/children/0/template: no template at \"Prefab/Missing\"\n",
           "broken-content/scenes/Faulty.json: /objects/0/children/1/generate: unknown generator \"NoSuchGenerator\"\n",
           "broken-content/scenes/Faulty.json: /objects/0/children/2/colour: unknown member \"colour\" of an object\n",
           "broken-content/scenes/Prefab/Broken.json: /components/0/sprite: no resource of that kind at "
           "\"Images/Nowhere\"\n",
           "3 scene and template files, 10 faults\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
}

}  // namespace
