/*
 * Sends a score to the record server and turns the reply into the rows of a leaderboard panel.
 * Start finds the parts and hides the object. MyScoreUpdate shows it again and LoginUpdate repeats
 * the last score under the account's name, both through StartSubmission and one coroutine that
 * ends in SetTextUI. Update polls the network and resubmits the score when the connection returns.
 * isUpload, set once an own rank is shown, stops that polling and further MyScoreUpdate calls
 * until Close clears it.
 */
#include "game/persistence/LeaderBoardCtrl.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/AccountService.h"
#include "engine/platform/Device.h"
#include "game/frontend/FirstRegistered.h"
#include "game/frontend/YieldInstructionCache.h"
#include "game/persistence/RecordTest.h"

namespace game {

namespace {

constexpr const char* kUpdateScorePath = "/LeaderBoard/UpdateScore.php";
constexpr std::string_view kEntrySeparator = "\xE2\x96\xA6";  // ▦
constexpr std::string_view kFieldSeparator = "\xE2\x96\x92";  // ▒
constexpr int kPanelChildren = 16;
constexpr float kSpinDegreesPerSecond = -100.0f;

engine::Text* LabelAt(engine::Transform& row, int child) {
  return row.GetChild(child).gameObject().GetComponent<engine::Text>();
}

// A missing key and a value that isn't a string both give an empty string, so a numeric ret_code
// of 0 fails the comparison with "0000" instead of throwing.
std::string TextAt(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

const engine::FieldTable& LeaderBoardCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("gameName", &LeaderBoardCtrl::gameName)
                                              .Add("text_names", &LeaderBoardCtrl::text_names)
                                              .Add("text_scores", &LeaderBoardCtrl::text_scores)
                                              .Add("text_myRank", &LeaderBoardCtrl::text_myRank)
                                              .Add("myRankUI", &LeaderBoardCtrl::myRankUI)
                                              .Add("disconnectUI", &LeaderBoardCtrl::disconnectUI)
                                              .Add("disconnect_text", &LeaderBoardCtrl::disconnect_text)
                                              .Add("loginUI", &LeaderBoardCtrl::loginUI)
                                              .Add("waitUI", &LeaderBoardCtrl::waitUI)
                                              .Add("anim", &LeaderBoardCtrl::anim)
                                              .Add("score", &LeaderBoardCtrl::score);
  return table;
}

const engine::MethodTable& LeaderBoardCtrl::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable(InheritedMethods())
          .Add("DelayViewButton", &LeaderBoardCtrl::DelayViewButton)
          .Add("Click_Login", &LeaderBoardCtrl::Click_Login)
          .Add("Close", &LeaderBoardCtrl::Close);
  return table;
}

void LeaderBoardCtrl::Awake() { RegisterFirst(instance(), *this); }

// The calls below dereference the parts, so FindParts comes first. isInit is set last and stays
// false when the layout is wrong, which makes Update and Close return at once.
void LeaderBoardCtrl::Start() {
  if (!FindParts()) return;
  ShowPlaceholders();
  loginUI->SetActive(false);
  disconnect_text->SetActive(false);
  myRankUI->SetActive(false);
  gameObject().SetActive(false);
  isInit = true;
}

bool LeaderBoardCtrl::FindParts() {
  if (transform().childCount() < 1 || transform().GetChild(0).childCount() < kPanelChildren) {
    engine::Log::Errorf("LeaderBoardCtrl on \"{}\": the panel needs a first child with {} children; it stays as it is",
                        name(), kPanelChildren);
    return false;
  }
  engine::Transform& panel = transform().GetChild(0);
  engine::Transform& ownRow = panel.GetChild(1);
  myRankUI = &ownRow.gameObject();
  text_myRank = LabelAt(ownRow, 0);
  text_names[0] = LabelAt(ownRow, 1);
  text_scores[0] = LabelAt(ownRow, 2);
  // Index 0 is the own row filled above, so row k sits at child k + 1: row 1 at child 2, row 10 at
  // child 11.
  for (int k = 1; k < kRows; ++k) {
    engine::Transform& row = panel.GetChild(k + 1);
    text_names[k] = LabelAt(row, 1);
    text_scores[k] = LabelAt(row, 2);
  }
  loginUI = &panel.GetChild(13).gameObject();
  disconnectUI = &panel.GetChild(14).gameObject();
  disconnect_text = &panel.GetChild(14).GetChild(0).gameObject();
  waitUI = &panel.GetChild(15).gameObject();
  if (!anim) anim = GetComponent<engine::Animator>();
  return true;
}

void LeaderBoardCtrl::ShowPlaceholders() {
  text_myRank->setText("-");
  for (int k = 0; k < kRows; ++k) {
    text_names[k]->setText("-");
    text_scores[k]->setText("-");
  }
}

void LeaderBoardCtrl::Update() {
  if (!isInit || isUpload) return;
  FollowReachability();
  // Scaling by deltaTime keeps the speed independent of the frame rate: a 0.02 second frame turns
  // the spinner by -2 degrees, and a full turn takes 3.6 seconds.
  if (waitUI->activeSelf()) waitUI->transform().Rotate(engine::Vector3{0, 0, kSpinDegreesPerSecond * time().deltaTime()});
}

// isOnline starts false, so the first frame shown with the internet up submits the score again.
void LeaderBoardCtrl::FollowReachability() {
  const bool reachable =
      world().Service<engine::Device>().internetReachability() != engine::NetworkReachability::NotReachable;
  if (!reachable && isOnline) {
    isOnline = false;
    disconnectUI->SetActive(true);
    disconnect_text->SetActive(true);
    waitUI->SetActive(false);
  } else if (reachable && !isOnline) {
    isOnline = true;
    // Only the message goes now; the cover itself stays until SetTextUI has a usable reply to
    // show.
    disconnect_text->SetActive(false);
    MyScoreUpdate(score);
  }
}

// Start and Close leave the object inactive, so it is activated before the routine starts. The
// score is stored first because the coroutine reads the member when it builds the form, and later
// resubmissions reuse it.
void LeaderBoardCtrl::MyScoreUpdate(int32_t m_score) {
  if (isUpload) return;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  score = m_score;
  StartSubmission(false);
}

void LeaderBoardCtrl::LoginUpdate() { StartSubmission(true); }

void LeaderBoardCtrl::StartSubmission(bool isLogin) {
  // Stopping the previous routine leaves one submission at a time, so an older reply can't
  // overwrite the rows of a newer one.
  if (coroutine_MyScoreUpdate) StopCoroutine(coroutine_MyScoreUpdate);
  coroutine_MyScoreUpdate =
      StartCoroutine("Coroutine_MyScoreUpdate", Coroutine_MyScoreUpdate(kUpdateScorePath, isLogin));
}

// url is taken by value because the routine outlives the call that starts it; a reference could
// dangle after the first suspension.
engine::Routine LeaderBoardCtrl::Coroutine_MyScoreUpdate(std::string url, bool isLogin) {
  waitUI->SetActive(true);
  float budget = 2.0f;
  // Sent as the name when no login is involved or the account's answer doesn't arrive within the
  // budget.
  std::string playerName = "0";
  while (isLogin) {
    co_await YieldInstructionCache::WaitForSeconds(0.5f);
    if (std::optional<std::string> account = AccountName()) {
      playerName = *account;
      break;
    }
    // A frame's duration per try, as the account fetch of the front end spends its budget.
    budget -= time().deltaTime();
    if (budget <= 0) break;
    co_await engine::NextFrame();
  }
  waitUI->SetActive(false);

  engine::WebForm form;
  form.AddField("Game", gameName);
  form.AddField("Name", playerName);
  form.AddField("Score", std::to_string(score));
  auto request = RecordTest::PostToServer(world(), url, std::move(form));
  co_await request;
  // An HTTP error status still has a body, which SetTextUI turns into the cover.
  if (request->result() == engine::WebResult::ConnectionError) {
    engine::Log::Error("Error While Sending: " + request->error());
    disconnectUI->SetActive(true);
    co_return;
  }
  SetTextUI(request->text());
  engine::Log::Info("Received: " + request->text());
}

// The platform answers a request later; what it holds now is the answer to an earlier one, if any.
std::optional<std::string> LeaderBoardCtrl::AccountName() {
  engine::AccountService& account = world().Service<engine::AccountService>();
  account.RequestUserRecord();
  const std::string& stored = account.StoredRecordText();
  if (stored.empty()) return std::nullopt;
  // With exceptions off, malformed text parses to a discarded value, which is_object rejects; the
  // caller then tries again.
  const nlohmann::json record = nlohmann::json::parse(stored, nullptr, false);
  if (!record.is_object() || TextAt(record, "ret_code") != "0000") return std::nullopt;
  const auto data = record.find("data");
  const std::string username = data != record.end() && data->is_object() ? TextAt(*data, "username") : "";
  // Cuts the name at the first '@'. Without one, find returns npos and substr keeps the whole
  // name.
  return username.substr(0, username.find('@'));
}

void LeaderBoardCtrl::SetTextUI(const std::string& scoreList) {
  // SplitReply returns at least one element even for an empty reply, so entries[0] exists.
  const std::vector<std::string> entries = RecordTest::SplitReply(scoreList, kEntrySeparator);
  // An error page or an empty reply has no fields; an own entry short of its rank is no board either.
  if (RecordTest::SplitReply(entries[0], kFieldSeparator).size() < 3) {
    disconnectUI->SetActive(true);
    return;
  }
  disconnectUI->SetActive(false);
  for (size_t k = 0; k < static_cast<size_t>(kRows) && k < entries.size(); ++k) {
    const std::vector<std::string> fields = RecordTest::SplitReply(entries[k], kFieldSeparator);
    // A trailing separator leaves one empty entry, which splits into a single field and ends the
    // list. With two entries and a trailing ▦, the loop stops at k = 2 and rows 2 to 10 keep their
    // text.
    if (fields.size() == 1) break;
    if (k == 0) {
      if (fields[0] == "0" && fields[1] == "0" && fields[2] == "0") {
        // Not on the board: row 0 keeps its dashes and the login is offered a moment later.
        Invoke("DelayViewButton", 1.5f);
        continue;
      }
      myRankUI->SetActive(true);
      text_myRank->setText(fields[2]);
      isUpload = true;
    }
    text_names[k]->setText(fields[0]);
    text_scores[k]->setText(fields[1]);
  }
  if (anim) anim->SetTrigger("OnStart");
}

void LeaderBoardCtrl::Click_Login() {
  if (!isOnline) return;
  loginUI->SetActive(false);
  // The record held now is the previous account's: forgetting it keeps the next submission from
  // going out under that name.
  engine::AccountService& account = world().Service<engine::AccountService>();
  account.ClearStoredRecord();
  account.Login();
}

void LeaderBoardCtrl::DelayViewButton() { loginUI->SetActive(true); }

// The next submission starts behind the cover with the spinner running.
void LeaderBoardCtrl::Close() {
  if (!isInit) return;
  // MyScoreUpdate accepts a score again from here on. isOnline keeps its value, so an unbroken
  // connection causes no resubmission by itself.
  isUpload = false;
  loginUI->SetActive(false);
  disconnectUI->SetActive(true);
  disconnect_text->SetActive(false);
  myRankUI->SetActive(false);
  waitUI->SetActive(true);
  gameObject().SetActive(false);
}

}  // namespace game
