#include "toolkit/ToolbarPicture.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace tk {

namespace {

// Messages after which the toolbar draws what it drew before: queries, moves and sizes (the
// buttons keep their places in a bar that does not wrap), and drawing itself. Anything else
// may change a button, so the kept picture goes.
bool LeavesPicture(UINT msg) {
  switch (msg) {
    case WM_NULL:
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
    case WM_PRINT:
    case WM_NCPAINT:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_MOVE:
    case WM_SIZE:
    case WM_NCCALCSIZE:
    case WM_SHOWWINDOW:
    case WM_GETOBJECT:
    case WM_GETFONT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETDLGCODE:
    case WM_NOTIFY:
    case TB_GETBUTTON:
    case TB_BUTTONCOUNT:
    case TB_GETRECT:
    case TB_GETITEMRECT:
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE:
    case TB_ISBUTTONHIGHLIGHTED:
    case TB_GETSTATE:
    case TB_GETBUTTONSIZE:
    case TB_GETTOOLTIPS:
    case TB_GETHOTITEM:
    case TB_GETIMAGELIST:
    case TB_GETHOTIMAGELIST:
    case TB_GETDISABLEDIMAGELIST:
    case TB_GETEXTENDEDSTYLE:
    case TB_GETSTYLE:
    case TB_COMMANDTOINDEX:
    case TB_GETBUTTONINFOW:
    case TB_GETPADDING:
    case TB_GETMAXSIZE:
    case TB_GETROWS:
    case TB_HITTEST:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ToolbarPicture::Attach(HWND toolbar, WNDPROC original) {
  toolbar_ = toolbar;
  original_ = original;
  kept_ = false;
}

LRESULT ToolbarPicture::Original(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProcW(original_, toolbar_, msg, wParam, lParam);
}

bool ToolbarPicture::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (!toolbar_ || !original_) return false;
  switch (msg) {
    case WM_ERASEBKGND:
      result = 1;  // the paint lays the background under the buttons itself
      return true;
    case WM_PAINT:
      Paint();
      result = 0;
      return true;
    case WM_NCDESTROY:
      toolbar_ = nullptr;
      kept_ = false;
      return false;
    default:
      if (!LeavesPicture(msg)) kept_ = false;
      return false;
  }
}

bool ToolbarPicture::MakeSurfaces(int width, int height) {
  if (width == width_ && height == height_ && back_ && face_) return true;
  width_ = height_ = 0;
  face_.Reset();
  back_.Reset();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* backBits = nullptr;
  void* faceBits = nullptr;
  back_.Reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &backBits, nullptr, 0));
  face_.Reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &faceBits, nullptr, 0));
  if (!backDc_ || !faceDc_ || !back_ || !face_) return false;
  backBits_ = static_cast<std::uint32_t*>(backBits);
  faceBits_ = static_cast<std::uint32_t*>(faceBits);
  width_ = width;
  height_ = height;
  return true;
}

// The kept picture shows what the toolbar would draw now: the same height, every button that
// can be seen was seen then, and the background they were drawn over is the same.
bool ToolbarPicture::KeptFits() const {
  if (!kept_ || keptHeight_ != height_) return false;
  if (width_ > keptWidth_ && keptWidth_ < buttonsRight_) return false;
  const std::size_t common = static_cast<std::size_t>(std::min(width_, keptWidth_));
  for (int y = 0; y < height_; ++y)
    if (std::memcmp(backBits_ + static_cast<std::size_t>(y) * width_,
                    keptBack_.data() + static_cast<std::size_t>(y) * keptWidth_,
                    common * sizeof(std::uint32_t)) != 0)
      return false;
  return true;
}

void ToolbarPicture::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(toolbar_, &ps);
  RECT client;
  GetClientRect(toolbar_, &client);
  if (client.right > 0 && client.bottom > 0 && MakeSurfaces(client.right, client.bottom)) {
    SelectObjectScope back(backDc_.Get(), back_.Get());
    SelectObjectScope face(faceDc_.Get(), face_.Get());
    // What shows through the toolbar: the parent's background, as the toolbar's erase lays it.
    RECT all{0, 0, width_, height_};
    FillRect(backDc_.Get(), &all, GetSysColorBrush(COLOR_BTNFACE));
    Original(WM_ERASEBKGND, reinterpret_cast<WPARAM>(backDc_.Get()), 0);
    GdiFlush();
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (KeptFits()) {
      // The buttons as they were, on the background as it is: beyond the buttons, the kept
      // picture is that background already.
      std::memcpy(faceBits_, backBits_, pixels * sizeof(std::uint32_t));
      const std::size_t common = static_cast<std::size_t>(std::min(width_, keptWidth_));
      for (int y = 0; y < height_; ++y)
        std::memcpy(faceBits_ + static_cast<std::size_t>(y) * width_,
                    keptFace_.data() + static_cast<std::size_t>(y) * keptWidth_,
                    common * sizeof(std::uint32_t));
    } else {
      BitBlt(faceDc_.Get(), 0, 0, width_, height_, backDc_.Get(), 0, 0, SRCCOPY);
      Original(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(faceDc_.Get()), PRF_CLIENT);
      GdiFlush();
      SIZE extent{};
      Original(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&extent));
      buttonsRight_ = static_cast<int>(extent.cx);
      kept_ = true;
    }
    keptBack_.assign(backBits_, backBits_ + pixels);
    keptFace_.assign(faceBits_, faceBits_ + pixels);
    keptWidth_ = width_;
    keptHeight_ = height_;
    BitBlt(dc, 0, 0, width_, height_, faceDc_.Get(), 0, 0, SRCCOPY);
  }
  EndPaint(toolbar_, &ps);
}

}  // namespace tk
