/*
 * Runs the version check against the web site and shows what it finds. CheckForUpdate either
 * starts a check or, while one runs, queues one. Start copies everything the worker needs into a
 * shared Job, runs Job::Run on a detached thread and arms a ten-second deadline. The worker
 * fetches the version document, and the news when a newer version is reported, then posts kJobDone
 * to the message-only answers_ window. That handler or the deadline's tick calls Finished on the
 * window's thread, which restores the mouse pointer, shows the verdict through Show and runs any
 * queued check; a newer version opens an UpdateNoticeForm whose two buttons call back into
 * UpdateCheck.
 */
#include "commands/UpdateCheck.h"

#include <shellapi.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "mainwindow/Master.h"
#include "mainwindow/ProgramVersion.h"
#include "toolkit/MousePointer.h"
#include "toolkit/PathText.h"
#include "toolkit/SettingRecords.h"
#include "toolkit/Text.h"

#ifndef VARNELLO_UPDATE_BASE_URL
#define VARNELLO_UPDATE_BASE_URL "https://www.varnello.example/vr_ver/"
#endif

namespace varnello {

namespace {

const wchar_t kSiteHost[] = L"www.varnello.example";
const wchar_t kSiteHome[] = L"https://www.varnello.example/";
const wchar_t kFirstRunMarker[] = L"X09x";
const wchar_t kMarkerTold[] = L"X09y";

// Posted by the worker to answers_; values from WM_APP up are free for a program's own messages,
// so it cannot clash with a system message.
constexpr UINT kJobDone = WM_APP + 1;
// Control ids of the notice's two buttons, matched in OnMessage against the low word of
// WM_COMMAND's wParam.
constexpr int kUpdateId = 301;
constexpr int kPassId = 302;
// The worker's fetches have their own time-outs; this only guards against one that hangs.
constexpr unsigned kDeadlineMs = 10000;
// Given to Fetch as its second argument: 4096 for the version documents, and 64 * 1024 = 65536 for
// the news.
constexpr std::size_t kVersionLimit = 4096;
constexpr std::size_t kNewsLimit = 64 * 1024;

// Widens char by char, each byte value becoming one wide character; the compiled-in base address
// goes through it.
std::wstring Widen(const char* s) { return std::wstring(s, s + std::char_traits<char>::length(s)); }

// The running program's own version, built from the compiled-in numbers, which JudgeReply compares
// with the site's.
VersionNumber LocalVersion() { return {kVersionMajor, kVersionMinor, kVersionRevision}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// frmUpdate

UpdateNoticeForm::~UpdateNoticeForm() { Destroy(); }

// The client area is 440 by 300, and AdjustWindowRectEx grows it by the caption and borders so the
// outer size w by h can be centred on the midpoint of `over`. Inside, the news box spans x 12 to
// 428 and y 12 to 244. The two 200-wide buttons at y 256 sit at x 12 and 228, leaving 16 between
// them and 12 on the right. Returns false only when CreateOwn fails.
bool UpdateNoticeForm::Open(const std::wstring& news, const RECT& over) {
  if (!CreateOwn(nullptr, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN)) return false;
  SetWindowTextW(Handle(), L"Software Update Available!");
  RECT frame{0, 0, 440, 300};
  AdjustWindowRectEx(&frame, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE, 0);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  SetWindowPos(Handle(), nullptr, over.left + (over.right - over.left) / 2 - w / 2,
               over.top + (over.bottom - over.top) / 2 - h / 2, w, h, SWP_NOZORDER);
  newsFont_.Reset(CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                              L"Arial"));
  buttonFont_.Reset(CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                L"Tahoma"));
  news_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                              ES_AUTOVSCROLL,
                          12, 12, 416, 232, Handle(), nullptr, nullptr, nullptr);
  SendMessageW(news_, WM_SETFONT, reinterpret_cast<WPARAM>(newsFont_.Get()), FALSE);
  SetWindowTextW(news_, news.c_str());
  auto button = [&](const wchar_t* caption, int id, int x) {
    HWND b = CreateWindowExW(0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, 256,
                             200, 30, Handle(),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_.Get()), FALSE);
    return b;
  };
  update_ = button(L"Get Update from Website", kUpdateId, 12);
  pass_button_ = button(L"Don't get the Update", kPassId, 228);
  ShowWindow(Handle(), SW_SHOW);
  // The keyboard focus starts on the update button rather than on the read-only news box.
  SetFocus(update_);
  return true;
}

