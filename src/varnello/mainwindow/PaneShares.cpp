/*
 * Sets the share of the pane area that each shown pane (Status 0) gets, leaving hidden panes
 * untouched. EqualizeShares gives every shown pane 1/n in both orientations and also sets its
 * sizes. AutoExpandShares gives one pane most of the room, in one orientation only.
 * SharesBeforeExpand keeps the shares with Keep and later restores them with GiveBack, which falls
 * back to equal shares when nothing usable was kept.
 */
#include "mainwindow/PaneShares.h"

#include "mainwindow/PaneArrangement.h"

namespace varnello {

void EqualizeShares(PaneRecords& panes, short n, double scaleWidth, double scaleHeight,
                    long paneAreaTop, long commandLineHeight, long t) {
  if (n <= 0) return;
  // There are n-1 gaps of t between the panes: three panes with t=60 take 120 twips off before the
  // room is shared.
  const long gaps = static_cast<long>(static_cast<short>((n - 1) * t));
  const long totalWidth = RoundEven(scaleWidth - gaps);
  const long totalHeightH = RoundEven(scaleHeight - paneAreaTop - commandLineHeight - gaps);
  const float share = 1.0f / static_cast<float>(n);
  for (PaneRecord& p : panes) {
    if (p.Status != 0) continue;
    p.Width = RoundEven(static_cast<double>(share) * totalWidth);
    p.PercentWidth = share;
    p.HeightH = RoundEven(static_cast<double>(share) * totalHeightH);
    p.PercentHeightH = share;
  }
}

short AutoExpandShares(PaneRecords& panes, short activePane, long layout) {
  // Values from 100 up name the same pane offset by 100, so both 102 and 2 pick pane 2.
  short pane = activePane >= 100 ? static_cast<short>(activePane - 100) : activePane;
  int shown = 0;
  for (const PaneRecord& p : panes) shown += p.Status == 0 ? 1 : 0;
  if (shown == 0) return -1;
  if (pane < 0 || pane >= kPaneCount || panes[pane].Status != 0) pane = LowestShownPane(panes);
  const bool horizontal = layout != 0;
  // Three shown panes in the horizontal layout: the chosen pane gets 0.7 and each other pane 0.3/2
  // = 0.15, which adds up to 1.
  const float big = shown == 1 ? 1.0f : (horizontal ? 0.7f : 0.8f);
  const float small = shown == 1 ? 0.0f : (horizontal ? 0.3f : 0.2f) / static_cast<float>(shown - 1);
  for (short i = 0; i < kPaneCount; ++i) {
    PaneRecord& p = panes[i];
    if (p.Status != 0) continue;
    p.NeedsResize = true;
    (horizontal ? p.PercentHeightH : p.PercentWidth) = i == pane ? big : small;
  }
  return pane;
}

void SharesBeforeExpand::Keep(const PaneRecords& panes) {
  kept_ = true;
  for (std::size_t i = 0; i < panes.size(); ++i) {
    shown_[i] = panes[i].Status == 0;
    width_[i] = panes[i].PercentWidth;
    heightH_[i] = panes[i].PercentHeightH;
  }
}

void SharesBeforeExpand::GiveBack(PaneRecords& panes) const {
  bool usable = kept_;
  int shown = 0;
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const bool isShown = panes[i].Status == 0;
    shown += isShown ? 1 : 0;
    // A pane shown now but hidden at Keep, or the reverse, discards every kept share, not just
    // that pane's.
    if (isShown != shown_[i]) usable = false;
    // Not greater than 0 catches a share that is no number too.
    if (isShown && (!(width_[i] > 0) || !(heightH_[i] > 0))) usable = false;
  }
  // With no pane shown, nothing is changed.
  if (shown == 0) return;
  const float equal = 1.0f / static_cast<float>(shown);
  for (std::size_t i = 0; i < panes.size(); ++i) {
    PaneRecord& p = panes[i];
    if (p.Status != 0) continue;
    p.PercentWidth = usable ? width_[i] : equal;
    p.PercentHeightH = usable ? heightH_[i] : equal;
    p.NeedsResize = true;
  }
}

}  // namespace varnello
