// The XP look's menu panels.
#include "restyle/menu_panels.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/number.h"
#include "platform/core/queue.h"
#include "platform/core/record.h"
#include "platform/core/text.h"
#include "platform/files/keyed/file_system.h"
#include "platform/ui/codes.h"
#include "platform/ui/statements.h"
#include "platform/ui/window.h"
#include "restyle/restyle_class.h"
#include "restyle/restyle_queues.h"

namespace restyle {
namespace {

namespace ui = platform::ui;
using ui::ControlType;
using ui::FieldId;
using ui::Prop;

constexpr std::string_view kClosedIcon = "~ZOVUp.ico";
constexpr std::string_view kOpenIcon = "~ZOVDown.ico";
constexpr std::string_view kHeaderCursor = "~Finger.cur";
constexpr std::string_view kListFormat = "20L(2)JY?";
constexpr std::string_view kLevelMark = "\u00BB";  // »
constexpr std::string_view kDisabledTip = " is DISABLED";
// Colours are stored values: 80000000h + n is system colour n.
constexpr int64_t kHeaderColour = 0x80000002;
constexpr int64_t kDisabledHeaderColour = 0x80000003;
constexpr int64_t kTitleColour = 0x8000000E;
constexpr int64_t kNoFill = -1;
constexpr int32_t kBold = 700;
constexpr int32_t kUnderline = 0x2000;

// The panels' geometry, in the window's dialog units.
constexpr int32_t kFirstTop = 15;  // below the caption row
constexpr int32_t kGap = 6;
constexpr int32_t kIconRoom = 10;  // a header with an icon starts this far below the running top
constexpr int32_t kMaxPicture = 24;
constexpr int32_t kTitleX = 25;
constexpr int32_t kTitleDown = 3;
constexpr int32_t kHeaderPadWithIcon = 14;
constexpr int32_t kHeaderPad = 4;
constexpr int32_t kToggleDown = 2;
constexpr int32_t kToggleSize = 10;
constexpr int32_t kToggleFromRight = 12;
constexpr int32_t kListRoom = 6;  // a list's height beyond its rows
constexpr int32_t kListDown = 5;
constexpr int32_t kOutOfSight = -1000;
constexpr int32_t kDeferPerPanel = 10;

// The preset list styles of the XP look (MENUSTRUCTUREFONTQUEUE): normal, hovered, disabled;
// an item with a look of its own has a higher number.
constexpr int16_t kNormalStyle = 1;
constexpr int16_t kHoverStyle = 2;
constexpr int16_t kDisabledStyle = 3;
constexpr int16_t kNoIcon = 1;

constexpr int32_t kMenuType = static_cast<int32_t>(ControlType::kMenu);

// A row of a panel's list.
struct PanelItemRecord {
  CString<256> MENUITEM;
  int16_t ICON = 0;
  int16_t STYLE = 0;
  int32_t CONTROLEQUATE = 0;
  static const platform::RecordLayout& Layout() {
    using R = PanelItemRecord;
    static const platform::RecordLayout layout = platform::MakeLayout<R>(
        "MIQ", platform::Field<&R::MENUITEM>("MENUITEM"), platform::Field<&R::ICON>("ICON"),
        platform::Field<&R::STYLE>("STYLE"), platform::Field<&R::CONTROLEQUATE>("CONTROLEQUATE"));
    return layout;
  }
};

using ItemQueue = platform::Queue<PanelItemRecord>;

// One panel: the menu's controls on the tree window and its list's rows.
struct Panel {
  FieldId CONTROLEQUATE = 0;  // the menu, in the frame
  FieldId IMAGECONTROLEQUATE = 0;
  FieldId REGIONCONTROLEQUATE = 0;
  FieldId PANELCONTROLEQUATE = 0;
  FieldId STRINGCONTROLEQUATE = 0;
  FieldId BUTTONCONTROLEQUATE = 0;
  FieldId LISTCONTROLEQUATE = 0;
  FieldId BOXCONTROLEQUATE = 0;
  int32_t YPOS = 0;
  int32_t HEIGHT = 0;
  int32_t LISTBOXHEIGHT = 0;
  uint8_t COLLAPSED = 0;
  int32_t MENULEVEL = 0;
  int32_t MOUSEMOVEROW = 0;
  int32_t PREVIOUSSELECTED = 0;
  std::unique_ptr<ItemQueue> MENUITEMSQUEUE;
};

int64_t Number(const ui::Window& window, FieldId field, Prop p, int32_t index = 0) {
  return static_cast<int64_t>(platform::TextToNumber(window.Get(field, p, index)));
}

// A picture that is neither one of the program's own ("~...") nor a file is taken as one of
// the program's own of that name.
std::string ShownPicture(const std::string& picture) {
  if (picture.starts_with("~") || platform::files::Exists(picture)) return picture;
  return "~" + picture;
}

// The heights of lists that want `wanted` and share `room`: each as it wants while all fit;
// else a list that wants less than an equal share of what is left keeps its own height and
// the others share the rest equally. The lists always end inside the room, none lower than an
// equal share of it unless it wants less, and closing a panel gives the others more.
std::vector<int32_t> ShareRoom(const std::vector<int32_t>& wanted, int32_t room) {
  int64_t total = 0;
  for (int32_t h : wanted) total += h;
  if (total <= room) return wanted;
  std::vector<size_t> order(wanted.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::ranges::stable_sort(order, {}, [&](size_t i) { return wanted[i]; });
  std::vector<int32_t> heights(wanted.size());
  int32_t left = std::max(room, 0);
  int32_t sharing = static_cast<int32_t>(order.size());
  for (size_t i : order) {
    heights[i] = std::min(wanted[i], left / sharing);
    left -= heights[i];
    --sharing;
  }
  return heights;
}

}  // namespace

struct MenuPanels::State {
  ZOVRestyleClass& restyle;
  ui::Window& window;
  std::vector<Panel> panels;
  // The panel whose row is hovered, from 1; 0 for none.
  size_t hovered = 0;

