// Splitter drags on the pane records, and the shares of the equalise and auto-expand steps.
#include <gtest/gtest.h>

#include "mainwindow/PaneShares.h"
#include "mainwindow/SplitterDrag.h"

namespace {

using namespace varnello;

// Two panes side by side (vertical) or stacked (horizontal), as the arrangement leaves them in
// a 12000 x 9000 window under a 390 twip toolbar.
struct TwoPanes {
  // Value-initialised, so every field not set below starts at zero before the arrangement fills in
  // positions and sizes.
  PaneRecords Panes{};
  SplitterGeometry Geometry;
  // Bit i of mask set means pane i is shown; the default mask shows panes 0 and 1 and hides the
  // rest.
  explicit TwoPanes(long layout, unsigned mask = 0b11) {
    for (short i = 0; i < kPaneCount; ++i) {
      // Status 0 marks a shown pane, as the count below and the share tests rely on; any other
      // value hides it.
      Panes[i].Status = (mask >> i) & 1 ? 0 : 1;
      Panes[i].ControlGroup = i;
      Panes[i].PercentWidth = 0.5f;
      Panes[i].PercentHeightH = 0.5f;
      Panes[i].Height = 4000;
      Panes[i].WidthH = 4100;
    }
    ArrangeInput in;
    in.ScaleWidth = 12000;
    in.ScaleHeight = 9000;
    in.ToolbarHeight = 390;
    in.Layout = layout;
    short n = 0;
    for (const auto& p : Panes) n += p.Status == 0 ? 1 : 0;
    // The arrangement is told how many panes are shown, and its panes replace the hand-set
    // records, so positions and sizes are the arranger's own.
    const Arrangement a = ArrangePanes2(in, Panes, n);
    Panes = a.Panes;
    Geometry.Layout = layout;
    Geometry.Values = a.Values;
    // The drag code finds its bands from these tree rectangles, so they must come from the same
    // arrangement as the panes.
    for (short i = 0; i < kPaneCount; ++i) Geometry.Trees[i] = a.Controls[i].Tree;
    // The inner size is the whole window; the toolbar is not taken off here.
    Geometry.InnerWidth = 12000;
    Geometry.InnerHeight = 9000;
  }
};

TEST(SplitterDrag, HitBands) {
  struct Probe {
    const char* Name;
    long Layout;
    unsigned Mask;
    double X, Y;
    SplitterZone Zone;
    int Pointer;
  };
  // Vertical: pane 0's tree spans x 60..5970, y 765..4675; pane 1's tree starts at x 6030.
  // Horizontal: row 0's tree spans x 60..4070, y 805..4705; row 1's ends at 8980.
  const Probe probes[] = {
      {"below a tree", 0, 0b11, 3000, 4700, SplitterZone::NSVertical, kPointerSizeNS},
      {"on the tree's bottom edge (strict)", 0, 0b11, 3000, 4675, SplitterZone::Nowhere,
       kPointerArrow},
      {"past the band below the tree", 0, 0b11, 3000, 4735, SplitterZone::Nowhere, kPointerArrow},
      {"between two panes", 0, 0b11, 6000, 3000, SplitterZone::WEVertical, kPointerSizeWE},
      {"between two panes within 300 of the list top", 0, 0b11, 6000, 645 + 300,
       SplitterZone::Nowhere, kPointerArrow},
      {"right of the last pane: no band", 0, 0b11, 11950, 3000, SplitterZone::Nowhere,
       kPointerArrow},
      {"one pane has no between-pane band", 0, 0b1, 5990, 3000, SplitterZone::Nowhere,
       kPointerArrow},
      {"right of a tree in a row", 1, 0b11, 4100, 2000, SplitterZone::WEHorizontal,
       kPointerSizeWE},
      {"below a row", 1, 0b11, 300, 4730, SplitterZone::NSHorizontal, kPointerSizeNS},
      {"below the last row: no band", 1, 0b11, 300, 8990, SplitterZone::Nowhere, kPointerArrow},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.Name);
    // A fresh pair of panes and a fresh drag for each probe, so no zone carries over from one
    // probe to the next.
    TwoPanes two(p.Layout, p.Mask);
    SplitterDrag drag;
    // HitTest returns the pointer to show and, as a side effect, sets the zone that a later Press
    // starts from.
    EXPECT_EQ(drag.HitTest(p.X, p.Y, two.Panes, two.Geometry), p.Pointer);
    EXPECT_EQ(drag.Zone(), p.Zone);
  }
}

