/*
 * Declares FakeHost, an implementation of the control's event interface whose overrides live in
 * FakeHost.cpp. A test reads the public Events log after driving the control and sets the
 * std::function hooks, the Bookmarks slots and the PaneShown flags beforehand to shape the
 * answers. Record is the single writer of Events.
 */
#pragma once
// A host for one control in tests: records every event it hears, in order, and answers the
// by-reference events with whatever the test scripted.
#include <functional>
#include <string>
#include <vector>

#include "zenlo/ZenloFileControl.h"

namespace testsupport {

struct RecordedEvent {
  // This is the override's method name exactly as spelled there, which is what Count and Messages
  // match on.
  std::wstring Name;
  std::wstring Text;  // the message text, file name, path ... where the event carries one
};

class FakeHost : public zenlo::ZenloFileControlEvents {
 public:
  // The log grows for the host's whole life, since nothing in FakeHost clears it; a test that
  // wants only later events clears it itself or counts from a saved size.
  std::vector<RecordedEvent> Events;
  std::vector<std::wstring> Messages() const;
  int Count(const std::wstring& name) const;

  // Scripted reactions (run after the event is recorded).
  std::function<void()> OnClick;
  std::function<void()> OnForceQuit;
  // Receives the folder the control moved into; the parent folder is recorded in Events but not
  // passed on.
  std::function<void(const std::wstring& currentFolder)> OnPushedDownFolder;
  std::function<void(const std::wstring&)> OnMessage;
  std::function<void(const std::wstring& strSource, const std::wstring& strSourceText,
                     const std::wstring& operation)>
      OnPasteItems;
  // Slot i is the answer to GetBookmark i; a test puts a folder path in a slot to make that
  // bookmark lead there.
  std::wstring Bookmarks[10] = {L"(empty)", L"(empty)", L"(empty)", L"(empty)", L"(empty)",
                                L"(empty)", L"(empty)", L"(empty)", L"(empty)", L"(empty)"};
  // This is the answer to IsPaneActive: pane 0 counts as shown and panes 1 to 4 as hidden until a
  // test changes them.
  bool PaneShown[5] = {true, false, false, false, false};

  void Click() override;
  void DriveClick() override;
  void FBMouseDown(short&, short&, float&, float&) override;
  void FBRightClick(short&, short&, float&, float&, std::wstring&, std::wstring&, std::wstring&,
                    std::wstring&, bool&, zenlo::sTypes) override;
  void FBMouseUp(short&, short&, float&, float&) override;
  void FBMouseMove(short&, short&, float&, float&) override;
  void MouseMoveBasic() override;
  void PushedNewFolder(std::wstring&, std::wstring&) override;
  void PushedNewFolder2() override;
  void PushedUpFolder(std::wstring&, std::wstring&) override;
  void PushedDownFolder(std::wstring& currentFolder, std::wstring&) override;
  void PushedUpFolder2() override;
  void DragStart() override;
  void SetActiveIndex() override;
  void SetLockedIndex() override;
  void SetMasterMousePointer(short&) override;
  void SetActiveButton(short&) override;
  void Message(std::wstring& strMessage) override;
  void UpdateMasterHeadings() override;
  void MouseScrolled(bool&) override;
  void KeyPressed(short& KeyCode) override;
  void SpaceKeyUp() override;
  void MouseLocked(bool&) override;
  void ForceQuit() override;
  void UpdateFileName(std::wstring& FileName) override;
  void PasteItems(std::wstring& strSource, std::wstring& strSourceText,
                  std::wstring& operation) override;
  void NotifySourceIndex() override;
  void GetBookmark(short& ArrayIndex, std::wstring& ThePath) override;
  void PaneWantsToMimicFolder(short&) override;
  void IsPaneActive(short& PaneNum, bool& Result) override;

 private:
  // Builds the std::wstring name from the literal; text defaults to empty for events that carry
  // nothing.
  void Record(const wchar_t* name, std::wstring text = {}) { Events.push_back({name, text}); }
};

}  // namespace testsupport