  ui::Window& frame() const { return *restyle.PROCEDUREWINDOW; }
  bool Disabled(FieldId entry) const { return Number(frame(), entry, Prop::Disable) != 0; }

  // The structure's row of `entry` into the structure's buffer; false when it has none.
  bool FindRow(FieldId entry) const {
    platform::Queue<MenuStructureRecord>& rows = *restyle.MENUSTRUCTUREQUEUE;
    rows.ClearBuffer();
    rows.buffer.CONTROLEQUATE = entry;
    return rows.GetByKey({rows.Asc(&MenuStructureRecord::CONTROLEQUATE)});
  }

  // The style an item shows when it is not hovered: the disabled one, its own look, or the
  // normal one.
  int16_t RestingStyle(FieldId item) const {
    if (Disabled(item)) return kDisabledStyle;
    if (FindRow(item) && restyle.MENUSTRUCTUREQUEUE->buffer.STYLE > kDisabledStyle) {
      return restyle.MENUSTRUCTUREQUEUE->buffer.STYLE;
    }
    return kNormalStyle;
  }

  std::string Title(const Panel& p) const {
    std::string title;
    if (p.MENULEVEL > 1) {
      for (int32_t i = 1; i < p.MENULEVEL; ++i) title += kLevelMark;
      title += ' ';
    }
    if (FindRow(p.CONTROLEQUATE)) title += restyle.MENUSTRUCTUREQUEUE->buffer.MENUITEM.view();
    return title;
  }

  void SetItemStyle(Panel& p, int32_t row, int16_t style) {
    ItemQueue& items = *p.MENUITEMSQUEUE;
    if (row < 1 || static_cast<size_t>(row) > items.Records()) return;
    items.Get(static_cast<size_t>(row));
    if (items.buffer.STYLE == style) return;
    items.buffer.STYLE = style;
    items.Put();
  }

  void SetListStyle(FieldId list, int32_t n, std::string_view face, int32_t size, int32_t style,
                    int32_t charset, int64_t text, int64_t back, int64_t text_selected,
                    int64_t back_selected) {
    const auto set = [&](Prop prop, const std::string& value) { window.Set(list, prop, value, n); };
    set(Prop::Font, std::string(face));
    set(Prop::FontSize, std::to_string(size));
    set(Prop::FontStyle, std::to_string(style));
    set(Prop::FontCharSet, std::to_string(charset));
    set(Prop::FontColor, std::to_string(text));
    set(Prop::Color, std::to_string(back));
    set(Prop::SelectedColor, std::to_string(text_selected));
    set(Prop::SelectedFillColor, std::to_string(back_selected));
  }