// Presses on a band, moves by `d` and releases.
struct DragResult {
  PaneRecords Panes;
  // What Release returned; it can be true even when the drag changed nothing, as the 5300 case
  // shows.
  bool Released;
};
DragResult Drag(TwoPanes& two, double x, double y, double dx, double dy) {
  SplitterDrag drag;
  // The hit test comes first so that Press has a zone to start from; a successful press then
  // leaves the zone at None.
  drag.HitTest(x, y, two.Panes, two.Geometry);
  MarkerBars bars;
  EXPECT_TRUE(drag.Press(x, y, two.Panes, two.Geometry, bars));
  EXPECT_EQ(drag.Zone(), SplitterZone::None);
  drag.Move(x + dx, y + dy, two.Panes, two.Geometry);
  const bool released = drag.Release(two.Panes, two.Geometry);
  // Finish brings the state back to None whether or not the release changed anything.
  drag.Finish();
  EXPECT_EQ(drag.State(), SplitterDragState::None);
  return {two.Panes, released};
}

TEST(SplitterDrag, TreeHeightRoundsToHundredsAndKeepsItsMinimums) {
  struct Case {
    double Dy;
    long Height;
  };
  // 8295 of pane area: the tree and the rest keep 600 each.
  const Case cases[] = {{149, 4100}, {150, 4200}, {250, 4200}, {-149, 3900}, {-3400, 600},
                        {-3451, 4000}, {3600, 7600}, {3695, 4000}, {3800, 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dy);
    TwoPanes two(0);
    const DragResult r = Drag(two, 3000, 4700, 0, c.Dy);
    EXPECT_EQ(r.Panes[0].Height, c.Height);
    // Only a changed height asks for a resize, and the pane below the drag never does.
    EXPECT_EQ(r.Panes[0].NeedsResize, c.Height != 4000);
    EXPECT_FALSE(r.Panes[1].NeedsResize);
  }
}

TEST(SplitterDrag, BetweenPanesMovesBothAndRecomputesShares) {
  TwoPanes two(0);
  // The drag of 1250 rounds to 1200, since 12.5 hundreds goes to the even 12, and both panes and
  // the second pane's left edge move by it.
  const DragResult r = Drag(two, 6000, 3000, 1250, 0);
  EXPECT_EQ(r.Panes[0].Width, 6000 + 1200);
  EXPECT_EQ(r.Panes[1].Width, 6000 - 1200);
  EXPECT_EQ(r.Panes[1].Left, 6000 + 1200);
  // Vertical shares are widths over the 12000 inner width.
  EXPECT_FLOAT_EQ(r.Panes[0].PercentWidth, 7200.0f / 12000);
  EXPECT_FLOAT_EQ(r.Panes[1].PercentWidth, 4800.0f / 12000);
  EXPECT_TRUE(r.Panes[0].NeedsResize && r.Panes[1].NeedsResize);

  TwoPanes far(0);
  // 6000 - 5300 = 700 is under the minimum, so the drag is refused whole: both widths stay 6000
  // and nothing asks for a resize.
  const DragResult stop = Drag(far, 6000, 3000, 5300, 0);  // the next pane would drop below 800
  EXPECT_EQ(stop.Panes[1].Width, 6000);
  EXPECT_FALSE(stop.Panes[0].NeedsResize);
  EXPECT_TRUE(stop.Released);

  TwoPanes rows(1);
  // Thirty twips below the first row's tree, inside the band between rows.
  const DragResult h = Drag(rows, 300, rows.Geometry.Trees[0].Top + rows.Geometry.Trees[0].Height + 30,
                            0, -1000);
  EXPECT_EQ(h.Panes[0].HeightH, 4305 - 1000);
  EXPECT_EQ(h.Panes[1].HeightH, 4305 + 1000);
  // Horizontal shares are heights over 9000 - 390 = 8610, the window less its toolbar.
  EXPECT_FLOAT_EQ(h.Panes[0].PercentHeightH, 3305.0f / 8610);
}

TEST(SplitterDrag, HorizontalTreeWidthKeepsBothListsAtLeast800) {
  struct Case {
    double Dx;
    long WidthH;
  };
  // WidthH starts at 4100. A drag to 700 is refused, and so is one to 11300, since that would
  // leave the other list 12000 - 11300 = 700. 11200 is the largest width allowed.
  const Case cases[] = {{-3300, 800}, {-3400, 4100}, {7100, 11200}, {7200, 4100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dx);
    TwoPanes two(1);
    const DragResult r = Drag(two, 4100, 2000, c.Dx, 0);
    EXPECT_EQ(r.Panes[0].WidthH, c.WidthH);
  }
}

