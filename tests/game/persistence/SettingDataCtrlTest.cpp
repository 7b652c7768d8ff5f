/*
 * Tests the owner of the player's settings: how it reads Setting.xml into a SettingInfo, writes it
 * back, and puts quality and volumes into effect. Each test gets its own temporary folder, and a
 * GameRun is one start of the game on it, so a file must be written before the run that should
 * read it. Texts and FileBytes build the file's bytes independently of the code under test, and
 * comparing them with Read() catches any change of order, spacing or wording.
 */
#include "game/persistence/SettingDataCtrl.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/QualitySettings.h"
#include "game/content/AudioMixerAsset.h"
#include "game/frontend/AudioMixerCtrl.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// The ten texts of a settings file, first-run values unless a test changes one.
struct Texts {
  // Kept in the file's order, because Unusual() fills these members by position.
  std::string handGrip = "right", haptic = "on", moving = "auto", quality = "high";
  std::string on_bgm = "true", volume_bgm = "10", on_voice = "true", volume_voice = "10";
  std::string on_effect = "true", volume_effect = "10";
};

// The result has a byte-order mark and no whitespace between elements, and it spells the encoding
// "UTF8"; all of this is part of the byte-for-byte comparison.
std::string FileBytes(const Texts& t) {
  return fmt::format(
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF8\"?><Setting>"
      "<Control><handGrip>{}</handGrip><haptic>{}</haptic><moving>{}</moving></Control>"
      "<Video><quality>{}</quality></Video>"
      "<Audio><on_bgm>{}</on_bgm><volume_bgm>{}</volume_bgm><on_voice>{}</on_voice>"
      "<volume_voice>{}</volume_voice><on_effect>{}</on_effect><volume_effect>{}</volume_effect></Audio>"
      "</Setting>",
      t.handGrip, t.haptic, t.moving, t.quality, t.on_bgm, t.volume_bgm, t.on_voice, t.volume_voice, t.on_effect,
      t.volume_effect);
}

// Every value away from its default, so a value that was not read shows.
Texts Unusual() {
  return {"left", "off", "manual", "medium", "false", "7", "false", "3", "false", "0"};
}

// What Unusual() must read as: "left" gives false and "medium" gives 1. Change the two together.
SettingInfo UnusualInfo() {
  SettingInfo s;
  s.isRightHanded = false;
  s.isHaptic = false;
  s.isAutoMoving = false;
  s.quality = 1;
  s.isBGM = false;
  s.volume_bgm = 7;
  s.isVoice = false;
  s.volume_voice = 3;
  s.isEffect = false;
  s.volume_effect = 0;
  return s;
}

// One run of the game on one data folder; a second GameRun on the same folder is the next start.
struct GameRun {
  engine::World world;
  engine::World::Scope scope{world};
  explicit GameRun(const std::filesystem::path& folder) {
    // Set before a test asks for the settings owner, so the owner never touches the real data
    // folder.
    world.Service<engine::PersistentData>().SetOverride(folder);
    content::AddAudioMixerTemplate(world);
  }
  SettingDataCtrl& owner() { return SettingDataCtrl::instance(); }
  float Level(const char* parameter) {
    float level = 0;
    // The check matters because a parameter the mixer does not know would leave 0, which is also
    // the level of a full volume.
    EXPECT_TRUE(AudioMixerCtrl::instance()->audioMixer->GetFloat(parameter, level));
    return level;
  }
};

struct SettingFile : ::testing::Test {
  testsupport::TempFolder folder;
  // Built from `folder`, so it has to be declared after it.
  std::filesystem::path file = folder.path() / "Setting.xml";

  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the bytes are on disk before a run starts.
  void Write(const std::string& bytes) const { std::ofstream(file, std::ios::binary) << bytes; }
  // A file that cannot be opened reads as an empty string.
  std::string Read() const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
};

