#include "platform/qt/menu_bar_icons.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace platform::qt {
namespace {

// The style draws the entry as a text entry whose text begins with enough blanks for the
// icon; the icon is drawn into them. So the highlight, the text's colours and its mnemonic
// stay the style's own.
class IconBesideTextStyle final : public QProxyStyle {
 public:
  IconBesideTextStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuBarItem || item == nullptr || item->icon.isNull()) {
      return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    const QStyleOptionMenuItem text_only = TextOnly(*item, widget);
    const QSize contents(ShownWidth(text_only),
                         std::max(item->fontMetrics.height(), IconSide(widget)));
    return QProxyStyle::sizeFromContents(type, &text_only, contents, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || item == nullptr || item->icon.isNull()) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    const QStyleOptionMenuItem text_only = TextOnly(*item, widget);
    QProxyStyle::drawControl(element, &text_only, painter, widget);
    // The style centres the text, blanks included: the icon starts where the text does.
    const int side = IconSide(widget);
    const QRect r = item->rect;
    const int left = r.left() + (r.width() - ShownWidth(text_only)) / 2;
    const QIcon::Mode mode = (item->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    item->icon.paint(painter, QRect(left, r.top() + (r.height() - side) / 2, side, side),
                     Qt::AlignCenter, mode);
  }

 private:
  int IconSide(const QWidget* widget) const {
    return pixelMetric(PM_SmallIconSize, nullptr, widget);
  }

  // The width of the entry's text as shown: a single '&' marks the mnemonic and takes no room.
  static int ShownWidth(const QStyleOptionMenuItem& item) {
    const QFontMetrics& fm = item.fontMetrics;
    const QString& s = item.text;
    const int amp = fm.horizontalAdvance(QLatin1Char('&'));
    return fm.horizontalAdvance(s) - s.count(QLatin1Char('&')) * amp +
           s.count(QLatin1String("&&")) * amp;
  }

  // `item` without its icon, its text led by blanks as wide as the icon and a gap.
  QStyleOptionMenuItem TextOnly(const QStyleOptionMenuItem& item, const QWidget* widget) const {
    QStyleOptionMenuItem out = item;
    out.icon = QIcon();
    const QFontMetrics& fm = item.fontMetrics;
    const int blank = std::max(1, fm.horizontalAdvance(QLatin1Char(' ')));
    const int room = IconSide(widget) + fm.averageCharWidth() / 2 + 1;
    out.text = QString((room + blank - 1) / blank, QLatin1Char(' ')) + item.text;
    return out;
  }
};

}  // namespace

void ShowIconsBesideTexts(QMenuBar& bar) {
  // The bar keeps the style as its Qt child; Qt hands a widget's style over to no one.
  auto style = std::make_unique<IconBesideTextStyle>();
  style->setParent(&bar);
  bar.setStyle(style.release());
}

}  // namespace platform::qt
