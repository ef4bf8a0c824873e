// The four file dialogs as they are shown: their face is the dialog colour wherever no control
// stands, labels stand on that face too, and every label is wide enough for its text on one line.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogAnswers.h"
#include "MasterFixture.h"
#include "zenlo/ScreenPixels.h"

namespace {

using vtest::DialogAnswers;
using vtest::MasterTest;

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

std::wstring ClassOf(HWND w) {
  wchar_t name[64] = L"";
  GetClassNameW(w, name, 64);
  return name;
}

std::wstring TextOf(HWND w) {
  wchar_t text[256] = L"";
  GetWindowTextW(w, text, 256);
  return text;
}

// The children of a dialog with their rectangles in its client area.
struct Child {
  HWND Handle;
  RECT Rect;
};
std::vector<Child> Children(HWND dialog) {
  std::vector<Child> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    RECT r{};
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    out.push_back({c, r});
  }
  return out;
}

// What the face and the labels of a shown dialog look like.
void ExpectDialogFace(varnello::FileDialog& d) {
  const HWND dialog = d.Handle();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const std::vector<Child> children = Children(dialog);
  testsupport::ScreenPixels pixels(dialog);
  ASSERT_GT(pixels.Width(), 0);
  // Every fourth pixel of the face that no control covers.
  int checked = 0, wrong = 0;
  COLORREF firstWrong = 0;
  for (int y = 0; y < pixels.Height(); y += 4) {
    for (int x = 0; x < pixels.Width(); x += 4) {
      const POINT p{x, y};
      bool covered = false;
      for (const Child& c : children) covered = covered || PtInRect(&c.Rect, p);
      if (covered) continue;
      ++checked;
      if (pixels.At(x, y) != face && wrong++ == 0) firstWrong = pixels.At(x, y);
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_EQ(wrong, 0) << "face pixels not in the dialog colour, first " << std::hex
                      << firstWrong;
  // Labels: one line of their whole text, on the face (their top row lies above the glyphs).
  int labels = 0;
  for (const Child& c : children) {
    if (ClassOf(c.Handle) != L"Static") continue;
    ++labels;
    const std::wstring text = TextOf(c.Handle);
    SCOPED_TRACE(Narrow(text));
    HDC dc = GetDC(c.Handle);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(c.Handle, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(c.Handle, dc);
    RECT client{};
    GetClientRect(c.Handle, &client);
    EXPECT_GE(client.right, size.cx) << "the label wraps or cuts its text";
    // The label's face, and nothing of it under the text box beside it.
    for (int x = 0; x < c.Rect.right - c.Rect.left; x += 2)
      EXPECT_EQ(pixels.At(c.Rect.left + x, c.Rect.top), face) << "label column " << x;
    for (const Child& other : children) {
      if (other.Handle == c.Handle) continue;
      RECT overlap{};
      EXPECT_FALSE(IntersectRect(&overlap, &c.Rect, &other.Rect))
          << "covers " << Narrow(TextOf(other.Handle));
    }
  }
  EXPECT_GE(labels, 1);
}

TEST_F(MasterTest, TheFileDialogsShowTheDialogFaceAndLabelsThatFitTheirText) {
  StartUp();
  master->Show();
  struct Case {
    const char* Name;
    std::function<void()> Show;
  };
  varnello::FileVerdicts verdicts;
  const HWND owner = master->Handle();
  const Case cases[] = {
      {"copy or move",
       [&] { varnello::popCopyMove(verdicts).Show(owner, L"2 items", L"C:\\x\\", false); }},
      {"delete", [&] { varnello::popDelete(verdicts).Show(owner, L"a.txt", false); }},
      {"permanent delete", [&] { varnello::popDelete(verdicts).Show(owner, L"a.txt", true); }},
      {"new folder", [&] { varnello::popNewFolder(verdicts).Show(owner, L"C:\\x\\"); }},
      {"rename", [&] { varnello::popRename(verdicts).Show(owner, L"report.txt"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DialogAnswers answers({[](varnello::FileDialog& d) {
      ExpectDialogFace(d);
      d.Click(L"cmdCancel");
    }});
    c.Show();
    EXPECT_EQ(answers.Seen.size(), 1u);
  }
}

}  // namespace
