#pragma once
// Asks the product's web site whether a newer version exists: quietly after every start-up,
// aloud when the user asks. The documents are fetched on a worker thread, so a slow or silent
// server never holds up the window; the answer is handled back on the window's thread.
#include <windows.h>

#include <compare>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/DocumentFetch.h"
#include "commands/VersionReply.h"
#include "toolkit/Gdi.h"
#include "toolkit/Timer.h"
#include "toolkit/Window.h"

namespace varnello {

class Master;

// frmUpdate: the notice of a newer version.
class UpdateNoticeForm final : public tk::ModelessForm {
 public:
  explicit UpdateNoticeForm(std::function<void()> getUpdate, std::function<void()> pass)
      : getUpdate_(std::move(getUpdate)), pass_(std::move(pass)) {}
  ~UpdateNoticeForm() override;
  // Creates the window, centred over `over`, and shows it without taking the program's input.
  bool Open(const std::wstring& news, const RECT& over);
  std::wstring News() const;
  void cmdUpdate_Click();
  void cmdPass_Click();
  HWND UpdateButton() const { return update_; }
  HWND PassButton() const { return pass_button_; }

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::function<void()> getUpdate_;
  std::function<void()> pass_;
  HWND news_ = nullptr;
  HWND update_ = nullptr;
  HWND pass_button_ = nullptr;
  tk::Font newsFont_;
  tk::Font buttonFont_;
};

class UpdateCheck {
 public:
  explicit UpdateCheck(Master& master);
  ~UpdateCheck();
  UpdateCheck(const UpdateCheck&) = delete;
  UpdateCheck& operator=(const UpdateCheck&) = delete;

  // Where the documents come from: `baseAddress` ends in "/".
  void SetSource(std::shared_ptr<DocumentFetch> fetch, std::wstring baseAddress);
  const std::wstring& BaseAddress() const { return base_; }
  // Opens the web site for "Get Update from Website" (the system's handler by default).
  std::function<void(const std::wstring& address)> OpenAddress;

  // A check while one runs is done after it.
  void CheckForUpdate(bool manual);
  bool Running() const { return job_ != nullptr; }
  // The notice window while it is open, else null.
  UpdateNoticeForm* Notice();

 private:
  struct Job;
  void Start(bool manual);
  void Finished();
  void Show(UpdateVerdict verdict, bool manual, VersionNumber online, const std::wstring& news);
  void SayFailed();
  void SayOutdated();
  void SayNoUpdate();
  bool TellFirstRun();

  Master& m_;
  std::shared_ptr<DocumentFetch> fetch_;
  std::wstring base_;
  tk::HandlerWindow answers_;  // the worker's "done" arrives here
  tk::Timer deadline_;
  std::shared_ptr<Job> job_;
  std::optional<bool> queued_;  // a check asked for while one ran; true when manual
  std::optional<int> savedPointer_;
  std::unique_ptr<UpdateNoticeForm> notice_;
};

}  // namespace varnello