// Empty once either window is gone. The buffer holds the text length plus one for the terminator
// GetWindowTextW writes, and is then cut to the count actually copied.
std::wstring UpdateNoticeForm::News() const {
  if (!news_ || !Handle()) return {};
  std::wstring s(static_cast<std::size_t>(GetWindowTextLengthW(news_)) + 1, L'\0');
  s.resize(static_cast<std::size_t>(GetWindowTextW(news_, s.data(), static_cast<int>(s.size()))));
  return s;
}

void UpdateNoticeForm::cmdUpdate_Click() {
  Destroy();
  // The owner may replace this form from here on: nothing of it is touched after the call.
  auto act = getUpdate_;
  // An empty callback is skipped. The local copy taken above keeps the callable alive even if
  // calling it replaces notice_ and so destroys this form and its getUpdate_.
  if (act) act();
}

// Same order as cmdUpdate_Click: the window goes first, then a local copy of pass_ runs.
void UpdateNoticeForm::cmdPass_Click() {
  Destroy();
  auto act = pass_;
  if (act) act();
}

LRESULT UpdateNoticeForm::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // LOWORD is the control id and HIWORD the notification code. Only a click on one of the two
      // buttons is handled here; everything else goes on to ModelessForm.
      if (LOWORD(wParam) == kUpdateId && HIWORD(wParam) == BN_CLICKED) {
        cmdUpdate_Click();
        return 0;
      }
      if (LOWORD(wParam) == kPassId && HIWORD(wParam) == BN_CLICKED) {
        cmdPass_Click();
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
      // The read-only news box keeps the form's white.
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    // Painting the whole client area white and returning 1 tells Windows the background is done,
    // so no default erase follows.
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(Handle(), &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      return 1;
    }
    default:
      break;
  }
  return ModelessForm::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// The check

struct UpdateCheck::Job {
  // The job holds copies of everything the worker reads, taken on the window's thread in Start, so
  // Run never touches UpdateCheck. The thread and UpdateCheck share the job through shared_ptr,
  // and it lives until both have let go.
  bool Manual = false;
  bool FirstRunNotice = false;
  std::wstring Base;
  VersionNumber Local;
  double Announced = 0;
  std::shared_ptr<DocumentFetch> Fetch;
  HWND Answer = nullptr;
  // Written by the worker before Done.
  UpdateVerdict Verdict = UpdateVerdict::Failed;
  VersionNumber Online;
  std::wstring News;
  // Set by the worker after its results. Once the window's thread reads it as true, Verdict,
  // Online and News are complete, because the atomic store orders the earlier writes before it.
  std::atomic<bool> Done{false};
  std::mutex Lock;
  bool Abandoned = false;  // under Lock: the window that waited has gone or stopped waiting

  // Any exception from a fetch or from decoding turns the whole check into Failed, including one
  // from the first-run fetch, whose body is ignored. The news is fetched only for Newer. The post
  // happens under Lock, so Abandon either comes first and stops it, or comes after it, and the
  // answers_ handler drops the post unless a job is current and done.
  void Run() {
    try {
      if (FirstRunNotice) Fetch->Fetch(Base + L"vr00004.txt", kVersionLimit);
      const VersionReply reply = ReadVersionReply(Fetch->Fetch(Base + L"vrver.txt", kVersionLimit));
      Verdict = JudgeReply(reply, Local, Announced, Manual);
      Online = reply.Version;
      if (Verdict == UpdateVerdict::Newer)
        News = NormaliseLineEnds(tk::DecodeText(Fetch->Fetch(Base + L"vrnews.txt", kNewsLimit)));
    } catch (...) {
      Verdict = UpdateVerdict::Failed;
    }
    Done = true;
    std::lock_guard<std::mutex> hold(Lock);
    if (!Abandoned) PostMessageW(Answer, kJobDone, 0, 0);
  }