TEST(SplitterDrag, AMoveOverAnotherBandDuringADragKeepsTheDrag) {
  TwoPanes two(0);
  SplitterDrag drag;
  drag.HitTest(3000, 4700, two.Panes, two.Geometry);
  MarkerBars bars;
  ASSERT_TRUE(drag.Press(3000, 4700, two.Panes, two.Geometry, bars));
  // A north-south drag draws a horizontal marker bar along the tree's bottom edge, 60 twips tall.
  EXPECT_FALSE(bars.Vertical);
  EXPECT_EQ(bars.Bar, (TwipRect{-60, 4675, 6000 + 120, 60}));
  // Once a drag is under way its direction is fixed: the move only grows the tree height by 200
  // and the widths stay as they were.
  drag.Move(6000, 4700 + 200, two.Panes, two.Geometry);  // over the between-pane band
  EXPECT_EQ(drag.State(), SplitterDragState::NorthSouth);
  EXPECT_EQ(two.Panes[0].Height, 4200);
  EXPECT_EQ(two.Panes[0].Width, 6000);

  SplitterDrag idle;  // a press outside the bands starts nothing
  MarkerBars none;
  idle.HitTest(200, 200, two.Panes, two.Geometry);
  EXPECT_EQ(idle.Zone(), SplitterZone::Nowhere);
  // With the zone Nowhere the press returns false, fills no bars and leaves the state None.
  EXPECT_FALSE(idle.Press(200, 200, two.Panes, two.Geometry, none));
  EXPECT_EQ(idle.State(), SplitterDragState::None);
}

