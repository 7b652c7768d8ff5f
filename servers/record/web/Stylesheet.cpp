/*
 * Holds the site's look as one CSS text compiled into the program. The class names are the link to
 * the page renderers: "card", "stats", "none", "missing" and "back" are written into their markup,
 * so renaming one here means renaming it there. The content security policy in WebSite.cpp allows
 * styles from the site itself and no inline ones, so styling has to go here. Browsers may keep the
 * sheet for an hour, so a changed page can meet the previous rules for that long.
 */
#include "servers/record/web/Stylesheet.h"

namespace record::web {

// The :lang rules match the lang attribute RenderPage sets from LanguageTag, and outrank the plain
// body rule. Names may be long and without spaces, hence overflow-wrap: anywhere; the rank and
// score columns ask for 1% width without wrapping, which leaves the rest of the table to the name.
// The narrow-screen block must stay last, since its selectors weigh the same as those they
// override. The placeholder size in ".stats dd.none" is more specific, so it holds on narrow
// screens too. The text ends at the css delimiter, so quotes and parentheses need no escaping.
std::string_view Stylesheet() {
  // Hangul and Han fonts first for their own languages, so a name in either script does not fall
  // back letter by letter.
  return R"css(:root {
  --ink: #1d232a;
  --muted: #5b6673;
  --paper: #f5f2ea;
  --card: #ffffff;
  --line: #e2ddd0;
  --accent: #b3261e;
  --gold: #c9a227;
  --silver: #9aa3ad;
  --bronze: #b0703a;
  color-scheme: light;
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0;
  background: var(--paper);
  color: var(--ink);
  font: 1rem/1.5 system-ui, "Noto Sans", "NanumGothic", "WenQuanYi Micro Hei", sans-serif;
}
:lang(ko) body { font-family: "NanumGothic", "Noto Sans CJK KR", system-ui, sans-serif; }
:lang(zh) body { font-family: "WenQuanYi Micro Hei", "Noto Sans CJK SC", system-ui, sans-serif; }
header {
  background: var(--ink);
  color: #fff;
  padding: 0.75rem 0 1rem;
  border-bottom: 4px solid var(--accent);
}
.column { max-width: 44rem; margin: 0 auto; padding: 0 1rem; }
.site-title { margin: 0 0 0.5rem; font-size: 1.35rem; font-weight: 700; }
.site-title a { color: inherit; text-decoration: none; }
.search { display: flex; flex-wrap: wrap; gap: 0.5rem; align-items: center; }
.search label { flex: 1 0 100%; font-size: 0.9rem; color: #d4d8dd; }
.search input {
  flex: 1 1 12rem;
  min-width: 0;
  padding: 0.55rem 0.7rem;
  border: 1px solid #8a939d;
  border-radius: 0.4rem;
  font: inherit;
}
.search button {
  padding: 0.55rem 1.1rem;
  border: 0;
  border-radius: 0.4rem;
  background: var(--accent);
  color: #fff;
  font: inherit;
  font-weight: 600;
  cursor: pointer;
}
main.column { padding-top: 1.25rem; padding-bottom: 1.5rem; }
h1 { font-size: 1.5rem; margin: 0.25rem 0 1rem; }
.card {
  background: var(--card);
  border: 1px solid var(--line);
  border-radius: 0.6rem;
  overflow: hidden;
}
table { width: 100%; border-collapse: collapse; }
th, td { padding: 0.6rem 0.75rem; text-align: left; vertical-align: top; }
thead th {
  font-size: 0.8rem;
  letter-spacing: 0.04em;
  text-transform: uppercase;
  color: var(--muted);
  border-bottom: 1px solid var(--line);
}
tbody tr:nth-child(even) { background: #faf8f3; }
.rank, .score { width: 1%; white-space: nowrap; font-variant-numeric: tabular-nums; }
td.rank { font-weight: 700; text-align: center; }
td.score { text-align: right; font-weight: 600; }
th.score { text-align: right; }
.name { overflow-wrap: anywhere; }
.name a { color: var(--ink); text-decoration-color: var(--line); text-underline-offset: 0.2em; }
.medal {
  display: inline-block;
  min-width: 1.9rem;
  padding: 0.05rem 0.4rem;
  border-radius: 1rem;
  color: #fff;
}
.medal-1 { background: var(--gold); }
.medal-2 { background: var(--silver); }
.medal-3 { background: var(--bronze); }
.empty, .detail { padding: 1rem; margin: 0; color: var(--muted); }
.player-name { overflow-wrap: anywhere; }
.stats { display: grid; grid-template-columns: repeat(auto-fit, minmax(9rem, 1fr)); margin: 0; }
.stats div { padding: 0.9rem 1rem; }
.stats dt { font-size: 0.85rem; color: var(--muted); }
.stats dd { margin: 0.1rem 0 0; font-size: 1.6rem; font-weight: 700; font-variant-numeric: tabular-nums; }
.stats dd.none { font-size: 1rem; font-weight: 400; color: var(--muted); }
.missing { font-weight: 700; color: var(--ink); overflow-wrap: anywhere; }
.back { display: inline-block; margin-top: 1rem; color: var(--accent); }
@media (max-width: 30rem) {
  header { padding: 0.6rem 0 0.8rem; }
  .column { padding: 0 0.5rem; }
  main.column { padding-top: 1rem; }
  th, td { padding: 0.5rem 0.45rem; }
  .stats dd { font-size: 1.35rem; }
}
)css";
}

}  // namespace record::web