TEST_F(SettingFile, FirstRunWritesTheDefaultsAsOneLineWithAByteOrderMark) {
  engine::LogCapture log;
  GameRun run(folder.path());
  SettingDataCtrl& owner = run.owner();

  EXPECT_EQ(owner.gameObject().name(), "SettingData");
  EXPECT_EQ(owner.GetSettingData(), SettingInfo{});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Create a new file."));
  EXPECT_EQ(Read(),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF8\"?><Setting><Control><handGrip>right</handGrip>"
            "<haptic>on</haptic><moving>auto</moving></Control><Video><quality>high</quality></Video><Audio>"
            "<on_bgm>true</on_bgm><volume_bgm>10</volume_bgm><on_voice>true</on_voice><volume_voice>10</volume_voice>"
            "<on_effect>true</on_effect><volume_effect>10</volume_effect></Audio></Setting>");
  // Setting.xml is the folder's single entry, so writing leaves no helper file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(SettingFile, AppliedSettingsComeBackByteForByteOnTheNextRun) {
  {
    // The inner scope ends the first world, so the second run can know the values from the file
    // alone.
    GameRun first(folder.path());
    first.owner().SetSettingData(UnusualInfo());
  }
  EXPECT_EQ(Read(), FileBytes(Unusual()));

  engine::LogCapture log;
  GameRun second(folder.path());
  EXPECT_EQ(second.owner().GetSettingData(), UnusualInfo());
  EXPECT_FALSE(log.Contains("Create a new file."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "\"left\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "\"manual\""));
  // Writing back what was just read must give the same bytes.
  second.owner().WriteXml();
  EXPECT_EQ(Read(), FileBytes(Unusual()));
}