  // The hover look of `item` as the list's style 2: its own look underlined, or the tree's.
  void SetHoverStyle(const Panel& p, FieldId item) {
    const FieldId list = p.LISTCONTROLEQUATE;
    const platform::Queue<MenuStructureFontRecord>& styles = *restyle.MENUSTRUCTUREFONTQUEUE;
    const int16_t own = RestingStyle(item);
    for (size_t i = 1; own > kDisabledStyle && i <= styles.Records(); ++i) {
      const MenuStructureFontRecord& s = styles.entry(i);
      if (s.FONTNUMBER != own) continue;
      SetListStyle(list, kHoverStyle, s.FONTNAME.view(), s.FONTSIZE, s.FONTSTYLE | kUnderline,
                   s.FONTCHARSET, s.TEXTCOLOR, s.BACKCOLOR, s.TEXTSELECTED, s.BACKSELECTED);
      return;
    }
    SetListStyle(list, kHoverStyle, restyle.MENUTREEFONT.view(), restyle.MENUTREEITEMHEIGHT,
                 kUnderline, 0, restyle.MENUTREEITEMCOLOR, restyle.MENUTREEITEMBACKGROUNDCOLOR,
                 restyle.MENUTREEITEMSELECTEDCOLOR, restyle.MENUTREEITEMSELECTEDBACKGROUND);
  }

  // The list's pictures and styles from the tree's icons and styles.
  void RefreshList(const Panel& p) {
    const FieldId list = p.LISTCONTROLEQUATE;
    const platform::Queue<MenuStructureIconRecord>& icons = *restyle.MENUSTRUCTUREICONQUEUE;
    for (size_t i = 1; i <= icons.Records(); ++i) {
      const MenuStructureIconRecord icon = icons.entry(i);
      window.Set(list, Prop::IconList,
                 ShownPicture(platform::Clip(frame().Get(icon.CONTROLEQUATE, Prop::Icon))),
                 icon.ICONNUMBER);
    }
    // Items without an icon of their own show none.
    window.Set(list, Prop::IconList, "", kNoIcon);
    const platform::Queue<MenuStructureFontRecord>& styles = *restyle.MENUSTRUCTUREFONTQUEUE;
    for (size_t i = 1; i <= styles.Records(); ++i) {
      const MenuStructureFontRecord& s = styles.entry(i);
      SetListStyle(list, s.FONTNUMBER, s.FONTNAME.view(), s.FONTSIZE, s.FONTSTYLE, s.FONTCHARSET,
                   s.TEXTCOLOR, s.BACKCOLOR, s.TEXTSELECTED, s.BACKSELECTED);
    }
    // The hovered item keeps its look through a refresh.
    if (hovered != 0 && &panels[hovered - 1] == &p && p.MOUSEMOVEROW > 0 &&
        static_cast<size_t>(p.MOUSEMOVEROW) <= p.MENUITEMSQUEUE->Records()) {
      const PanelItemRecord item = p.MENUITEMSQUEUE->entry(static_cast<size_t>(p.MOUSEMOVEROW));
      if (item.STYLE == kHoverStyle) SetHoverStyle(p, item.CONTROLEQUATE);
    }
  }

  // The menu's row in the structure shows the panel open (positive level) or closed.
  void SetMenuLevelSign(const Panel& p) {
    if (!FindRow(p.CONTROLEQUATE)) return;
    MenuStructureRecord& row = restyle.MENUSTRUCTUREQUEUE->buffer;
    const int32_t level = std::abs(row.LEVEL);
    const int32_t wanted = p.COLLAPSED != 0 ? -level : level;
    if (row.LEVEL == wanted) return;
    row.LEVEL = wanted;
    restyle.MENUSTRUCTUREQUEUE->Put();
  }