  // Taken under the same Lock as the worker's post, so once it returns this job can no longer post
  // kJobDone.
  void Abandon() {
    std::lock_guard<std::mutex> hold(Lock);
    Abandoned = true;
  }
};

// fetch_ and base_ start as the internet fetcher and the compiled-in address. SetSource replaces
// them, and Start copies whichever is current into each job.
UpdateCheck::UpdateCheck(Master& master)
    : m_(master), fetch_(MakeInternetFetch()), base_(Widen(VARNELLO_UPDATE_BASE_URL)) {
  OpenAddress = [](const std::wstring& address) {
    ShellExecuteW(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  };
  // A message-only window (its parent is HWND_MESSAGE) receives the worker's post on the thread
  // that created it. The handler claims only kJobDone, and calls Finished only while a job is
  // current and its Done is set.
  answers_.Create(HWND_MESSAGE, 0, [this](UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg != kJobDone) return false;
    if (job_ && job_->Done) Finished();
    result = 0;
    return true;
  });
  deadline_.SetEnabled(false);
  // Fires 10000 ms after Start if no answer has arrived. It marks the job Failed and finishes it
  // at once, without waiting for the thread.
  deadline_.OnTick = [this] {
    deadline_.SetEnabled(false);
    if (!job_ || job_->Done) return;
    // The worker is left to end on its own; its answer is no longer wanted.
    job_->Abandon();
    job_->Verdict = UpdateVerdict::Failed;
    Finished();
  };
}

// Abandoning stops a still-running worker from posting to answers_ once this object is gone; the
// job itself lives on with the thread.
UpdateCheck::~UpdateCheck() {
  deadline_.SetEnabled(false);
  if (job_) job_->Abandon();
  if (savedPointer_) tk::SetScreenMousePointer(*savedPointer_);
}

void UpdateCheck::SetSource(std::shared_ptr<DocumentFetch> fetch, std::wstring baseAddress) {
  fetch_ = std::move(fetch);
  base_ = std::move(baseAddress);
}

// A form whose window a button click has destroyed stays in notice_, but counts as closed here.
UpdateNoticeForm* UpdateCheck::Notice() {
  return notice_ && notice_->Handle() ? notice_.get() : nullptr;
}

// Only one check runs at a time. Extra requests fold into one queued check, which is manual if any
// of them was: automatic then manual gives true, and manual then automatic keeps true.
void UpdateCheck::CheckForUpdate(bool manual) {
  if (job_) {
    queued_ = queued_.value_or(false) || manual;
    return;
  }
  Start(manual);
}

// True only when the marker file that is read exists and its last record's key is kFirstRunMarker.
// In that case the file at UpdateMarker() is rewritten to hold the quoted kMarkerTold key and a CR
// LF. A missing file or any other last key gives false.
bool UpdateCheck::TellFirstRun() {
  const auto bytes = tk::ReadFileBytes(tk::LongPathForm(m_.Places().UpdateMarkerToRead()));
  if (!bytes) return false;
  const auto records = tk::ParseSettingRecords(*bytes);
  if (records.empty() || records.back().Key != kFirstRunMarker) return false;
  // A marker that cannot be rewritten still lets the site hear of this first run.
  tk::ReplaceFileContents(tk::LongPathForm(m_.Places().UpdateMarker()),
                          "\"" + tk::ToUtf8(kMarkerTold) + "\"\r\n");
  return true;
}

