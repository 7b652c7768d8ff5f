/*
 * Holds the site's fixed wording in a compile-time table and looks it up by caption and language.
 * Both enums are used directly as indexes, so their numbering and the table's order must change
 * together.
 */
#include "servers/record/web/SiteText.h"

#include <array>
#include <cstddef>

namespace record::web {

namespace {

// One row a caption, in the order of Caption; the columns are English, Korean and Chinese, as
// Language numbers them.
using Row = std::array<std::string_view, 3>;
// The page renderers put these texts into markup unescaped, while RenderPage escapes those used as
// a title, so keep "&" and "<" out of them. The size is stated by hand: with fewer rows than that,
// the last ones would be empty text, not an error.
constexpr std::array<Row, 25> kTable{{
    {"Archery leaderboard", "양궁 리더보드", "射箭排行榜"},
    {"Top 100", "상위 100명", "前 100 名"},
    {"Rank", "순위", "排名"},
    {"Name", "이름", "名字"},
    {"Score", "점수", "分数"},
    {"No scores yet.", "아직 기록된 점수가 없습니다.", "还没有成绩。"},
    {"Find an archer by name", "이름으로 선수 찾기", "按名字查找选手"},
    {"Search", "검색", "搜索"},
    {"Best score", "최고 점수", "最高分"},
    {"Wins", "승", "胜"},
    {"Losses", "패", "负"},
    {"Win rate", "승률", "胜率"},
    {"not on the board", "순위 없음", "未上榜"},
    {"no matches yet", "경기 기록 없음", "还没有比赛"},
    {"Archer not found", "선수를 찾을 수 없습니다", "找不到该选手"},
    {"No archer has played under this name:", "이 이름으로 경기한 선수가 없습니다:", "没有以这个名字比赛的选手："},
    {"Page not found", "페이지를 찾을 수 없습니다", "找不到页面"},
    {"There is no page at this address.", "이 주소에는 페이지가 없습니다.", "这个地址没有页面。"},
    {"Bad request", "잘못된 요청", "请求无效"},
    {"A name in an address must be valid UTF-8 text.", "주소 속 이름은 올바른 UTF-8 글자여야 합니다.",
     "地址中的名字必须是有效的 UTF-8 文字。"},
    {"Read only", "읽기 전용", "只读"},
    {"This site can only be read.", "이 사이트는 읽기만 할 수 있습니다.", "本网站只能浏览。"},
    {"Leaderboard unavailable", "리더보드를 볼 수 없습니다", "排行榜暂不可用"},
    {"Please try again in a moment.", "잠시 후 다시 시도해 주세요.", "请稍后再试。"},
    {"Back to the leaderboard", "리더보드로 돌아가기", "返回排行榜"},
}};

// Compares the count only, not the order, and relies on BackToBoard staying the last caption.
static_assert(kTable.size() == static_cast<std::size_t>(Caption::BackToBoard) + 1, "one row per caption");

}  // namespace

// Caption::Rank is 2 and Korean is 1, so the pair reads kTable[2][1], "순위". The view points at a
// string literal and stays valid for the whole run.
std::string_view SiteText(Caption caption, Language language) {
  return kTable[static_cast<std::size_t>(caption)][static_cast<std::size_t>(language)];
}

}  // namespace record::web
