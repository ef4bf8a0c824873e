// The toolbar keeps the picture it drew: whatever changes a button, the background behind the
// bar or the bar's size must still show on the screen as the toolbar itself draws it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Gdi.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// A window whose background, the one that shows through the flat toolbar, can change.
class BarParent {
 public:
  BarParent() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &BarParent::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ToolbarPictureTestParent";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            400, 100, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~BarParent() {
    // Hidden, and the window system's answers taken, before it goes: a shown window destroyed
    // with them still queued makes the next test's message loop meet a window that is gone.
    ShowWindow(hwnd_, SW_HIDE);
    Drain();
    DestroyWindow(hwnd_);
    Drain();
  }
  HWND Handle() const { return hwnd_; }
  static void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  COLORREF Background = RGB(200, 220, 240);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<BarParent*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_ERASEBKGND) {
      RECT r;
      GetClientRect(hwnd, &r);
      tk::Brush brush(CreateSolidBrush(self->Background));
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush.Get());
      return 1;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  HWND hwnd_;
};

tk::Bitmap SolidPicture(COLORREF colour) {
  HDC screen = GetDC(nullptr);
  tk::Bitmap bitmap(CreateCompatibleBitmap(screen, 16, 16));
  {
    tk::MemoryDc dc(screen);
    tk::SelectObjectScope select(dc.Get(), bitmap.Get());
    RECT r{0, 0, 16, 16};
    tk::Brush brush(CreateSolidBrush(colour));
    FillRect(dc.Get(), &r, brush.Get());
    RECT inner{4, 4, 12, 12};  // a hole of the mask colour: the background shows through it
    tk::Brush mask(CreateSolidBrush(RGB(0, 255, 0)));
    FillRect(dc.Get(), &inner, mask.Get());
  }
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// The pixels of a DC's first width x height.
Pixels Read(HDC from, int width, int height) {
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  tk::Bitmap copy(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  tk::MemoryDc dc(nullptr);
  tk::SelectObjectScope select(dc.Get(), copy.Get());
  BitBlt(dc.Get(), 0, 0, width, height, from, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  Pixels pixels(p, p + static_cast<std::size_t>(width) * height);
  for (auto& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

class ToolbarPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(images_.Create(16, 16));
    red_ = SolidPicture(RGB(220, 0, 0));
    blue_ = SolidPicture(RGB(0, 0, 220));
    images_.Add(L"red", red_.Get(), RGB(0, 255, 0));
    images_.Add(L"blue", blue_.Get(), RGB(0, 255, 0));
    ASSERT_TRUE(bar_.Create(parent_.Handle()));
    bar_.SetImageList(images_);
    bar_.AddButton({L"open", L"", false, false, false, 0});
    bar_.AddButton({L"", L"", true, false, false, 0});
    bar_.AddButton({L"folders", L"", false, false, true, 0});
    bar_.AddButton({L"mode", L"", false, true, false, 0});
    bar_.SetImage(L"open", 0);
    bar_.SetImage(L"folders", 1);
    bar_.SetImage(L"mode", 0);
    bar_.SetBounds(0, 0, 300, bar_.PreferredHeight());
  }

  // What is on the screen once the bar has painted all of itself again.
  Pixels Shown() {
    RedrawWindow(bar_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT r;
    GetClientRect(bar_.Handle(), &r);
    HDC dc = GetDC(bar_.Handle());
    Pixels p = Read(dc, r.right, r.bottom);
    ReleaseDC(bar_.Handle(), dc);
    return p;
  }

  // What the toolbar itself draws now over the parent's background.
  Pixels Drawn() {
    RECT r;
    GetClientRect(bar_.Handle(), &r);
    HDC screen = GetDC(nullptr);
    tk::Bitmap bitmap(CreateCompatibleBitmap(screen, r.right, r.bottom));
    ReleaseDC(nullptr, screen);
    tk::MemoryDc dc(nullptr);
    tk::SelectObjectScope select(dc.Get(), bitmap.Get());
    tk::Brush back(CreateSolidBrush(parent_.Background));
    FillRect(dc.Get(), &r, back.Get());
    SendMessageW(bar_.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    return Read(dc.Get(), r.right, r.bottom);
  }

  BarParent parent_;
  tk::ImageList images_;
  tk::Bitmap red_, blue_;
  tk::Toolbar bar_;
};

TEST_F(ToolbarPicture, EveryChangeShowsAsTheToolbarDrawsIt) {
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const int height = bar_.PreferredHeight();
  const std::vector<Step> steps = {
      {"a button greyed", [&] { bar_.SetEnabled(L"open", false); }},
      {"the button enabled again", [&] { bar_.SetEnabled(L"open", true); }},
      {"a check button pressed", [&] { bar_.SetValue(L"folders", true); }},
      {"another image", [&] { bar_.SetImage(L"open", 1); }},
      {"a hidden button", [&] { bar_.SetVisible(L"open", false); }},
      {"the button shown again", [&] { bar_.SetVisible(L"open", true); }},
      {"another background (a new skin)", [&] { parent_.Background = RGB(90, 60, 30); }},
      {"a button held down by the mouse",
       [&] { SendMessageW(bar_.Handle(), TB_PRESSBUTTON, 1000, TRUE); }},
      {"the button let go", [&] { SendMessageW(bar_.Handle(), TB_PRESSBUTTON, 1000, FALSE); }},
      {"the pointer over a button", [&] { SendMessageW(bar_.Handle(), TB_SETHOTITEM, 0, 0); }},
      {"a narrower bar, the buttons cut", [&] { bar_.SetBounds(0, 0, 40, height); }},
      {"a wider bar", [&] { bar_.SetBounds(0, 0, 360, height); }},
  };
  Pixels before = Shown();
  ASSERT_EQ(before, Drawn()) << "as first shown";
  for (const Step& step : steps) {
    step.change();
    const Pixels shown = Shown();
    EXPECT_NE(shown, before) << step.what << ": nothing changed on the screen";
    EXPECT_EQ(shown, Drawn()) << step.what;
    before = shown;
  }
}

TEST_F(ToolbarPicture, ShowsTheSameButtonsOnAResizedBarOverANewBackground) {
  // The case a layout makes: the bar's width changes while its buttons stay, once with the
  // background as it was and once with a new one.
  const int height = bar_.PreferredHeight();
  Shown();
  for (int width : {250, 320}) {
    bar_.SetBounds(0, 0, width, height);
    EXPECT_EQ(Shown(), Drawn()) << "width " << width;
  }
  parent_.Background = RGB(10, 120, 10);
  bar_.SetBounds(0, 0, 280, height);
  EXPECT_EQ(Shown(), Drawn()) << "a new background";
}

}  // namespace
