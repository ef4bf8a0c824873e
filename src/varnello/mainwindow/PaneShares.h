#pragma once
// How the room is shared among the shown panes when the pane set or the auto-expand changes.
#include <array>

#include "mainwindow/PaneRecords.h"

namespace varnello {

// Every shown pane gets the share 1/n in both orientations. `scaleWidth` and `scaleHeight` are
// the window's inner size in twips.
void EqualizeShares(PaneRecords& panes, short shownPaneCount, double scaleWidth,
                    double scaleHeight, long paneAreaTop, long commandLineHeight,
                    long splitterThickness);

// The pane of `activePane` (a list index) takes most of the room in the current orientation and
// the other shown panes share the rest; every shown pane is marked for layout. An active list
// whose pane is hidden gives the room to the lowest shown pane. Answers the pane that took the
// room, or -1, changing nothing, when no pane is shown.
short AutoExpandShares(PaneRecords& panes, short activePane, long layout);

// The shares in force before auto-expand took the room, in both orientations, given back when
// it is switched off.
class SharesBeforeExpand {
 public:
  void Keep(const PaneRecords& panes);
  void Forget() { kept_ = false; }
  bool Kept() const { return kept_; }
  // Every shown pane gets its kept shares back and is marked for layout. When nothing was kept,
  // the panes shown are no longer those kept, or a kept share is no share at all, every shown
  // pane gets 1/n in both orientations instead: no pane is left without room.
  void GiveBack(PaneRecords& panes) const;

 private:
  bool kept_ = false;
  std::array<bool, kPaneCount> shown_{};
  std::array<float, kPaneCount> width_{}, heightH_{};
};

}  // namespace varnello