// Fills the job on the window's thread; a failure while telling the first run only drops the extra
// fetch. With no fetcher or no answer window, or when the thread cannot be created, the check ends
// Failed at once, which is shown only for a manual check. The deadline is armed only once the
// thread is running.
void UpdateCheck::Start(bool manual) {
  auto job = std::make_shared<Job>();
  job->Manual = manual;
  job->Base = base_;
  job->Local = LocalVersion();
  job->Announced = m_.Options.OnlineVersion;
  job->Fetch = fetch_;
  job->Answer = answers_.Handle();
  try {
    job->FirstRunNotice = TellFirstRun();
  } catch (...) {
  }
  if (!job->Fetch || !job->Answer) {
    Show(UpdateVerdict::Failed, manual, {}, {});
    return;
  }
  // Only an asked-for check shows that it is busy: the window stays usable meanwhile.
  if (manual && !savedPointer_) {
    savedPointer_ = tk::ScreenMousePointer();
    tk::SetScreenMousePointer(tk::PointerHourglass);
  }
  // Set before the thread starts, so Running() is true and new requests queue; it is cleared again
  // if the thread cannot be made.
  job_ = job;
  try {
    std::thread([job] { job->Run(); }).detach();
  } catch (...) {
    job_.reset();
    Show(UpdateVerdict::Failed, manual, {}, {});
    return;
  }
  deadline_.SetInterval(kDeadlineMs);
  deadline_.SetEnabled(true);
}

// Moving the job out first makes Running() false while Show opens message boxes, so a check asked
// for meanwhile starts at once rather than queueing; the queued check then runs only if none
// started. The pointer is restored before any box appears.
void UpdateCheck::Finished() {
  deadline_.SetEnabled(false);
  const std::shared_ptr<Job> job = std::move(job_);
  if (savedPointer_) {
    tk::SetScreenMousePointer(*savedPointer_);
    savedPointer_.reset();
  }
  Show(job->Verdict, job->Manual, job->Online, job->News);
  if (queued_ && !job_) {
    const bool manual = *queued_;
    queued_.reset();
    CheckForUpdate(manual);
  }
}

// Failed and UpToDate are reported only for a manual check, Outdated always and AlreadyAnnounced
// never.
void UpdateCheck::Show(UpdateVerdict verdict, bool manual, VersionNumber online,
                       const std::wstring& news) {
  switch (verdict) {
    case UpdateVerdict::Failed:
      if (manual) SayFailed();
      break;
    case UpdateVerdict::Outdated:
      SayOutdated();
      break;
    case UpdateVerdict::UpToDate:
      if (manual) SayNoUpdate();
      break;
    case UpdateVerdict::AlreadyAnnounced:
      break;
    case UpdateVerdict::Newer: {
      // Storing the announced number makes a later automatic check with the same reply
      // AlreadyAnnounced, so each version is announced once unless the user asks.
      m_.Options.OnlineVersion = online.Stored();
      RECT over{};
      HWND main = m_.Handle();
      // The notice centres on the main window when it is visible and not minimised, and otherwise
      // on the work area.
      if (main && IsWindowVisible(main) && !IsIconic(main)) {
        GetWindowRect(main, &over);
      } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
      }
      // Assigning a new form here destroys any notice still held.
      notice_ = std::make_unique<UpdateNoticeForm>(
          [this] {
            if (OpenAddress) OpenAddress(kSiteHome);
          },
          [this] {
            std::wstring text =
                L"Don't want the update?\r\n\r\nNo problem! The next time a new update becomes "
                L"available, you will be reminded again.";
            m_.Message(text, 0, L"");
          });
      notice_->Open(news, over);
      break;
    }
  }
}

void UpdateCheck::SayFailed() {
  std::wstring text = std::wstring(L"Update information could not be obtained from the Varnello "
                                   L"website (") +
                      kSiteHost + L").\r\n\r\nPlease try again later.";
  m_.Message(text, 0, L"");
}

void UpdateCheck::SayOutdated() {
  std::wstring text =
      std::wstring(L"This version of Varnello is extremely outdated.\r\n\r\nIt is recommended "
                   L"that you upgrade to the latest version as soon as possible. Please visit the ") +
      kSiteHost + L" for the new version and additional information.";
  m_.Message(text, 0, L"");
}

void UpdateCheck::SayNoUpdate() {
  std::wstring text = L"Your version of Varnello is up to date.";
  m_.Message(text, 0, L"");
}

}  // namespace varnello