  // Shows the title of panel `p` and takes its header's height from it.
  void Headline(Panel& p) {
    const FieldId title = p.STRINGCONTROLEQUATE;
    window.Set(title, Prop::Text, Title(p));
    const int32_t title_height = static_cast<int32_t>(Number(window, title, Prop::Height));
    p.HEIGHT = title_height + (p.IMAGECONTROLEQUATE != 0 ? kHeaderPadWithIcon : kHeaderPad);
  }

  // Places panel `p` with its header's region at `y`, the running top, and its list, when
  // open, `list_height` high; answers the top of the next panel.
  int32_t Place(Panel& p, int32_t y, int32_t list_height) {
    const int32_t width = static_cast<int32_t>(Number(window, 0, Prop::Width));
    const int32_t header_width = width - 5;
    int32_t top = y;
    if (p.IMAGECONTROLEQUATE != 0) {
      top = y + kIconRoom;
      const FieldId image = p.IMAGECONTROLEQUATE;
      // Its own size, read with the picture's size switched on, then kept within 24 by 24.
      window.Set(image, Prop::NoWidth, "1");
      window.Set(image, Prop::NoHeight, "1");
      const int32_t own_width = static_cast<int32_t>(Number(window, image, Prop::Width));
      const int32_t own_height = static_cast<int32_t>(Number(window, image, Prop::Height));
      window.Set(image, Prop::NoWidth, "");
      window.Set(image, Prop::NoHeight, "");
      const int32_t image_top = own_height <= kMaxPicture ? y + kMaxPicture - own_height : y;
      window.SetPosition(image, 1, image_top, std::min(own_width, kMaxPicture),
                         std::min(own_height, kMaxPicture));
    }
    p.YPOS = top;
    const FieldId title = p.STRINGCONTROLEQUATE;
    window.Set(title, Prop::Xpos, std::to_string(kTitleX));
    window.Set(title, Prop::Ypos, std::to_string(top + kTitleDown));
    window.Set(title, Prop::Width,
               std::to_string(std::max(header_width - kToggleFromRight - kTitleX - 2, 1)));
    window.SetPosition(p.BUTTONCONTROLEQUATE, header_width - kToggleFromRight, top + kToggleDown,
                       kToggleSize, kToggleSize);
    const std::string colour =
        std::to_string(Disabled(p.CONTROLEQUATE) ? kDisabledHeaderColour : kHeaderColour);
    window.Set(p.PANELCONTROLEQUATE, Prop::Fill, colour);
    window.Set(p.PANELCONTROLEQUATE, Prop::Color, colour);
    window.SetPosition(p.PANELCONTROLEQUATE, 0, top, header_width, p.HEIGHT);
    window.SetPosition(p.REGIONCONTROLEQUATE, 0, top, header_width, p.HEIGHT);
    window.Set(p.BUTTONCONTROLEQUATE, Prop::Icon, p.COLLAPSED != 0 ? kClosedIcon : kOpenIcon);
    SetMenuLevelSign(p);
    const int32_t list_top = top + p.HEIGHT + kListDown;
    if (p.COLLAPSED != 0) {
      window.SetPosition(p.LISTCONTROLEQUATE, kOutOfSight, list_top, width - 7, p.LISTBOXHEIGHT);
      window.SetPosition(p.BOXCONTROLEQUATE, kOutOfSight, top, header_width,
                         p.HEIGHT + p.LISTBOXHEIGHT + 4);
      return top + p.HEIGHT + kGap;
    }
    RefreshItemTexts(p);
    window.SetPosition(p.LISTCONTROLEQUATE, 1, list_top, width - 7, list_height);
    window.SetPosition(p.BOXCONTROLEQUATE, 0, top, header_width, p.HEIGHT + list_height + 4);
    return top + p.HEIGHT + list_height + kGap;
  }

  void RefreshItemTexts(Panel& p) {
    ItemQueue& items = *p.MENUITEMSQUEUE;
    for (size_t i = 1; i <= items.Records(); ++i) {
      items.Get(i);
      if (!FindRow(items.buffer.CONTROLEQUATE)) continue;
      const MenuStructureRecord& row = restyle.MENUSTRUCTUREQUEUE->buffer;
      if (items.buffer.MENUITEM.view() == row.MENUITEM.view()) continue;
      items.buffer.MENUITEM = row.MENUITEM.view();
      items.Put();
    }
  }