TEST(PaneShares, AutoExpand) {
  struct Case {
    const char* Name;
    unsigned Mask;
    short Active;
    long Layout;
    float Big;      // share of the expanded pane
    float Small;    // share of every other shown pane
    short BigPane;
  };
  // Vertical expansion gives 0.8 to the chosen pane and horizontal gives 0.7. The rest is split
  // evenly among the other shown panes: five vertical panes leave 0.2 / 4 = 0.05 each, and five
  // horizontal panes leave 0.3 / 4 = 0.075.
  const Case cases[] = {
      {"one pane takes everything", 0b1, 0, 0, 1.0f, 0, 0},
      {"two vertical", 0b11, 1, 0, 0.8f, 0.2f, 1},
      {"two horizontal", 0b11, 101, 1, 0.7f, 0.3f, 1},
      {"five vertical", 0b11111, 2, 0, 0.8f, 0.05f, 2},
      {"five horizontal", 0b11111, 2, 1, 0.7f, 0.075f, 2},
      {"active list in a hidden pane: the lowest shown pane grows", 0b10110, 0, 0, 0.8f, 0.1f, 1},
      {"no active list yet", 0b11, -99, 1, 0.7f, 0.3f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PaneRecords panes{};
    for (short i = 0; i < kPaneCount; ++i) {
      panes[i].Status = (c.Mask >> i) & 1 ? 0 : 1;
      panes[i].PercentWidth = panes[i].PercentHeightH = 0.25f;
    }
    // The return value is the index of the pane that grew.
    ASSERT_EQ(AutoExpandShares(panes, c.Active, c.Layout), c.BigPane);
    for (short i = 0; i < kPaneCount; ++i) {
      const float share = c.Layout == 0 ? panes[i].PercentWidth : panes[i].PercentHeightH;
      const float other = c.Layout == 0 ? panes[i].PercentHeightH : panes[i].PercentWidth;
      EXPECT_FLOAT_EQ(other, 0.25f) << i;  // the other orientation is left alone
      if (panes[i].Status != 0) {
        EXPECT_FLOAT_EQ(share, 0.25f) << i;
        EXPECT_FALSE(panes[i].NeedsResize) << i;
      } else {
        EXPECT_FLOAT_EQ(share, i == c.BigPane ? c.Big : c.Small) << i;
        EXPECT_TRUE(panes[i].NeedsResize) << i;
      }
    }
  }
  PaneRecords none{};
  for (auto& p : none) p.Status = 1;
  // With no pane shown there is nothing to expand, and -1 is returned.
  EXPECT_EQ(AutoExpandShares(none, 0, 0), -1);
}

TEST(PaneShares, EqualizeGivesEveryShownPaneOneNth) {
  PaneRecords panes{};
  for (short i = 0; i < kPaneCount; ++i) panes[i].Status = i == 3 ? 1 : 0;
  panes[3].PercentWidth = 0.9f;
  // Four panes are shown with gaps of 60. The three gaps between them come off the width, and off
  // the height less the 430 toolbar, before each is split four ways.
  EqualizeShares(panes, 4, 12000, 9000, 430, 0, 60);
  for (short i = 0; i < kPaneCount; ++i) {
    if (i == 3) {
      EXPECT_FLOAT_EQ(panes[i].PercentWidth, 0.9f);
      continue;
    }
    // Both orientations' shares are set to one quarter, not only the one the layout uses.
    EXPECT_FLOAT_EQ(panes[i].PercentWidth, 0.25f);
    EXPECT_FLOAT_EQ(panes[i].PercentHeightH, 0.25f);
    EXPECT_EQ(panes[i].Width, 2955);    // (12000 - 3 x 60) / 4
    EXPECT_EQ(panes[i].HeightH, 2098);  // (9000 - 430 - 180) / 4 = 2097.5
  }
}

// What auto-expand gives back when switched off: the shares kept as it took the room, or, when
// those would leave a shown pane without room, an equal share for every shown pane.
TEST(PaneShares, SharesBeforeExpandAreGivenBackOrEqualised) {
  // The widths and heights differ for every pane, so a given-back share can be told from a 1/n
  // one.
  const float width[kPaneCount] = {0.3f, 0.1f, 0.2f, 0.25f, 0.15f};
  const float heightH[kPaneCount] = {0.15f, 0.25f, 0.2f, 0.1f, 0.3f};
  struct Case {
    const char* Name;
    unsigned KeptMask;           // panes shown when kept
    unsigned ShownMask;          // panes shown when given back
    bool Keep;                   // false: nothing kept
    short ZeroShare;             // a kept pane whose share in one orientation is 0, or -1
    bool Kept;                   // the kept shares come back, else 1/n
  };
  const Case cases[] = {
      {"the same five panes", 0b11111, 0b11111, true, -1, true},
      {"the same three panes", 0b10101, 0b10101, true, -1, true},
      {"nothing kept (on since start-up)", 0b11111, 0b11111, false, -1, false},
      {"a pane opened since", 0b00111, 0b01111, true, -1, false},
      {"a pane closed since", 0b01111, 0b00111, true, -1, false},
      {"a kept pane had no share", 0b00111, 0b00111, true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PaneRecords panes{};
    for (short i = 0; i < kPaneCount; ++i) {
      panes[i].Status = (c.KeptMask >> i) & 1 ? 0 : 1;
      panes[i].PercentWidth = width[i];
      // A zero in just one orientation is enough to make both orientations fall back to 1/n.
      panes[i].PercentHeightH = i == c.ZeroShare ? 0.0f : heightH[i];
    }
    SharesBeforeExpand kept;
    if (c.Keep) kept.Keep(panes);
    EXPECT_EQ(kept.Kept(), c.Keep);
    // What an expansion leaves behind, in both orientations.
    AutoExpandShares(panes, 0, 0);
    AutoExpandShares(panes, 0, 1);
    int shown = 0;
    for (short i = 0; i < kPaneCount; ++i) {
      panes[i].Status = (c.ShownMask >> i) & 1 ? 0 : 1;
      // The flags are cleared so that every NeedsResize checked below was set by GiveBack.
      panes[i].NeedsResize = false;
      shown += panes[i].Status == 0 ? 1 : 0;
    }
    const PaneRecords expanded = panes;
    // The kept shares come back only when the set of shown panes is the one that was kept and no
    // kept share is zero; otherwise every shown pane gets 1/n in both orientations.
    kept.GiveBack(panes);
    for (short i = 0; i < kPaneCount; ++i) {
      SCOPED_TRACE(testing::Message() << "pane " << i);
      if (panes[i].Status != 0) {  // hidden panes keep what they had
        EXPECT_FLOAT_EQ(panes[i].PercentWidth, expanded[i].PercentWidth);
        EXPECT_FLOAT_EQ(panes[i].PercentHeightH, expanded[i].PercentHeightH);
        EXPECT_FALSE(panes[i].NeedsResize);
        continue;
      }
      EXPECT_TRUE(panes[i].NeedsResize);
      EXPECT_FLOAT_EQ(panes[i].PercentWidth, c.Kept ? width[i] : 1.0f / shown);
      EXPECT_FLOAT_EQ(panes[i].PercentHeightH, c.Kept ? heightH[i] : 1.0f / shown);
    }
  }
}

}  // namespace
