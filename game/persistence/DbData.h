#pragma once
// The two record lines of the lobby's multiplayer panel: player 1's (the room master's) and
// player 2's wins and losses, fetched and updated on the record server by player name. A scene
// may leave either label out; the record is then fetched or updated without being shown.
#include <functional>
#include <string>

#include "engine/core/FieldTable.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/Singleton.h"

namespace game {

class DbData : public Singleton<DbData> {
  ENGINE_FIELDS(Singleton<DbData>)
 public:
  engine::Handle<engine::Text> MeText;
  engine::Handle<engine::Text> OtherText;

  // `_me` picks the line: player 1's when true, player 2's otherwise.
  void Call_DownloadData(std::string _name, bool _me);
  // `_result` is "win" or "lose".
  void Call_UploadData(std::string _name, std::string _result, bool _me);
  void SetOtherRe();

  // Show the record RecordTest holds now, when the request behind them succeeded.
  void DownDataFuncMe(bool _down);
  void DownDataFuncOther(bool _down);
  void UploadDataFuncMe(bool _up);
  void UploadDataFuncOther(bool _up);

 private:
  void ShowRecord(const engine::Handle<engine::Text>& label, bool succeeded);
  std::function<void(bool)> Callback(void (DbData::*method)(bool));
};

}  // namespace game
