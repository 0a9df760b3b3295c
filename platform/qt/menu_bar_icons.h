// Icons on a menu bar. Qt's styles draw a bar entry that has an icon as that icon alone; the
// program's bar shows an entry's icon before its text, as the menus below it do, so the user
// still reads the entry.
#pragma once

class QMenuBar;

namespace platform::qt {

// From now on `bar` draws each entry with an icon as the icon followed by the entry's text,
// in the bar's own style otherwise. GUI thread; the bar owns what this makes.
void ShowIconsBesideTexts(QMenuBar& bar);

}  // namespace platform::qt