  void LayoutAll() {
    // The headers first: the room they leave in the window is what the open lists share, so
    // that every panel lies inside the window and each list scrolls through its rows.
    int32_t room = static_cast<int32_t>(Number(window, 0, Prop::Height)) - kFirstTop;
    std::vector<int32_t> wanted;
    for (Panel& p : panels) {
      Headline(p);
      room -= (p.IMAGECONTROLEQUATE != 0 ? kIconRoom : 0) + p.HEIGHT + kGap;
      if (p.COLLAPSED == 0) wanted.push_back(p.LISTBOXHEIGHT);
    }
    const std::vector<int32_t> heights = ShareRoom(wanted, room);
    int32_t y = kFirstTop;
    size_t open = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
      ui::SetSystemProp(Prop::DeferMove,
                        std::to_string(kDeferPerPanel * static_cast<int32_t>(panels.size() - i)));
      RefreshList(panels[i]);
      const int32_t list_height =
          panels[i].COLLAPSED == 0 ? heights[open++] : panels[i].LISTBOXHEIGHT;
      y = Place(panels[i], y, list_height);
    }
  }

  // The controls and rows of the panel of menu row `menu_row` of the structure.
  Panel Make(size_t menu_row) {
    platform::Queue<MenuStructureRecord>& rows = *restyle.MENUSTRUCTUREQUEUE;
    const MenuStructureRecord menu = rows.entry(menu_row);
    Panel p;
    p.CONTROLEQUATE = menu.CONTROLEQUATE;
    p.BUTTONCONTROLEQUATE = window.Create(0, ControlType::kButton);
    p.BOXCONTROLEQUATE = window.Create(0, ControlType::kBox);
    p.REGIONCONTROLEQUATE = window.Create(0, ControlType::kRegion);
    p.PANELCONTROLEQUATE = window.Create(0, ControlType::kPanel);
    p.STRINGCONTROLEQUATE = window.Create(0, ControlType::kString);
    const std::string icon = platform::Clip(frame().Get(menu.CONTROLEQUATE, Prop::Icon));
    if (!icon.empty()) {
      p.IMAGECONTROLEQUATE = window.Create(0, ControlType::kImage);
      window.Set(p.IMAGECONTROLEQUATE, Prop::Stretch, "1");
      window.Set(p.IMAGECONTROLEQUATE, Prop::Text, ShownPicture(icon));
    }
    const FieldId title = p.STRINGCONTROLEQUATE;
    window.Set(title, Prop::Trn, "1");
    window.Set(title, Prop::Left, "1");
    window.Set(title, Prop::FontSize, std::to_string(restyle.MENUTREEITEMHEIGHT));
    window.Set(title, Prop::FontColor, std::to_string(kTitleColour));
    window.Set(title, Prop::FontStyle, std::to_string(kBold));
    window.Set(p.BUTTONCONTROLEQUATE, Prop::Flat, "1");
    window.Set(p.REGIONCONTROLEQUATE, Prop::Cursor, kHeaderCursor);
    window.Set(p.BOXCONTROLEQUATE, Prop::Color, std::to_string(kHeaderColour));
    window.Set(p.BOXCONTROLEQUATE, Prop::Fill, std::to_string(kNoFill));

    p.MENULEVEL = std::abs(menu.LEVEL);
    p.MENUITEMSQUEUE = std::make_unique<ItemQueue>();
    ItemQueue& items = *p.MENUITEMSQUEUE;
    // The menu's own items: a submenu's rows lie deeper and have a panel of their own; the
    // menu ends at the first row that is no deeper than the menu. Levels are compared without
    // their sign, which only says whether a row is open.
    for (size_t i = menu_row + 1; i <= rows.Records(); ++i) {
      const MenuStructureRecord row = rows.entry(i);
      const int32_t level = std::abs(row.LEVEL);
      if (level <= p.MENULEVEL) break;
      if (level != p.MENULEVEL + 1) continue;
      if (Number(frame(), row.CONTROLEQUATE, Prop::Type) == kMenuType) continue;
      items.ClearBuffer();
      items.buffer.MENUITEM = row.MENUITEM.view();
      items.buffer.CONTROLEQUATE = row.CONTROLEQUATE;
      // The row's own numbers: an item whose picture or look an earlier item has keeps it.
      items.buffer.ICON = row.ICON;
      items.buffer.STYLE = RestingStyle(row.CONTROLEQUATE);
      items.Add();
    }
    const FieldId list = window.Create(0, ControlType::kList);
    p.LISTCONTROLEQUATE = list;
    window.Set(list, Prop::Trn, "1");
    window.Set(list, Prop::LineHeight, std::to_string(restyle.MENUTREEITEMHEIGHT + 2));
    window.Set(list, Prop::Format, kListFormat);
    window.From(list, items);
    // No item is chosen until the mouse rests on one.
    window.Set(list, Prop::Selected, "0");
    // A list shorter than its rows, where the window has no room for all, scrolls.
    window.Set(list, Prop::VScroll, "1");
    p.LISTBOXHEIGHT =
        static_cast<int32_t>(items.Records()) * (restyle.MENUTREEITEMHEIGHT + 2) + kListRoom;
    p.COLLAPSED = restyle.EXPANDMENUTREEAUTOMATICALLY != 0 ? 0 : 1;
    return p;
  }

