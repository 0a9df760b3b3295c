// A window of lists that the list tests of both backends share: a tree list over a queue of
// text, icon, level and style; a menu panel's list of text, icon, style and the item's
// equate, which is no tree; a list whose rows carry their own tips; and a list whose first
// column's cells carry their own colours and tips.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/fixed_string.h"
#include "platform/core/queue.h"
#include "platform/core/record.h"
#include "platform/ui/structure.h"

namespace platform::testing {

inline constexpr ui::ControlDecl kTreeListControls[] = {
    ui::List("?Tree", {0, 0, 97, 100}).Format("2000L(2)JYTS(2000)"),
    ui::List("?Panel", {100, 0, 80, 40}).Format("20L(2)JY?"),
    ui::List("?Tips", {100, 50, 80, 40}).Format("60L(2)P"),
    ui::List("?Colors", {0, 104, 190, 56}).Format("60L(2)*P~Name~@s20@60L(2)~Kind~@s20@"),
};
inline constexpr ui::WindowStructure kTreeListWindow{"test$listtree",        "P1$WINDOW",
                                                     ui::WindowKind::kPlain, "Tree window",
                                                     {0, 0, 200, 164},       kTreeListControls};

struct TreeListRecord {
  CString<21> MENUITEM;
  int32_t ICON = 0;
  int32_t LEVEL = 0;
  int32_t STYLE = 0;
  static const RecordLayout& Layout() {
    static const RecordLayout layout =
        MakeLayout<TreeListRecord>("TREE", platform::Field<&TreeListRecord::MENUITEM>("MENUITEM"),
                                   platform::Field<&TreeListRecord::ICON>("ICON"),
                                   platform::Field<&TreeListRecord::LEVEL>("LEVEL"),
                                   platform::Field<&TreeListRecord::STYLE>("STYLE"));
    return layout;
  }
};

// A row of the tree list as a test writes it.
struct TreeListRow {
  const char* text;
  int32_t icon;
  int32_t level;
  int32_t style;
};

// Adds `rows` to the end of `tree`, in order.
inline void AddTreeRows(Queue<TreeListRecord>& tree, std::span<const TreeListRow> rows) {
  for (const TreeListRow& r : rows) {
    tree.buffer.MENUITEM = r.text;
    tree.buffer.ICON = r.icon;
    tree.buffer.LEVEL = r.level;
    tree.buffer.STYLE = r.style;
    tree.Add();
  }
}

struct PanelListRecord {
  CString<21> MENUITEM;
  int32_t ICON = 0;
  int32_t STYLE = 0;
  int32_t CONTROLEQUATE = 0;
  static const RecordLayout& Layout() {
    static const RecordLayout layout = MakeLayout<PanelListRecord>(
        "PANEL", platform::Field<&PanelListRecord::MENUITEM>("MENUITEM"),
        platform::Field<&PanelListRecord::ICON>("ICON"),
        platform::Field<&PanelListRecord::STYLE>("STYLE"),
        platform::Field<&PanelListRecord::CONTROLEQUATE>("CONTROLEQUATE"));
    return layout;
  }
};

struct TipListRecord {
  CString<21> TEXT;
  CString<41> TIP;
  static const RecordLayout& Layout() {
    static const RecordLayout layout =
        MakeLayout<TipListRecord>("TIPS", platform::Field<&TipListRecord::TEXT>("TEXT"),
                                  platform::Field<&TipListRecord::TIP>("TIP"));
    return layout;
  }
};

// A row of the coloured list: its name with colours (stored values, -1 for none) and tip,
// then its kind, which has no colours.
struct ColorListRecord {
  CString<21> NAME;
  int32_t TEXTCOLOR = -1;
  int32_t BACKCOLOR = -1;
  int32_t SELECTEDTEXTCOLOR = -1;
  int32_t SELECTEDBACKCOLOR = -1;
  CString<41> TIP;
  CString<21> KIND;
  static const RecordLayout& Layout() {
    static const RecordLayout layout = MakeLayout<ColorListRecord>(
        "COLORS", platform::Field<&ColorListRecord::NAME>("NAME"),
        platform::Field<&ColorListRecord::TEXTCOLOR>("TEXTCOLOR"),
        platform::Field<&ColorListRecord::BACKCOLOR>("BACKCOLOR"),
        platform::Field<&ColorListRecord::SELECTEDTEXTCOLOR>("SELECTEDTEXTCOLOR"),
        platform::Field<&ColorListRecord::SELECTEDBACKCOLOR>("SELECTEDBACKCOLOR"),
        platform::Field<&ColorListRecord::TIP>("TIP"),
        platform::Field<&ColorListRecord::KIND>("KIND"));
    return layout;
  }
};

// A row of the coloured list as a test writes it; colours are LONGs as the program keeps
// them, so a system colour (80000000h + n) is negative.
struct ColorListRow {
  const char* name;
  int32_t text, background, selected_text, selected_background;
  const char* tip;
  const char* kind;
};

// Adds `rows` to the end of `colors`, in order.
inline void AddColorRows(Queue<ColorListRecord>& colors, std::span<const ColorListRow> rows) {
  for (const ColorListRow& r : rows) {
    colors.buffer.NAME = r.name;
    colors.buffer.TEXTCOLOR = r.text;
    colors.buffer.BACKCOLOR = r.background;
    colors.buffer.SELECTEDTEXTCOLOR = r.selected_text;
    colors.buffer.SELECTEDBACKCOLOR = r.selected_background;
    colors.buffer.TIP = r.tip;
    colors.buffer.KIND = r.kind;
    colors.Add();
  }
}

}  // namespace platform::testing
