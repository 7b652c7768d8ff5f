#include "game/persistence/DbData.h"

#include "game/persistence/RecordTest.h"

namespace game {

const engine::FieldTable& DbData::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("MeText", &DbData::MeText)
                                              .Add("OtherText", &DbData::OtherText);
  return table;
}

void DbData::Call_DownloadData(std::string _name, bool _me) {
  StartCoroutine(RecordTest::Instance().Download(
      std::move(_name), Callback(_me ? &DbData::DownDataFuncMe : &DbData::DownDataFuncOther)));
}

void DbData::Call_UploadData(std::string _name, std::string _result, bool _me) {
  StartCoroutine(RecordTest::Instance().Upload(
      std::move(_name), std::move(_result), Callback(_me ? &DbData::UploadDataFuncMe : &DbData::UploadDataFuncOther)));
}

void DbData::SetOtherRe() {
  if (MeText) MeText->setText("");
  if (OtherText) OtherText->setText("");
}

void DbData::DownDataFuncMe(bool _down) { ShowRecord(MeText, _down); }
void DbData::DownDataFuncOther(bool _down) { ShowRecord(OtherText, _down); }
void DbData::UploadDataFuncMe(bool _up) { ShowRecord(MeText, _up); }
void DbData::UploadDataFuncOther(bool _up) { ShowRecord(OtherText, _up); }

// Called as the reply is stored, so the line shows that very reply even with other requests in flight.
void DbData::ShowRecord(const engine::Handle<engine::Text>& label, bool succeeded) {
  if (!succeeded || !label) return;
  const RecordTest& record = RecordTest::Instance();
  label->setText("승 : " + record.GetWin() + "  패 : " + record.GetLose());
}

// The request runs as this component's routine, so the component is live whenever it answers.
std::function<void(bool)> DbData::Callback(void (DbData::*method)(bool)) {
  return [this, method](bool succeeded) { (this->*method)(succeeded); };
}

}  // namespace game