TEST_F(SettingFile, TextsAreComparedExactly) {
  struct Case {
    const char* what;
    std::function<void(Texts&)> edit;
    std::function<void(SettingInfo&)> expect;
  };
  // Each case changes one text of a default file. A switch is true for its exact word and false
  // for anything else, so "Right" makes the player left-handed; an unknown quality counts as low,
  // and a volume is taken without limits, even -4.
  const Case cases[] = {
      {"High", [](Texts& t) { t.quality = "High"; }, [](SettingInfo& s) { s.quality = 0; }},
      {"medium", [](Texts& t) { t.quality = "medium"; }, [](SettingInfo& s) { s.quality = 1; }},
      {"low", [](Texts& t) { t.quality = "low"; }, [](SettingInfo& s) { s.quality = 0; }},
      {"Right", [](Texts& t) { t.handGrip = "Right"; }, [](SettingInfo& s) { s.isRightHanded = false; }},
      {"ON", [](Texts& t) { t.haptic = "ON"; }, [](SettingInfo& s) { s.isHaptic = false; }},
      {"True", [](Texts& t) { t.on_effect = "True"; }, [](SettingInfo& s) { s.isEffect = false; }},
      {"empty switch", [](Texts& t) { t.moving = ""; }, [](SettingInfo& s) { s.isAutoMoving = false; }},
      {"volume out of range", [](Texts& t) { t.volume_voice = "-4"; }, [](SettingInfo& s) { s.volume_voice = -4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texts texts;
    c.edit(texts);
    Write(FileBytes(texts));
    SettingInfo expected;
    c.expect(expected);
    GameRun run(folder.path());
    EXPECT_EQ(run.owner().GetSettingData(), expected);
  }
}

// Keeps the bytes through the first `marker` and `extra` more. The marker must occur: otherwise
// find() gives npos, the sum wraps round and a few leading bytes are returned.
std::string CutAfter(const std::string& bytes, const std::string& marker, size_t extra = 0) {
  return bytes.substr(0, bytes.find(marker) + marker.size() + extra);
}

TEST_F(SettingFile, ABrokenFileIsReadUpToItsFaultAndLeftAsItIsUntilTheNextApply) {
  const std::string whole = FileBytes(Unusual());
  Texts twoDigitVoice = Unusual();
  twoDigitVoice.volume_voice = "10";
  Texts huge = Unusual();
  // Above 2147483647, the largest 32-bit int, so reading stops here and keeps on_bgm, the value
  // before it.
  huge.volume_bgm = "99999999999";
  Texts fraction = Unusual();
  fraction.volume_voice = "7.5";
  std::string strayBracket = whole;
  // Turns the value into 3<, so the fault lies inside volume_voice and on_voice is the last value
  // read.
  strayBracket.insert(strayBracket.find("</volume_voice>"), "<");
  std::string noVideo = whole;
  const std::string video = "<Video><quality>medium</quality></Video>";
  // The audio group stays intact, yet it is not read: a missing group stops the reading like any
  // other fault.
  noVideo.erase(noVideo.find(video), video.size());

  // Each of these copies the one before and adds the next values in file order, so whatever lies
  // beyond the fault keeps its default.
  SettingInfo controlOnly;
  controlOnly.isRightHanded = false;
  controlOnly.isHaptic = false;
  controlOnly.isAutoMoving = false;
  SettingInfo upToOnBgm = controlOnly;
  upToOnBgm.quality = 1;
  upToOnBgm.isBGM = false;
  SettingInfo upToOnVoice = upToOnBgm;
  upToOnVoice.volume_bgm = 7;
  upToOnVoice.isVoice = false;
  SettingInfo upToVolumeVoice = upToOnVoice;
  upToVolumeVoice.volume_voice = 3;

  struct Case {
    const char* what;
    std::string bytes;
    SettingInfo expected;
  };
  // A value counts once its closing tag is complete. The cut at find() + 5 leaves "</vol", so that
  // volume is dropped although its digit was whole. The binary case passes its length of 5,
  // because its first byte is zero and would otherwise end the string.
  const Case cases[] = {
      {"cut between two values of the audio group", CutAfter(whole, "</on_voice>"), upToOnVoice},
      // The cut leaves "1" of "10": a value the player never chose.
      {"cut inside a volume's text", CutAfter(FileBytes(twoDigitVoice), "<volume_voice>", 1), upToOnVoice},
      {"cut inside a closing tag", whole.substr(0, whole.find("</volume_voice>") + 5), upToOnVoice},
      {"cut after a whole value", CutAfter(whole, "</volume_voice>"), upToVolumeVoice},
      {"a stray bracket inside a value", strayBracket, upToOnVoice},
      {"a volume too big for 32 bits", FileBytes(huge), upToOnBgm},
      {"a volume with a fraction", FileBytes(fraction), upToOnVoice},
      {"no video group", noVideo, controlOnly},
      {"not XML", "settings: right, on, auto", SettingInfo{}},
      {"empty", "", SettingInfo{}},
      {"only the byte-order mark", "\xEF\xBB\xBF", SettingInfo{}},
      {"binary", std::string("\0\xff\xfe<\x01", 5), SettingInfo{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.bytes);
    engine::LogCapture log;
    GameRun run(folder.path());
    EXPECT_EQ(run.owner().GetSettingData(), c.expected);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "keep their defaults"));
    EXPECT_FALSE(log.Contains("Create a new file."));
    // Reading must not repair the file; the bytes change with the apply below, which writes all
    // ten values.
    EXPECT_EQ(Read(), c.bytes);

    run.owner().SetSettingData(UnusualInfo());
    EXPECT_EQ(Read(), whole);
  }
}

TEST_F(SettingFile, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
  std::filesystem::create_directory(file);
  engine::LogCapture log;
  GameRun run(folder.path());
  EXPECT_EQ(run.owner().GetSettingData(), SettingInfo{});
  EXPECT_FALSE(log.Contains("Create a new file."));

  run.owner().SetSettingData(UnusualInfo());
  // The write fails, but the new values still hold for the rest of this run.
  EXPECT_EQ(run.owner().GetSettingData(), UnusualInfo());
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Setting.xml"));
}

TEST_F(SettingFile, OneOwnerReadsTheFileOnceAndOutlivesSceneLoads) {
  GameRun run(folder.path());
  run.world.scenes().Register("Lobby", [](engine::World& w, engine::Scene&) {
    w.CreateObject("LobbySettings").AddComponent<SettingDataCtrl>();
  });
  // The handle turns false if the owner is destroyed, which a plain reference could not show.
  engine::Handle<SettingDataCtrl> first(&run.owner());
  // Changed behind the owner's back: a second read, by the owner or by the scene's copy, would
  // bring in these values and log "left".
  Write(FileBytes(Unusual()));

  engine::LogCapture log;
  run.world.scenes().LoadScene("Lobby");
  run.world.Step(0.02f);

  EXPECT_TRUE(first);
  EXPECT_EQ(&run.owner(), first.get());
  EXPECT_EQ(run.world.Find("LobbySettings"), nullptr);
  EXPECT_EQ(run.owner().GetSettingData(), SettingInfo{});
  EXPECT_FALSE(log.Contains("\"left\""));
}

TEST_F(SettingFile, ApplyingPutsQualityAndVolumesIntoEffectButKeepsASwitchedOffVolume) {
  Texts texts;
  texts.quality = "medium";
  texts.on_bgm = "false";
  texts.volume_bgm = "7";
  texts.volume_voice = "5";
  Write(FileBytes(texts));
  GameRun run(folder.path());
  float stored = 0;
  // An ASSERT, because the lines below use the pointer.
  ASSERT_NE(AudioMixerCtrl::instance(), nullptr);
  // Remembers the music level before applying, since that is where a switched-off volume has to
  // stay.
  AudioMixerCtrl::instance()->audioMixer->GetFloat("MyBGM", stored);
  AudioMixerCtrl::instance()->SetAudioVolume(1, 4);

  run.owner().SetSettingApplication();

  EXPECT_EQ(run.world.Service<engine::QualitySettings>().GetQualityLevel(), 1);
  EXPECT_FLOAT_EQ(run.Level("MyBGM"), stored);
  // The levels checked in these tests fit 3 per step below 10: 5 gives (5 - 10) * 3 = -15, and 10
  // gives 0. Music at 7 would have moved to -9 had it been applied.
  EXPECT_FLOAT_EQ(run.Level("MyVoice"), -15.0f);
  EXPECT_FLOAT_EQ(run.Level("MyEffect"), 0.0f);
  EXPECT_EQ(run.owner().GetSettingData().volume_bgm, 7);
  // Applying leaves the file alone.
  EXPECT_EQ(Read(), FileBytes(texts));
}

TEST_F(SettingFile, SetSettingDataRewritesTheWholeFileAndAppliesAtOnce) {
  GameRun run(folder.path());
  // Makes the first-run file with the defaults, so the call below has something to replace.
  run.owner();
  SettingInfo changed;
  changed.quality = 0;
  changed.volume_effect = 2;

  run.owner().SetSettingData(changed);

  Texts texts;
  texts.quality = "low";
  texts.volume_effect = "2";
  EXPECT_EQ(Read(), FileBytes(texts));
  EXPECT_EQ(run.world.Service<engine::QualitySettings>().GetQualityLevel(), 0);
  // (2 - 10) * 3 = -24.
  EXPECT_FLOAT_EQ(run.Level("MyEffect"), -24.0f);
}

TEST_F(SettingFile, QualitiesOutsideZeroToTwoAreWrittenAsLow) {
  GameRun run(folder.path());
  // One step past either end, and the largest int.
  for (int quality : {-1, 3, 2147483647}) {
    SCOPED_TRACE(quality);
    // Set directly and written with WriteXml(), so the odd value reaches the writer without being
    // applied as a quality level first.
    run.owner().settingInfo.quality = quality;
    run.owner().WriteXml();
    EXPECT_NE(Read().find("<quality>low</quality>"), std::string::npos);
  }
}

}  // namespace
}  // namespace game