  Panel* ByControl(FieldId field, FieldId Panel::*member) {
    if (field == 0) return nullptr;
    for (Panel& p : panels) {
      if (p.*member == field) return &p;
    }
    return nullptr;
  }

  void DestroyControls() {
    for (const Panel& p : panels) {
      for (FieldId f :
           {p.BUTTONCONTROLEQUATE, p.BOXCONTROLEQUATE, p.REGIONCONTROLEQUATE, p.PANELCONTROLEQUATE,
            p.STRINGCONTROLEQUATE, p.IMAGECONTROLEQUATE, p.LISTCONTROLEQUATE}) {
        if (f != 0) window.Destroy(f);
      }
    }
    panels.clear();
    hovered = 0;
  }

  // Hover of one panel: the item under the mouse looks hovered, or none does.
  void HoverPanel(size_t index, int32_t mouse_x, int32_t mouse_y) {
    Panel& p = panels[index];
    const FieldId list = p.LISTCONTROLEQUATE;
    const size_t number = index + 1;
    if (p.COLLAPSED != 0) {
      Unhover(p);
      if (hovered == number) hovered = 0;
      window.Set(list, Prop::Selected, "0");
      return;
    }
    const int64_t x = Number(window, list, Prop::Xpos);
    const int64_t y = Number(window, list, Prop::Ypos);
    const bool inside = mouse_x > x && mouse_x < x + Number(window, list, Prop::Width) &&
                        mouse_y > y && mouse_y < y + Number(window, list, Prop::Height);
    if (!inside) {
      Unhover(p);
      if (hovered == number) hovered = 0;
      window.Set(list, Prop::Selected, "0");
      return;
    }
    // A button held down: the press belongs to choosing, not to hovering.
    if (Number(window, list, Prop::MouseState) != 0) return;
    const auto row = static_cast<int32_t>(Number(window, list, Prop::MouseMoveRow));
    if (hovered == number && p.MOUSEMOVEROW == row) return;
    if (hovered != 0) Unhover(panels[hovered - 1]);
    p.MOUSEMOVEROW = row;
    hovered = number;
    ItemQueue& items = *p.MENUITEMSQUEUE;
    if (row < 1 || static_cast<size_t>(row) > items.Records()) return;
    const PanelItemRecord item = items.entry(static_cast<size_t>(row));
    if (Disabled(item.CONTROLEQUATE)) {
      SetItemStyle(p, row, kDisabledStyle);
      window.Set(list, Prop::Tip, std::string(item.MENUITEM.view()) + std::string(kDisabledTip));
      return;
    }
    if (IsMenuSeparator(item.MENUITEM.view())) return;
    SetHoverStyle(p, item.CONTROLEQUATE);
    SetItemStyle(p, row, kHoverStyle);
    window.Set(list, Prop::Tip, item.MENUITEM.view());
    window.Set(list, Prop::Selected, std::to_string(row));
  }

