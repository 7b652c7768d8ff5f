/*
 * Drives DbData over HTTP against a record server process and checks which of two text lines shows
 * the reply. The flag passed with each call picks the line: true for meText, false for otherText.
 * Panel hands both labels to the DbData singleton. The tests then start requests and step the
 * world until none is in flight before they read the text, which gives wins first and losses
 * second.
 */
#include "game/persistence/DbData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/BuildConfig.h"
#include "engine/ui/Graphic.h"
#include "engine/web/WebRequests.h"
#include "game/persistence/RecordTest.h"
#include "tests/game/persistence/RecordServerProcess.h"
#include "tests/game/persistence/Headset.h"

namespace game {
namespace {

// The lobby's multiplayer panel: the record helper and its two lines.
struct Panel : testing::Headset {
  using Headset::Headset;
  engine::Text& meText = world.CreateObject("MeText").AddComponent<engine::Text>();
  engine::Text& otherText = world.CreateObject("OtherText").AddComponent<engine::Text>();
  DbData& db = DbData::GetInstance();

  // Without labels the text objects still exist but DbData is not given them, so a test can check
  // that they stay empty.
  explicit Panel(const std::string& url, bool withLabels = true) : Headset(url) {
    if (!withLabels) return;
    db.MeText = &meText;
    db.OtherText = &otherText;
  }
  // A request that never finishes fails the test here but does not stop it.
  void Settle() {
    EXPECT_TRUE(StepUntil([&] { return world.Service<engine::WebRequests>().inFlightCount() == 0; }));
  }
};

TEST(DbData, AnUploadShowsTheUpdatedRecordOnItsOwnLine) {
  testing::RecordServerProcess server;
  Panel panel(server.baseUrl());
  for (const char* result : {"win", "win", "lose", "win", "lose"}) {
    panel.db.Call_UploadData("AAA", result, true);
    panel.Settle();
  }
  EXPECT_EQ(panel.meText.text(), "승 : 3  패 : 2");
  EXPECT_EQ(panel.otherText.text(), "");
}

TEST(DbData, TwoNamesArrivingAtOnceEachShowTheirOwnRecord) {
  testing::RecordServerProcess server;
  Panel panel(server.baseUrl());
  // All ten uploads start without waiting for each other, and each must be counted. The totals, 3
  // and 2 for AAA and 1 and 4 for BBB, do not depend on the order of arrival.
  for (const char* result : {"win", "win", "win", "lose", "lose"}) panel.db.Call_UploadData("AAA", result, true);
  for (const char* result : {"lose", "win", "lose", "lose", "lose"}) panel.db.Call_UploadData("BBB", result, false);
  panel.Settle();

  // Both downloads are in flight together, so each reply has to keep to the line its own call
  // asked for.
  panel.db.Call_DownloadData("AAA", true);
  panel.db.Call_DownloadData("BBB", false);
  panel.Settle();
  EXPECT_EQ(panel.meText.text(), "승 : 3  패 : 2");
  EXPECT_EQ(panel.otherText.text(), "승 : 1  패 : 4");

  // Empties both lines, not just the other player's.
  panel.db.SetOtherRe();
  EXPECT_EQ(panel.meText.text(), "");
  EXPECT_EQ(panel.otherText.text(), "");
}

TEST(DbData, AFailedRequestLeavesTheLineAsItWas) {
  // Nothing is expected to listen on this port, so both requests fail. Failed requests must also
  // leave the in-flight count, or Settle would time out.
  Panel panel("http://127.0.0.1:1");
  panel.meText.setText("승 : 7  패 : 7");
  panel.db.Call_DownloadData("AAA", true);
  panel.db.Call_UploadData("AAA", "win", true);
  panel.Settle();
  EXPECT_EQ(panel.meText.text(), "승 : 7  패 : 7");
}

TEST(DbData, WithoutLabelsTheRecordIsStillFetched) {
  testing::RecordServerProcess server;
  Panel panel(server.baseUrl(), false);
  panel.db.Call_UploadData("AAA", "win", false);
  panel.Settle();
  // The record is kept in RecordTest as text, whether or not a label shows it.
  EXPECT_EQ(RecordTest::Instance().GetWin(), "1");
  EXPECT_EQ(panel.otherText.text(), "");
}

}  // namespace
}  // namespace game
