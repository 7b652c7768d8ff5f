/*
 * Runs the program with --check-scenes on a folder of faulty content and looks for the expected
 * reports in its output, which pins their wording and places as well as the exit code.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ChildProcess.h"

namespace {

// Error output is discarded, so the reports have to arrive on standard output. Leak detection is
// off so that a leak found by AddressSanitizer cannot change the exit code.
testsupport::ProcessResult CheckScenes(const std::string& contentFolder) {
  return testsupport::RunProcess({ARCHERY_PROGRAM, "--check-scenes", "--content", contentFolder}, std::chrono::seconds(60),
                                 {"ASAN_OPTIONS=detect_leaks=0"}, testsupport::ErrorOutput::Discard);
}

TEST(CheckScenes, EveryFaultOfEveryFileIsReportedWithItsPlaceAndTheRunFails) {
  testsupport::ProcessResult run = CheckScenes(ARCHERY_BROKEN_CONTENT);
  EXPECT_EQ(run.exitCode, 1);
  // Each line is searched for separately, so the order of the reports is free. The ten fault lines
  // match the total in the last one, so an additional counted fault fails the test through that
  // summary.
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
