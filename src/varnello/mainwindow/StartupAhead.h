#pragma once
// The main window's start-up phases done ahead, while the splash plays: which ran, the status
// texts they announced (the start-up announces them again, in order, when it runs) and the
// settings file they were read from, so that a start-up that can no longer trust them makes
// the window anew.
#include <windows.h>

#include <string>
#include <vector>

#include "mainwindow/PaneRecords.h"
#include "mainwindow/StartupReporter.h"

namespace varnello {

// A file as it stands: missing, or its size and last write.
struct FileStamp {
  bool Exists = false;
  ULONGLONG Size = 0;
  ULONGLONG Written = 0;
  static FileStamp Of(const std::wstring& path);
  bool operator==(const FileStamp&) const = default;
};

class StartupAhead final : public StartupReporter {
 public:
  // The phases the window's start-up runs in order; those before kFirstAtLoad may run ahead.
  enum Phase : int {
    kParts,          // menus, pictures, environment, toolbar and properties
    kShutDownCheck,  // asks when a running marker is found: runs ahead only without one
    kLastSettings,   // program defaults, the settings file and the skin
    kFirstPane,      // pane 0's set-up, then one phase for each of the other panes
    kSkinAnnounced = kFirstPane + kPaneCount,
    kFirstLayout,    // ahead only: the hidden window's first layout, a phase a pane
    kTip = kFirstLayout + kPaneCount,  // ahead only: the tip the hand-over shows, made hidden
    kRunMarker,      // writes the running marker: from here on the phases run at load only
    kViews,
    kFinish,
    kCount,
    kFirstAtLoad = kRunMarker
  };

  // StartupReporter: what the phases announce is kept, not shown.
  void SetStatus(const std::wstring& text) override { statuses_.push_back(text); }
  std::wstring Status() const override { return statuses_.empty() ? L"" : statuses_.back(); }
  void SetLoadedFlag() override {}
  void SetShutDown() override { broken_ = true; }

  int Next() const { return next_; }
  void Done() { ++next_; }
  const std::vector<std::wstring>& Statuses() const { return statuses_; }
  // Nothing more is done ahead; what was stays valid.
  void Stop() { stopped_ = true; }
  bool Stopped() const { return stopped_ || broken_; }
  // A phase failed or wanted to say something: what was done ahead cannot be used.
  void Break() { broken_ = true; }
  bool Broken() const { return broken_; }
  void KeepSettingsStamp(FileStamp stamp) { settings_ = stamp; }
  const FileStamp& SettingsStamp() const { return settings_; }

 private:
  int next_ = kParts;
  std::vector<std::wstring> statuses_;
  FileStamp settings_;
  bool stopped_ = false;
  bool broken_ = false;
};

}  // namespace varnello