  // The hovered item of `p`, if any, gets its resting look back.
  void Unhover(Panel& p) {
    if (p.MOUSEMOVEROW == 0) return;
    const int32_t row = p.MOUSEMOVEROW;
    p.MOUSEMOVEROW = 0;
    ItemQueue& items = *p.MENUITEMSQUEUE;
    if (row < 1 || static_cast<size_t>(row) > items.Records()) return;
    SetItemStyle(p, row, RestingStyle(items.entry(static_cast<size_t>(row)).CONTROLEQUATE));
  }
};

MenuPanels::MenuPanels(ZOVRestyleClass& restyle, platform::ui::Window& window)
    : state_(std::make_unique<State>(State{restyle, window, {}, 0})) {}

MenuPanels::~MenuPanels() {
  // The lists show the item queues, which go with the panels.
  for (const Panel& p : state_->panels) {
    if (p.LISTCONTROLEQUATE != 0) state_->window.Destroy(p.LISTCONTROLEQUATE);
  }
}

void MenuPanels::Build() {
  State& s = *state_;
  s.DestroyControls();
  if (s.restyle.PROCEDUREWINDOW == nullptr) return;
  platform::Queue<MenuStructureRecord>& rows = *s.restyle.MENUSTRUCTUREQUEUE;
  for (size_t i = 1; i <= rows.Records(); ++i) {
    const FieldId entry = rows.entry(i).CONTROLEQUATE;
    if (Number(s.frame(), entry, Prop::Type) != kMenuType) continue;
    s.panels.push_back(s.Make(i));
  }
  s.LayoutAll();
}

void MenuPanels::Layout() {
  if (state_->restyle.PROCEDUREWINDOW == nullptr) return;
  state_->LayoutAll();
}

bool MenuPanels::Toggle(platform::ui::FieldId field) {
  State& s = *state_;
  Panel* p = s.ByControl(field, &Panel::BUTTONCONTROLEQUATE);
  if (p == nullptr) p = s.ByControl(field, &Panel::REGIONCONTROLEQUATE);
  if (p == nullptr) return false;
  if (s.Disabled(p->CONTROLEQUATE)) return true;
  p->COLLAPSED = p->COLLAPSED != 0 ? 0 : 1;
  s.window.Set(p->BUTTONCONTROLEQUATE, Prop::Icon, p->COLLAPSED != 0 ? kClosedIcon : kOpenIcon);
  s.SetMenuLevelSign(*p);
  s.restyle.BuildMenuStructure();
  s.RefreshList(*p);
  s.LayoutAll();
  return true;
}

std::optional<platform::ui::FieldId> MenuPanels::Choose(platform::ui::FieldId field) {
  State& s = *state_;
  Panel* p = s.ByControl(field, &Panel::LISTCONTROLEQUATE);
  if (p == nullptr) return std::nullopt;
  const auto row = static_cast<int32_t>(Number(s.window, field, Prop::Selected));
  ItemQueue& items = *p->MENUITEMSQUEUE;
  if (row < 1 || static_cast<size_t>(row) > items.Records()) return std::nullopt;
  const FieldId item = items.entry(static_cast<size_t>(row)).CONTROLEQUATE;
  // A separator is refused as a disabled item is: it is nothing to start.
  if (s.Disabled(item) || IsMenuSeparator(items.entry(static_cast<size_t>(row)).MENUITEM.view())) {
    s.window.Set(field, Prop::Selected, std::to_string(p->PREVIOUSSELECTED));
    return std::nullopt;
  }
  p->PREVIOUSSELECTED = row;
  return item;
}

void MenuPanels::Chosen(platform::ui::FieldId list) {
  State& s = *state_;
  Panel* p = s.ByControl(list, &Panel::LISTCONTROLEQUATE);
  if (p == nullptr) return;
  s.restyle.BuildMenuStructure();
  s.RefreshList(*p);
}

void MenuPanels::Hover() {
  State& s = *state_;
  if (s.restyle.PROCEDUREWINDOW == nullptr) return;
  const int32_t x = ui::MouseX();
  const int32_t y = ui::MouseY();
  for (size_t i = 0; i < s.panels.size(); ++i) s.HoverPanel(i, x, y);
}

}  // namespace restyle
